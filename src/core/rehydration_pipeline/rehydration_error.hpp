// RehydrationError: why a compress result could not be restored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/dictionary_engine/placeholder_expander.hpp"

namespace zantibrel {

// Why a compress result could not be restored. Displays as "CODE:detail",
// or the code alone for AstReconstructionFailed.
struct RehydrationError {
    enum class Kind : std::uint8_t {
        UnknownToken,
        DictResolutionFailed,
        PluginNotFound,
        PluginDecompressFailed,
        AstReconstructionFailed,
        // The restored text would pass the restore bound, or restoring it
        // the work budget.
        OutputTooLarge,
    };

    Kind kind = Kind::UnknownToken;
    std::string detail;

    // A restore step, named by `where`, refused to go on: past the work
    // budget when `budget` has run out, else past the restore bound. Both
    // keep the OutputTooLarge code; the detail says which limit was met.
    static RehydrationError refused_restore(std::string_view where, const RestoreBudget& budget);
    // The dictionary value of `placeholder` names it again (see
    // self_naming_placeholder): it cannot be resolved.
    static RehydrationError self_naming_value(std::string_view placeholder);
    // A value holds a name run on by identifier characters (see
    // run_on_name): it would be restored only part of the way.
    static RehydrationError run_on_value(const RunOnName& run_on);

    std::string_view code() const;
    std::string display() const;

    friend bool operator==(const RehydrationError&, const RehydrationError&) = default;
};

}  // namespace zantibrel
