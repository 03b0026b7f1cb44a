// The version-control document's small helpers.
#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel {

std::optional<VcsDocument> to_doc_if_any(std::vector<VcsDocLine> lines) {
    if (lines.empty()) {
        return std::nullopt;
    }
    return VcsDocument{std::move(lines)};
}

}  // namespace zantibrel
