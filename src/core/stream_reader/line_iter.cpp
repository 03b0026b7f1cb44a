#include "core/stream_reader/line_iter.hpp"

#include "core/observability/operation_monitor.hpp"

namespace zantibrel {

LineIter::LineIter(const InputSource& source)
    : text_(source.text()), source_(source.descriptor()), last_line_feed_(text_.rfind('\n')) {}

std::optional<InputLine> LineIter::next() {
    if (pos_ >= text_.size()) return std::nullopt;
    const std::size_t start = pos_;
    std::size_t end = text_.size();
    if (last_line_feed_ != std::string_view::npos && start <= last_line_feed_) {
        end = text_.find('\n', start);
        pos_ = end + 1;
        if (end > start && text_[end - 1] == '\r') --end;
    } else if (const std::size_t cr = text_.find('\r', start); cr != std::string_view::npos) {
        end = cr;
        pos_ = cr + 1;
    } else {
        pos_ = text_.size();
    }
    return InputLine{valid_utf8_text(text_.substr(start, end - start)), start, next_line_number_++, source_};
}

LineIter iter_lines(const InputSource& source) {
    OperationMonitor monitor("stream_reader", "iter_lines");
    monitor.add_u64("source_size", source.size());
    return LineIter(source);
}

}  // namespace zantibrel
