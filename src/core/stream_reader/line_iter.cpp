#include "core/stream_reader/line_iter.hpp"

#include "core/observability/operation_monitor.hpp"
#include "base/utils/line_rules.hpp"

namespace zantibrel {

LineIter::LineIter(const InputSource& source)
    : text_(source.text()), source_(source.descriptor()), last_line_feed_(text_.rfind('\n')) {}

std::optional<InputLine> LineIter::next() {
    const auto cut = next_line_lone_cr_after_last_lf(text_, pos_, last_line_feed_);
    if (!cut) return std::nullopt;
    const std::size_t start = pos_;
    pos_ = cut->next;
    return InputLine{valid_utf8_text(cut->line), start, next_line_number_++, source_};
}

LineIter iter_lines(const InputSource& source) {
    OperationMonitor monitor("stream_reader", "iter_lines");
    monitor.add_u64("source_size", source.size());
    return LineIter(source);
}

}  // namespace zantibrel
