#include "core/utils/ansi.hpp"

#include "core/utils/regex.hpp"

namespace zantibrel {

namespace {

// Both patterns begin with the escape byte, so a text without one needs no
// pattern run (and the pattern is not compiled until a text has one).
std::string remove_matches(std::string_view text, const Regex& (*pattern)()) {
    if (text.find('\x1B') == std::string_view::npos) return std::string(text);
    return pattern().replace_all(text, "");
}

const Regex& ansi_csi_regex() {
    static const Regex ANSI_CSI_REGEX(R"re(\x1b\[[0-?]*[ -/]*[@-~])re");
    return ANSI_CSI_REGEX;
}

const Regex& escape_sequence_regex() {
    static const Regex pattern(R"re(\x1B(?:[@-Z\-_]|\[[0-?]*[ -/]*[@-~]))re");
    return pattern;
}

}  // namespace

std::string strip_ansi_codes(std::string_view text) { return remove_matches(text, ansi_csi_regex); }

std::string strip_escape_sequences(std::string_view text) { return remove_matches(text, escape_sequence_regex); }

bool has_escape_sequence(std::string_view text) {
    return text.find('\x1B') != std::string_view::npos && escape_sequence_regex().is_match(text);
}

}  // namespace zantibrel
