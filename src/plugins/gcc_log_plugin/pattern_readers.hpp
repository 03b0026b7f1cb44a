// gcc_log's byte readers that give exactly what its patterns give, where the text allows.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace zantibrel::gcc_log {

// Byte readers that give exactly what a pattern of patterns.hpp gives, read
// by hand where the text is ASCII or class-free (the common case: gcc quotes
// names in typographic quotes, which no class of the patterns holds;
// class_free_text.hpp) and by the pattern elsewhere.

// The whole matches of `gcc_include_path_regex`, in text order.
std::vector<std::string_view> gcc_include_path_matches(std::string_view text);

// The groups of `ninja_step_regex` ("[3/10] message"): the step and the
// message.
struct NinjaStep {
    std::string_view step;
    std::string_view message;
};
std::optional<NinjaStep> read_ninja_step(std::string_view text);

// The groups of `diagnostic_regex` ("file:line:col: level: message").
struct GccDiagnostic {
    std::string_view file;
    std::string_view line;
    std::string_view column;
    std::string_view level;
    std::string_view message;
};
std::optional<GccDiagnostic> read_gcc_diagnostic(std::string_view text);

// Whether `path_placeholder_regex` finds "$P" and a digit in the text.
bool holds_path_placeholder(std::string_view text);

// Whether `diagnostic_context_regex` matches the text.
bool reads_as_diagnostic_context(std::string_view text);

}  // namespace zantibrel::gcc_log
