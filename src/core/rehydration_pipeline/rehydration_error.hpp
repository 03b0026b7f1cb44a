#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
        // The restored text would pass the restore bound.
        OutputTooLarge,
    };

    Kind kind = Kind::UnknownToken;
    std::string detail;

    static RehydrationError output_too_large(std::string_view where);

    std::string_view code() const;
    std::string display() const;

    friend bool operator==(const RehydrationError&, const RehydrationError&) = default;
};

}  // namespace zantibrel
