// The smart code plugin's settings.
#pragma once

#include <cstdint>

namespace zantibrel {

// Carried for configurations that set them; no operation reads them.
struct SmartCodeSettings {
    std::uint64_t min_identifier_uses = 15;
    bool compact_blank_runs = true;
    bool compact_identifiers = true;
    bool keep_error_names = true;
    bool keep_keywords = true;
};

}  // namespace zantibrel
