// LineFeatures: what a slice's text looks like at a glance, for the plugins' detectors.
#pragma once

#include <string_view>

namespace zantibrel {

class DictionaryManager;
class Regex;

// What a slice's text looks like at a glance, for the plugins' detectors.
struct LineFeatures {
    bool has_path = false;
    bool has_compiler_flags = false;
    bool has_compile_command = false;
    bool has_stack_frame = false;
    bool has_log_header = false;

    friend bool operator==(const LineFeatures&, const LineFeatures&) = default;
};

// Computes the features of a slice text and, with a manager, interns the
// compiler flags and compile commands found on the way into it, so they
// reach the result's dictionary; without one, only `has_path` can be true.
LineFeatures analyze_features_and_intern_commands(std::string_view text, DictionaryManager* dict_manager);

// A compile command at the text's start (after an optional "[...]" stamp):
// what `has_compile_command` tells.
const Regex& compile_command_regex();

}  // namespace zantibrel
