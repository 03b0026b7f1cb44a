// gcc_log's CTest and CMake lines in compact form.

#include "plugins/gcc_log_plugin/ctest_cmake_lines.hpp"

#include <algorithm>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/gcc_log_plugin/blank_led_search.hpp"
#include "plugins/plugin_support/text_helpers.hpp"

namespace zantibrel::gcc_log {

namespace {

// Names of tests keep their words apart without blanks.
std::string underscored(std::string_view text) { return replace_every(text, " ", "_"); }

// Without the separator, find gives npos and the whole text comes back, so callers need no check
// of their own.
std::string_view before(std::string_view text, std::string_view separator) {
    return text.substr(0, text.find(separator));
}

// "  3 - name (Failed)" in CTest's list of failed tests. An entry that is
// neither failed nor timed out is no CTest line at all.
std::optional<std::string> failed_list_entry(std::string_view number, std::string_view rest) {
    // The name ends at the first "(", so "my test (Failed)" gives "my_test".
    const std::string name = underscored(trim_unicode_space(before(rest, "(")));
    std::string_view status;
    // Both words are looked for in all of `rest`, and "Timeout" decides where both occur.
    if (contains(rest, "Timeout")) {
        status = "timeout";
    } else if (contains(rest, "Failed")) {
        status = "fail";
    } else {
        return std::nullopt;
    }
    return "$CTEST " + std::string(status) + " " + std::string(number) + " " + name;
}

// The first test that hits decides. The caller passes trimmed text, so a "Passed" that closes the
// line has no blank behind it and needs the ends_with test. A line without any of these words has
// no status, and compress_ctest_line then gives nothing.
std::optional<std::string_view> test_status(std::string_view t) {
    if (contains(t, "***Failed")) return "fail";
    if (contains(t, "***Timeout") || contains(t, "Timeout")) return "timeout";
    if (contains(t, " Passed ") || t.ends_with(" Passed")) return "pass";
    if (t.starts_with("Start ")) return "start";
    return std::nullopt;
}

// "1/3 Test #1: alpha ....   Passed" gives the number and the name.
std::string numbered_test(std::string_view status, std::string_view after) {
    // For "1: alpha ....   Passed" the number is "1" and the piece starts at " alpha". The piece
    // ends at a further colon if there is one, then at the first "...", which leaves "alpha" and
    // the result "$CTEST pass #1 alpha". Without a colon, number and name are both read from all
    // of `after`.
    const std::size_t colon = after.find(':');
    const std::string_view number = trim_unicode_space(after.substr(0, colon));
    std::string_view piece = after;
    if (colon != std::string_view::npos) {
        piece = after.substr(colon + 1);
        piece = piece.substr(0, piece.find(':'));
    }
    const std::string name = underscored(trim_unicode_space(before(piece, "...")));
    return "$CTEST " + std::string(status) + " #" + std::string(number) + " " + name;
}

// Takes off every repetition of the word, so "-- -- msg" loses both marks. An empty word is ruled
// out first, since it would match forever without shortening the text.
std::string_view strip_leading(std::string_view text, std::string_view word) {
    while (!word.empty() && text.starts_with(word)) text.remove_prefix(word.size());
    return text;
}

std::string_view strip_trailing(std::string_view text, std::string_view word) {
    while (!word.empty() && text.ends_with(word)) text.remove_suffix(word.size());
    return text;
}

// "The Fortran compiler identification is GNU 12.2.0" as
// "$CMAKE Fortran=GNU 12.2.0": the language as the message names it, or
// nothing where it names none.
std::optional<std::string> compiler_identification(std::string_view msg) {
    constexpr std::string_view kOpening = "The ";
    constexpr std::string_view kIdentification = " compiler identification";
    // The phrase starts with the blank after the language. In "The Fortran compiler identification
    // is GNU 12.2.0" it stands at 11, so the language is the 7 characters from 4. In "The compiler
    // identification" it stands at 3, which is not past the opening: no language is named, and the
    // subtraction below would wrap around.
    const std::size_t identification = msg.find(kIdentification);
    if (!msg.starts_with(kOpening) || identification <= kOpening.size()) return std::nullopt;
    const std::string_view language = msg.substr(kOpening.size(), identification - kOpening.size());
    // The value is what follows the first " is ", up to a second one; a message without " is " is
    // kept whole as the value.
    std::string_view value = msg;
    if (const std::size_t is = msg.find(" is "); is != std::string_view::npos) {
        value = trim_unicode_space(before(msg.substr(is + 4), " is "));
    }
    return "$CMAKE " + std::string(language) + "=" + std::string(value);
}

constexpr std::string_view kCompilerCheck = "Check for working ";

// "CXX compiler: /usr/bin/c++ - skipped", what a skipped check checked, as
// "$CMAKE check:CXX compiler /usr/bin/c++ skipped": the language, the
// compiler's path (in placeholder form) and the result stay.
std::string skipped_compiler_check(std::string_view checked_and_result, const PluginContext& context) {
    const std::string_view checked = strip_trailing(checked_and_result, " - skipped");
    // Split at the first colon that a blank follows: "CXX compiler" goes out as it is, and the
    // path behind the two separator characters goes through tokenize_path. Without such a colon
    // the whole text is the label and no path is written.
    const std::size_t colon = checked.find(": ");
    std::string out = "$CMAKE check:";
    out.append(checked.substr(0, colon));
    if (colon != std::string_view::npos) out.append(" ").append(context.tokenize_path(checked.substr(colon + 2)));
    return out.append(" skipped");
}

}  // namespace

// Fixed messages are tried first, then entries of the failed list, then result and progress lines.
// The order matters because a list entry need not hold "Test " or "Start " and would be turned
// away by the later gate.
std::optional<std::string> compress_ctest_line(std::string_view line) {
    const std::string_view t = trim_unicode_space(line);
    if (t == "The following tests FAILED:") return "$CTEST failed:";
    if (contains(t, "Errors while running CTest")) return "$CTEST error";
    // In "3 - my test (Failed)" the blank stands at 1: the number is "3" and the name starts at 1
    // + 3. Other text may hold " - " too, so what stands before it must be digits; once it is,
    // failed_list_entry has the last word, even when it gives nothing.
    if (const std::size_t dash = find_after_blank(t, "- "); dash != std::string_view::npos) {
        const std::string_view number = trim_unicode_space(t.substr(0, dash));
        if (is_ascii_digits(number)) return failed_list_entry(number, t.substr(dash + 3));
    }
    if (!contains(t, "Test #") && find_after_blank(t, "Test ") == std::string_view::npos && !t.starts_with("Start ")) {
        return std::nullopt;
    }
    const auto status = test_status(t);
    if (!status) return std::nullopt;
    if (const std::size_t hash = t.find("Test #"); hash != std::string_view::npos) {
        return numbered_test(*status, t.substr(hash + 6));
    }
    // Without "Test #" no number can be split off, so the whole line is kept with its blanks
    // replaced: "Start 1: alpha" becomes "$CTEST start Start_1:_alpha".
    return "$CTEST " + std::string(*status) + " " + underscored(t);
}

std::optional<std::string> compress_cmake_line(std::string_view body, const PluginContext& context) {
    const std::string_view t = trim_unicode_space(body);
    if (!t.starts_with("-- ")) return std::nullopt;
    const std::string_view msg = trim_unicode_space(strip_leading(t, "-- "));
    // This answer is final: an identification message that names no language gives nothing and is
    // not tried against the cases below.
    if (contains(msg, "compiler identification")) return compiler_identification(msg);
    const bool done = msg.ends_with(" - done");
    const bool skipped = msg.ends_with(" - skipped");
    // Only a finished detection is rewritten: "Detecting CXX compiler ABI info - done" becomes
    // "$CMAKE detect:CXX compiler ABI info ok", while the same message without a result gives
    // nothing.
    if (msg.starts_with("Detecting ") && (done || skipped)) {
        const std::string_view item =
            strip_trailing(strip_trailing(strip_leading(msg, "Detecting "), " - done"), " - skipped");
        return "$CMAKE detect:" + std::string(item) + (done ? " ok" : " skip");
    }
    if (msg.starts_with(kCompilerCheck) && skipped)
        return skipped_compiler_check(msg.substr(kCompilerCheck.size()), context);
    // These two must match the whole message; one with more text behind "done" falls through to
    // nothing.
    if (msg == "Generating done") return "$CMAKE generated";
    if (msg == "Configuring done") return "$CMAKE configured";
    constexpr std::string_view kBuildDirectory = "Build files have been written to: ";
    if (msg.starts_with(kBuildDirectory)) {
        return "$CMAKE build_dir " + context.tokenize_path(msg.substr(kBuildDirectory.size()));
    }
    return std::nullopt;
}

}  // namespace zantibrel::gcc_log
