#pragma once

#include <cstddef>
#include <exception>

#include "core/dictionary_engine/dictionary_expansion.hpp"

namespace zantibrel {

// Thrown by a plugin's restore step that would build more text than the
// restore bound allows; the rehydration pipeline turns it into its
// OutputTooLarge error naming that plugin, so decompress fails as a whole
// instead of answering with a half-restored text.
class RestoreBoundExceeded : public std::exception {
public:
    const char* what() const noexcept override { return "restored text passes the restore bound"; }
};

// For a restore step that grows its output piece by piece: throws
// RestoreBoundExceeded once `bytes` passes the bound.
inline void ensure_within_restore_bound(std::size_t bytes) {
    if (bytes > kMaxRestoredBytes) throw RestoreBoundExceeded();
}

}  // namespace zantibrel
