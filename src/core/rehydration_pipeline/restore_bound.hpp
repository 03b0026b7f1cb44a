#pragma once

#include <cstddef>

#include "core/dictionary_engine/placeholder_expander.hpp"

namespace zantibrel {

// A plugin's restore step that would build more text than the restore bound
// allows throws this; the rehydration pipeline turns it into its
// OutputTooLarge error naming that plugin, so decompress fails as a whole
// instead of answering with a half-restored text. It is the expansion's own
// failure, so one catch serves both.
using RestoreBoundExceeded = RestoreLimitExceeded;

// For a restore step that grows its output piece by piece: throws
// RestoreBoundExceeded once `bytes` passes the bound.
inline void ensure_within_restore_bound(std::size_t bytes) {
    if (bytes > kMaxRestoredBytes) throw RestoreBoundExceeded();
}

}  // namespace zantibrel
