// gcc_log's compact form of one line of build output, a tool line or the line itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/utils/maybe_owned_text.hpp"
#include "core/plugin_interface/plugin_context.hpp"

namespace zantibrel::gcc_log {

// One line of build output (without its line feed) in compact form: a tool
// line headed by "$NINJA", "$CTEST", "$CMAKE", "$LD", "$GCC", "$MAKE" or
// "$SKIP", or the line itself with its include and source paths in
// placeholder form. A blank line gives the empty text. A CTest line that
// reports a failed or timed-out test, or CTest's failure heading or error
// line, keeps its words. Tool lines are final output: nothing reads them
// back.
MaybeOwnedText compact_gcc_line(std::string_view line, const PluginContext& context);

// "[3/10] Building CXX object a.o" as "$NINJA 3/10 CXX a.o"; the line comes
// trimmed.
std::optional<std::string> compress_ninja_line(std::string_view trimmed, const PluginContext& context);

// A GNU linker line "/usr/bin/ld: file: ..." as "$LD ..."; the line itself
// when it holds no file part.
MaybeOwnedText compress_linker_line(std::string_view line, const PluginContext& context);

// "a.c:(.text+0x1c): undefined reference to 'foo'" as
// "$LD a.c .text+0x1c undef foo", or nothing.
std::optional<std::string> compress_linker_source_ref(std::string_view body, const PluginContext& context);

// The text with each "-I"/"-L" path and each path behind a blank, tab,
// parenthesis or quote in placeholder form; the text itself when nothing
// changes.
MaybeOwnedText tokenize_gcc_paths(std::string_view text, const PluginContext& context);

}  // namespace zantibrel::gcc_log
