#include "core/stream_reader/input_source.hpp"

namespace zantibrel {

InputSource InputSource::from_str(std::string_view text) { return InputSource(text, nullptr); }

InputSource InputSource::from_str_owned(std::string text) {
    auto owned = std::make_unique<const std::string>(std::move(text));
    const std::string_view view = *owned;
    return InputSource(view, std::move(owned));
}

std::uint64_t InputSource::size() const { return descriptor_ ? descriptor_->size : text_.size(); }

}  // namespace zantibrel
