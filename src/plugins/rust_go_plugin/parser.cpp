// Rust and Go line rewrites: locations, goroutine headers and Go frames with their files as placeholders.
#include "plugins/rust_go_plugin/parser.hpp"

#include "base/utils/ascii_classes.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "plugins/rust_go_plugin/blocks.hpp"

namespace zantibrel {

namespace {

// The file group takes no ":", so the last two numbers are the line and column. "  -->
// src/main.rs:4:5" gives the prefix "  --> ", the file "src/main.rs", 4 and 5; a path that itself
// holds a colon does not match and its line is left as it is.
const Regex& location_regex() {
    static const Regex regex(unicode_pattern("^(?P<prefix>\\s*-->\\s*)(?P<file>[^:]+):(?P<line>\\d+):(?P<col>\\d+)$"));
    return regex;
}

const Regex& goroutine_regex() {
    static const Regex regex(unicode_pattern("^goroutine\\s+(?P<id>\\d+)\\s+\\[(?P<state>[^\\]]+)\\]:$"));
    return regex;
}

// The offset group is optional: "\t/src/x.go:12" matches too, with group 3 unset.
const Regex& go_frame_regex() {
    static const Regex regex(
        unicode_pattern("^\\t(?P<file>[^:]+):(?P<line>\\d+)(?:\\s+\\+(?P<offset>0x[0-9a-fA-F]+))?$"));
    return regex;
}

const Regex& error_code_regex() {
    static const Regex regex(unicode_pattern("error\\[(?P<code>E\\d+)\\]"));
    return regex;
}

// Each pattern runs only on lines holding its literal.
bool may_be_location(std::string_view line) { return line.find("-->") != std::string_view::npos; }
bool may_be_goroutine(std::string_view line) { return line.starts_with("goroutine"); }
// A Go frame ends with its line number or with an offset in hexadecimal:
// an ASCII hexadecimal digit, or a byte past ASCII (a digit of another
// script); a Java frame, which opens with a tab too, ends with ")".
bool may_be_go_frame(std::string_view line) {
    // The tab test comes first because back() needs a line that is not empty.
    return line.starts_with('\t') && (is_ascii_hex_digit(line.back()) || is_past_ascii(line.back()));
}

// The header is rebuilt from its two groups, so runs of white space between its parts come out as
// single spaces.
std::optional<std::string> rewrite_goroutine_line(std::string_view line) {
    if (!may_be_goroutine(line)) return std::nullopt;
    auto match = goroutine_regex().find(line);
    if (!match) return std::nullopt;
    return "goroutine " + std::string(*match->groups[1]) + " [" + std::string(*match->groups[2]) + "]:";
}

std::optional<std::string> rewrite_go_frame_line(std::string_view line, const FilePathRewrite& rewrite_file) {
    if (!may_be_go_frame(line)) return std::nullopt;
    auto match = go_frame_regex().find(line);
    if (!match) return std::nullopt;
    std::string out = std::string("\t").append(rewrite_file(*match->groups[1])).append(":").append(*match->groups[2]);
    // Group 3 holds a value just where the frame had an offset; reading it unchecked would
    // dereference an empty optional.
    if (match->groups[3]) out.append(" +").append(*match->groups[3]);
    return out;
}

}  // namespace

std::optional<std::string> rewrite_location_line(std::string_view line, const FilePathRewrite& rewrite_file) {
    if (!may_be_location(line)) return std::nullopt;
    auto match = location_regex().find(line);
    if (!match) return std::nullopt;
    // The prefix goes back byte for byte, so the arrow stays at its indentation.
    return std::string(*match->groups[1]) + rewrite_file(*match->groups[2]) + ":" + std::string(*match->groups[3]) +
           ":" + std::string(*match->groups[4]);
}

// A line fits one pattern at most: a location ends in two numbers set off by colons, a frame in
// one with an optional offset, and a goroutine header opens with its own word. The order of the
// tries therefore does not change the result.
std::optional<std::string> rewrite_rust_go_line(std::string_view line, const FilePathRewrite& rewrite_file) {
    if (auto location = rewrite_location_line(line, rewrite_file)) return location;
    if (auto goroutine = rewrite_goroutine_line(line)) return goroutine;
    return rewrite_go_frame_line(line, rewrite_file);
}

// A byte past ASCII may begin white space that the location pattern's "\s" accepts. The restore
// skips a line when this gives false, so a new line form in rewrite_rust_go_line needs its first
// byte here, or its placeholders would stay unexpanded.
bool may_open_rust_go_line(char first) {
    return is_ascii_space(first) || is_past_ascii(first) || first == '-' || first == 'g';
}

unsigned rust_go_line_score(std::string_view line) {
    unsigned score = 0;
    if (line.starts_with("error[E")) {
        score += 2;
    } else if (line.size() >= 9 && line.starts_with("warning: ")) {
        score += 2;
    } else if (line.starts_with("panic: ")) {
        score += 2;
    }
    // The literal tests run before their patterns to spare most lines a regex. "error[E0308]:
    // mismatched types" scores 2 from its head, "  --> src/main.rs:4:5" scores 1 here.
    const bool placed = (may_be_location(line) && location_regex().is_match(line)) ||
                        (may_be_goroutine(line) && goroutine_regex().is_match(line)) ||
                        (may_be_go_frame(line) && go_frame_regex().is_match(line)) || is_folded_run_line(line);
    return placed ? score + 1 : score;
}

// The search is not anchored, so a code counts anywhere in the line, and the first one is
// returned. The result is a view that needs the line's text to stay alive.
std::optional<std::string_view> rustc_error_code(std::string_view line) {
    if (line.find("error[") == std::string_view::npos) return std::nullopt;
    auto match = error_code_regex().find(line);
    if (!match) return std::nullopt;
    return *match->groups[1];
}

}  // namespace zantibrel
