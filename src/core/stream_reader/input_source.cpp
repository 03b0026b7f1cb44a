// Making an input source from a borrowed or owned text.

#include "core/stream_reader/input_source.hpp"

#include "core/observability/operation_monitor.hpp"

namespace zantibrel {

InputSource InputSource::from_str(std::string_view text) {
    OperationMonitor monitor("stream_reader", "from_str");
    monitor.add_u64("input_bytes", text.size());
    return InputSource(text, nullptr);
}

InputSource InputSource::from_str_owned(std::string text) {
    OperationMonitor monitor("stream_reader", "from_str_owned");
    monitor.add_u64("input_bytes", text.size());
    // The string goes to the heap before the view is taken, so moving the source moves only the
    // pointer; a short string held directly could carry its bytes along and leave the view
    // dangling.
    auto owned = std::make_unique<const std::string>(std::move(text));
    const std::string_view view = *owned;
    return InputSource(view, std::move(owned));
}

// The descriptor's figure is not checked against the text, so bound reads by text().size().
std::uint64_t InputSource::size() const { return descriptor_ ? descriptor_->size : text_.size(); }

}  // namespace zantibrel
