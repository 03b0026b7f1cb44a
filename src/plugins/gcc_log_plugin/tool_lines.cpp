// gcc_log's tool lines: diagnostics, make, ninja and linker lines in compact form, paths tokenised.

#include "plugins/gcc_log_plugin/tool_lines.hpp"

#include "base/utils/path_separator.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/gcc_log_plugin/ctest_cmake_lines.hpp"
#include "plugins/gcc_log_plugin/pattern_readers.hpp"
#include "plugins/gcc_log_plugin/patterns.hpp"
#include "plugins/plugin_support/text_helpers.hpp"

namespace zantibrel::gcc_log {

namespace {

// The line up to and including its first ']', or nothing when it holds none.
std::string_view through_first_bracket(std::string_view line) {
    // The closing bracket is kept, so "[ 45%] Building" gives "[ 45%]". An opening '[' is not
    // checked here: the caller has to know whether the first ']' of its line really closes a mark.
    const std::size_t bracket = line.find(']');
    return bracket == std::string_view::npos ? std::string_view{} : line.substr(0, bracket + 1);
}

// The line without a leading bracketed mark (a progress mark or time stamp)
// and the white space after it.
std::string_view line_body(std::string_view line) {
    // The mark must open the line, and one without a closing bracket is not taken off. "[ 45%]
    // skipping a.c" gives "skipping a.c", while an indented line comes back with its indentation.
    if (!line.starts_with('[')) return line;
    const std::size_t bracket = line.find(']');
    if (bracket == std::string_view::npos) return line;
    return trim_start_unicode_space(line.substr(bracket + 1));
}

std::string diagnostic_line(std::string_view line, const GccDiagnostic& diagnostic, const PluginContext& context) {
    const std::string file = context.tokenize_path(diagnostic.file);
    const std::string location = file + ":" + std::string(diagnostic.line) + ":" + std::string(diagnostic.column);
    // The message may own rewritten text, so it stays in a local until its words are joined below.
    const MaybeOwnedText message = tokenize_gcc_paths(diagnostic.message, context);
    // The test for '[' matters because a warning often ends in a bracketed flag: in "a.c:4:2:
    // warning: unused [-Wunused]" the first ']' closes that flag, and without the test the whole
    // line would become the prefix.
    const std::string_view prefix = line.starts_with('[') ? through_first_bracket(line) : std::string_view{};
    std::string out = join_words({"$GCC", location, diagnostic.level, message.text()});
    return prefix.empty() ? out : std::string(prefix) + " " + out;
}

// With an empty prefix the line begins with a blank: the form keeps its
// fields in place whether or not a prefix was there.
std::string make_line(std::string_view line, std::string_view body, const RegexMatch& match,
                      const PluginContext& context) {
    const std::string directory = context.tokenize_path(*match.groups[kMakeDirectory]);
    // Whatever does not hold "Entering" counts as "Leaving", so this relies on the directory
    // pattern having matched first.
    const std::string_view verb = contains(body, "Entering") ? "Entering" : "Leaving";
    return std::string(through_first_bracket(line)) + " " +
           join_words({"$MAKE", *match.groups[kMakeLevel], verb, directory});
}

std::string skip_line(std::string_view line, std::string_view rest, const PluginContext& context) {
    return std::string(through_first_bracket(line)) + " $SKIP " + context.tokenize_path(rest);
}

// "in function 'main': a.c:(...)" gives the function and what follows it.
std::optional<std::pair<std::string_view, std::string_view>> in_function(std::string_view after) {
    if (!after.starts_with("in function")) return std::nullopt;
    const std::size_t open = after.find('\'');
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = after.find('\'', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    // The two quotes bound the name: in "in function 'main': a.c:(...)" they stand at 12 and 17,
    // which gives the four bytes of "main". The tail still opens with the colon behind the closing
    // quote, so that colon and the blank after it are dropped next.
    std::string_view tail = trim_unicode_space(after.substr(close + 1));
    if (tail.starts_with(':')) tail = trim_unicode_space(tail.substr(1));
    return std::pair{after.substr(open + 1, close - open - 1), tail};
}

// A CTest line that reports a failure keeps its own words: its compact form
// would leave no readable message of the failure.
bool reports_failure(std::string_view ctest_line) {
    // These are the opening words that compress_ctest_line writes, not those of the log, so a
    // change to its wording has to be made here too. The error form is compared whole, the other
    // two by their start.
    return ctest_line.starts_with("$CTEST fail") || ctest_line.starts_with("$CTEST timeout") ||
           ctest_line == "$CTEST error";
}

}  // namespace

std::optional<std::string> compress_ninja_line(std::string_view trimmed, const PluginContext& context) {
    if (!trimmed.starts_with('[')) return std::nullopt;
    const auto ninja = read_ninja_step(trimmed);
    if (!ninja) return std::nullopt;
    const std::string_view step = ninja->step;
    const std::string_view msg = ninja->message;
    struct Kind {
        std::string_view lead;
        std::string_view tag;
    };
    // Each lead ends in a blank, so that cutting it off leaves the bare argument for
    // tokenize_path. No lead is the start of another, so their order does not affect the result.
    // "[3/10] Linking CXX executable app" takes the tag LINK with "app" as its path.
    static constexpr Kind kKinds[] = {
        {"Building CXX object ", "CXX"},
        {"Building C object ", "CC"},
        {"Linking CXX executable ", "LINK"},
        {"Running custom command ", "CUSTOM"},
    };
    for (const Kind& kind : kKinds) {
        if (msg.starts_with(kind.lead)) {
            return join_words({"$NINJA", step, kind.tag, context.tokenize_path(msg.substr(kind.lead.size()))});
        }
    }
    // A step of another kind keeps its message word for word, with no path put in placeholder
    // form.
    return join_words({"$NINJA", step, msg});
}

MaybeOwnedText compress_linker_line(std::string_view line, const PluginContext& context) {
    constexpr std::string_view kLinker = "/usr/bin/ld:";
    const std::size_t linker = line.find(kLinker);
    if (linker == std::string_view::npos) return line;
    const std::string_view rest = trim_start_unicode_space(line.substr(linker + kLinker.size()));
    // The first colon after the linker's name ends the file part. "/usr/bin/ld: a.o: in function
    // 'main': b" becomes "$LD", "a.o:main" and "b"; without the function words, all that follows
    // the colon is the last field.
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return line;
    const std::string file = context.tokenize_path(trim_unicode_space(rest.substr(0, colon)));
    const std::string_view after = trim_unicode_space(rest.substr(colon + 1));
    if (const auto function = in_function(after)) {
        return join_words({"$LD", file + ":" + std::string(function->first), function->second});
    }
    return join_words({"$LD", file, after});
}

std::optional<std::string> compress_linker_source_ref(std::string_view body, const PluginContext& context) {
    // The pattern's words after the bracketed offset: a line without them,
    // such as "a.c:4: undefined reference to ...", never compiles it.
    if (!contains(body, "): undefined reference to ")) return std::nullopt;
    const auto match = linker_undefined_reference_regex().find(body);
    if (!match) return std::nullopt;
    // The groups are read without a check, so the pattern must capture all three whenever it
    // matches.
    return join_words({"$LD", context.tokenize_path(*match->groups[kLinkerFile]), *match->groups[kLinkerOffset],
                       "undef", *match->groups[kLinkerSymbol]});
}

MaybeOwnedText tokenize_gcc_paths(std::string_view text, const PluginContext& context) {
    // A match is rewritten only if it holds a path separator or starts with '-', so a text with
    // none of these bytes would come out unchanged and is spared the pattern search.
    if (find_first_byte_of(text, "/\\-") == std::string_view::npos) return text;
    // Whole matches only: the prefix is "-I" or "-L" when the match starts with '-' (no
    // one-character prefix is a '-'), else its first character.
    const std::vector<std::string_view> matches = gcc_include_path_matches(text);
    if (matches.empty()) return text;
    std::string out;
    out.reserve(text.size());
    // Everything before this offset has been dealt with. The matches must be views into this same
    // text, in order and without overlap, since their places are computed from their data
    // pointers.
    std::size_t done = 0;
    for (const std::string_view match : matches) {
        const auto at = static_cast<std::size_t>(match.data() - text.data());
        out += text.substr(done, at - done);
        done = at + match.size();
        // The prefix goes back unchanged and only the path behind it is replaced: "-Iinclude"
        // splits into "-I" and "include", " src/a.c" into a blank and "src/a.c".
        const std::string_view pre = match.substr(0, match.starts_with('-') ? 2 : 1);
        const std::string_view path = match.substr(pre.size());
        // A bare name behind a blank or quote, such as " a.c", is copied as it stands; behind "-I"
        // or "-L" even a name without a separator is a path.
        if (!contains_path_separator(path) && !match.starts_with('-')) {
            out += match;
            continue;
        }
        out += pre;
        out += context.abbreviate_path_token(context.tokenize_path(path));
    }
    out += text.substr(done);
    return out;
}

MaybeOwnedText compact_gcc_line(std::string_view line, const PluginContext& context) {
    const std::string_view trimmed = trim_unicode_space(line);
    if (trimmed.empty()) return std::string_view{};
    // Ninja steps are tried before line_body is used, since that would strip "[3/10]" as if it
    // were a progress mark and lose the step.
    if (auto ninja = compress_ninja_line(trimmed, context)) return std::move(*ninja);
    if (auto ctest = compress_ctest_line(line)) {
        if (!reports_failure(*ctest)) return std::move(*ctest);
        // Only the paths change here; the return also keeps a failure report from being matched by
        // the later forms.
        return tokenize_gcc_paths(line, context);
    }
    const std::string_view body = line_body(line);
    if (auto cmake = compress_cmake_line(body, context)) return std::move(*cmake);
    // A line naming the linker ends here in either case. One that fits neither form goes on to the
    // checks below.
    if (contains(body, "undefined reference")) {
        if (contains(body, "/usr/bin/ld:")) return compress_linker_line(line, context);
        if (auto reference = compress_linker_source_ref(body, context)) return std::move(*reference);
    }
    // The keyword search is a cheap filter before the diagnostic pattern. A line with a keyword
    // that does not read as a diagnostic falls through and at least gets its paths replaced.
    if (gcc_diagnostic_keywords().contains_any(body)) {
        if (const auto diagnostic = read_gcc_diagnostic(line)) return diagnostic_line(line, *diagnostic, context);
    }
    if (body.starts_with("make[")) {
        if (const auto match = make_directory_regex().find(line)) return make_line(line, body, *match, context);
    }
    constexpr std::string_view kSkipping = "skipping ";
    if (body.starts_with(kSkipping)) return skip_line(line, body.substr(kSkipping.size()), context);
    return tokenize_gcc_paths(line, context);
}

}  // namespace zantibrel::gcc_log
