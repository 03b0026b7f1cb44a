// The rehydration's errors: their codes and the ones made from a refused restore.

#include "core/rehydration_pipeline/rehydration_error.hpp"

#include "base/utils/coded_error.hpp"
#include "base/utils/input_excerpt.hpp"

namespace zantibrel {

// Reads `budget` as it stands at the call, so pass the one the refused step charged, and before
// anything else charges it: `exhausted()` alone picks the wording. With "the restored text" and
// budget left, the detail reads "the restored text would restore more than", then
// kMaxRestoredBytes and " bytes".
RehydrationError RehydrationError::refused_restore(std::string_view where, const RestoreBudget& budget) {
    std::string detail(where);
    if (budget.exhausted()) {
        detail += " would take more than ";
        detail += std::to_string(kMaxRestoreWorkBytes);
        detail += " bytes of restore work";
    } else {
        detail += " would restore more than ";
        detail += std::to_string(kMaxRestoredBytes);
        detail += " bytes";
    }
    return {Kind::OutputTooLarge, std::move(detail)};
}

RehydrationError RehydrationError::self_naming_value(std::string_view placeholder) {
    const std::string quoted = input_excerpt(placeholder);
    std::string detail = "the value of ";
    detail += quoted;
    detail += " names ";
    detail += quoted;
    detail += " again, so its expansion has no end";
    // The same kind as run_on_value gives, so code() is equal for both and only the detail tells
    // them apart.
    return {Kind::DictResolutionFailed, std::move(detail)};
}

RehydrationError RehydrationError::run_on_value(const RunOnName& run_on) {
    std::string detail = "the value of ";
    detail += input_excerpt(run_on.placeholder);
    detail += " holds ";
    detail += input_excerpt(run_on.read_as);
    detail += ", which the restore steps read as ";
    detail += input_excerpt(run_on.name);
    detail += " and the expansion does not, so it would come back expanded only part of the way";
    return {Kind::DictResolutionFailed, std::move(detail)};
}

// Every view returned is of a string literal, so it stays valid after the error is gone.
std::string_view RehydrationError::code() const {
    switch (kind) {
        case Kind::UnknownToken:
            return "E_REHYDRATION_UNKNOWN_TOKEN";
        case Kind::DictResolutionFailed:
            return "E_REHYDRATION_DICT_RESOLUTION_FAILED";
        case Kind::PluginNotFound:
            return "E_REHYDRATION_PLUGIN_NOT_FOUND";
        case Kind::PluginDecompressFailed:
            return "E_REHYDRATION_PLUGIN_DECOMPRESS_FAILED";
        case Kind::AstReconstructionFailed:
            return "E_REHYDRATION_AST_RECONSTRUCTION_FAILED";
        case Kind::OutputTooLarge:
            return "E_REHYDRATION_OUTPUT_TOO_LARGE";
    }
    // Reached only by a value outside the enumerators, as each of them returns above; without it
    // such a value would run off the end of the function.
    return "E_REHYDRATION_UNKNOWN_TOKEN";
}

std::string RehydrationError::display() const {
    CodedError coded{code(), detail};
    // Drops the detail from the displayed copy only: the member keeps it, and operator== still
    // compares it.
    if (kind == Kind::AstReconstructionFailed) coded.detail.reset();
    return coded.display();
}

}  // namespace zantibrel
