// VcsText: the text a recogniser reads, with its lower-cased view taken on first use.

#include "plugins/vcs/shared/recognition/vcs_text.hpp"

#include "base/utils/ascii.hpp"

namespace zantibrel {

std::string_view VcsText::lower() const {
    if (lower_) return *lower_;
    if (slice_ != nullptr) {
        lower_ = slice_->lower_text();
        return *lower_;
    }
    if (!owned_lower_) owned_lower_ = ascii_lower(text_);
    return *owned_lower_;
}

}  // namespace zantibrel
