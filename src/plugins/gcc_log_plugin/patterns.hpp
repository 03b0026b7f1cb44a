// gcc_log's fixed patterns of C and C++ build output, and their group numbers.
#pragma once

#include <string_view>

#include "base/utils/regex.hpp"
#include "plugins/gcc_log_plugin/words_by_anchor.hpp"

namespace zantibrel::gcc_log {

// The fixed patterns of C and C++ build output. Each is compiled once per
// process on first use and shared by every worker. The group numbers below
// follow the order of the named groups in each pattern.

// "make[2]: Entering directory '/b'", also behind a bracketed mark.
const Regex& make_directory_regex();
inline constexpr int kMakeLevel = 1;
inline constexpr int kMakeDirectory = 2;

// A bracketed percentage such as "[ 45%]".
const Regex& progress_regex();

// "file:line:col: level: message" up to the end of the searched text.
const Regex& diagnostic_regex();
inline constexpr int kDiagnosticFile = 1;
inline constexpr int kDiagnosticLine = 2;
inline constexpr int kDiagnosticColumn = 3;
inline constexpr int kDiagnosticLevel = 4;
inline constexpr int kDiagnosticMessage = 5;

// "[3/10] message".
const Regex& ninja_step_regex();
inline constexpr int kNinjaStep = 1;
inline constexpr int kNinjaMessage = 2;

// "a.c:(.text+0x1c): undefined reference to 'foo'".
const Regex& linker_undefined_reference_regex();
inline constexpr int kLinkerFile = 1;
inline constexpr int kLinkerOffset = 2;
inline constexpr int kLinkerSymbol = 3;

// A numbered source line or a caret line printed under a diagnostic.
const Regex& diagnostic_context_regex();

// A "$P" followed by digits.
const Regex& path_placeholder_regex();

// An include, library or source path behind "-I", "-L", a blank, a tab, a
// parenthesis or a quote.
const Regex& gcc_include_path_regex();

inline constexpr std::string_view kGccDiagnosticKeywords[] = {"error:", "warning:", "note:", "fatal error:"};
// The keywords above.
const WordsByAnchor& gcc_diagnostic_keywords();

}  // namespace zantibrel::gcc_log
