// AnalyzerError: the message of the fatal error when a content analyzer cannot be built.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/utils/coded_error.hpp"

namespace zantibrel {

// The message of the fatal error raised when a content analyzer cannot be
// built from its settings: a programming error, never caused by input.
inline constexpr std::string_view kAnalyzerInitFailure = "E_PIPELINE_ANALYZER_INIT";

// Why a content analyzer could not be built from its settings.
class AnalyzerError {
public:
    enum class Kind { Regex, InvalidConfig };

    // A rule pattern that does not compile, with the engine's own message.
    static AnalyzerError regex(std::string message) { return AnalyzerError(Kind::Regex, std::move(message)); }
    static AnalyzerError invalid_config() { return AnalyzerError(Kind::InvalidConfig, std::nullopt); }

    Kind kind() const { return kind_; }
    const std::optional<std::string>& detail() const { return detail_; }
    std::string_view code() const { return kind_ == Kind::Regex ? "E_ANALYZER_REGEX" : "E_ANALYZER_INVALID_CONFIG"; }
    std::string display() const { return CodedError{code(), detail_}.display(); }

    friend bool operator==(const AnalyzerError&, const AnalyzerError&) = default;

private:
    AnalyzerError(Kind kind, std::optional<std::string> detail) : kind_(kind), detail_(std::move(detail)) {}

    Kind kind_;
    std::optional<std::string> detail_;
};

}  // namespace zantibrel
