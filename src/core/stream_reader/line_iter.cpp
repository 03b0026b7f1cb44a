// LineIter: reading a source's lines one by one for the sequential road.

#include "core/stream_reader/line_iter.hpp"

#include "core/observability/operation_monitor.hpp"
#include "base/utils/line_rules.hpp"

#include <utility>

namespace zantibrel {

// The last line feed is searched for once here and handed to every cut. Its search reads text_, so
// text_ must be declared before last_line_feed_.
LineIter::LineIter(const InputSource& source, LineUtf8Check check)
    : text_(source.text()), source_(source.descriptor()), check_(check), last_line_feed_(text_.rfind('\n')) {}

std::optional<InputLine> LineIter::next() {
    const auto cut = next_line_lone_cr_after_last_lf(text_, pos_, last_line_feed_);
    if (!cut) return std::nullopt;
    // Kept before pos_ moves on, as the line's offset is where it starts: in "ab\ncd" the second
    // line has offset 3 and number 2.
    const std::size_t start = pos_;
    pos_ = cut->next;
    MaybeOwnedText content =
        check_ == LineUtf8Check::each_line ? valid_utf8_text(cut->line) : MaybeOwnedText(cut->line);
    return InputLine{std::move(content), start, next_line_number_++, source_};
}

LineIter iter_lines(const InputSource& source, LineUtf8Check check) {
    OperationMonitor monitor("stream_reader", "iter_lines");
    monitor.add_u64("source_size", source.size());
    return LineIter(source, check);
}

}  // namespace zantibrel
