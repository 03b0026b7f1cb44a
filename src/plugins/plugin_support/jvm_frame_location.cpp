// What a JVM stack frame holds in its parentheses: its source file and line, or where the runtime has none.
#include "plugins/plugin_support/jvm_frame_location.hpp"

#include <algorithm>
#include <array>

#include "base/utils/ascii_classes.hpp"

namespace zantibrel {

namespace {

// The source files of the JVM's languages that a trace names.
constexpr std::array<std::string_view, 7> kJvmSourceExtensions = {".java",   ".kt",  ".kts", ".scala",
                                                                  ".groovy", ".clj", ".cljc"};

bool is_file_name_char(char c) { return is_ascii_word_char(c) || c == '$' || c == '-' || c == '.'; }

// "Foo.java" or "Foo.java:12": a file of a JVM language, and its line.
bool is_source_file_and_line(std::string_view text) {
    const std::size_t colon = text.rfind(':');
    if (colon != std::string_view::npos) {
        if (!is_ascii_digits(text.substr(colon + 1))) return false;
        text = text.substr(0, colon);
    }
    return !text.empty() && std::all_of(text.begin(), text.end(), is_file_name_char) &&
           std::any_of(kJvmSourceExtensions.begin(), kJvmSourceExtensions.end(),
                       [text](std::string_view extension) { return text.ends_with(extension); });
}

}  // namespace

bool is_jvm_frame_location(std::string_view inside_parentheses) {
    return inside_parentheses == "Native Method" || inside_parentheses == "Unknown Source" ||
           is_source_file_and_line(inside_parentheses);
}

}  // namespace zantibrel
