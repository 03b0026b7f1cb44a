// The smart code plugin's compaction: code lines detected, blank runs and long identifiers made tokens.
#include <algorithm>
#include <array>
#include <limits>

#include "core/rehydration_pipeline/restore_bound.hpp"
#include "core/rehydration_pipeline/restore_buffer.hpp"
#include "core/restore_memo/restore_memo.hpp"
#include "core/restore_memo/written_copies.hpp"
#include "base/utils/saturating_sum.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/byte_search.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/code_frame.hpp"
#include "core/dictionary_engine/digit_token_search.hpp"
#include "core/line_runs/line_runs.hpp"
#include "plugins/plugin_support/line_feed_restore.hpp"
#include "plugins/plugin_support/placeholder_restore.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/plugin_support/run_restore.hpp"
#include "plugins/smart_code_plugin/identifier_finder.hpp"
#include "plugins/smart_code_plugin/smart_code_plugin.hpp"

namespace zantibrel {

namespace {

constexpr float kConfidence = 0.8f;
constexpr std::string_view kSpaceTag = "$S|";
constexpr std::string_view kPackageTag = "$PK";

const Regex& space_token_regex() {
    static const Regex regex(unicode_pattern("\\$S\\|\\d+"));
    return regex;
}

const Regex& package_token_regex() {
    static const Regex regex(unicode_pattern("\\$PK\\d+"));
    return regex;
}

bool is_code_slice_type(SliceType type) {
    static constexpr std::array<SliceType, 5> kCodeTypes = {SliceType::CodeBlock, SliceType::VueComponent,
                                                            SliceType::ReactComponent, SliceType::AngularComponent,
                                                            SliceType::SvelteComponent};
    return std::find(kCodeTypes.begin(), kCodeTypes.end(), type) != kCodeTypes.end();
}

// "function" as code: a name (or nothing) and an opening parenthesis
// follow, as in "function load(" or "= function (". gcc's "In function
// 'main':" and prose about a function have neither.
bool declares_function(std::string_view line) {
    static constexpr std::string_view kWord = "function ";
    for (std::size_t at = line.find(kWord); at != std::string_view::npos; at = line.find(kWord, at + 1)) {
        std::string_view rest = trim_start_unicode_space(line.substr(at + kWord.size()));
        std::size_t name = 0;
        while (name < rest.size() && (is_ascii_word_char(rest[name]) || rest[name] == '$')) ++name;
        if (trim_start_unicode_space(rest.substr(name)).starts_with('(')) return true;
    }
    return false;
}

// A code word opens a line (after its indentation and an "export "), or
// "function" is followed by its parameter list.
bool holds_code_line(std::string_view line) {
    static constexpr std::array<std::string_view, 3> kOpeningWords = {"public class", "const ", "import "};
    std::string_view content = trim_start_unicode_space(line);
    if (content.starts_with("export ")) content = trim_start_unicode_space(content.substr(7));
    return std::any_of(kOpeningWords.begin(), kOpeningWords.end(),
                       [&](std::string_view word) { return content.starts_with(word); }) ||
           declares_function(line);
}

// Whether one of the code words occurs anywhere. Sixteen places a step: a
// place is a candidate only where some word's first two bytes stand, so
// the frequent 'c' and 'i' cost no search of their own.
bool holds_any_code_word(std::string_view text) {
    static constexpr std::array<std::string_view, 4> kCodeWords = {"public class", "function ", "const ", "import "};
    const auto word_at = [&](std::size_t at) {
        const std::string_view rest = text.substr(at);
        return std::any_of(kCodeWords.begin(), kCodeWords.end(),
                           [&](std::string_view word) { return rest.starts_with(word); });
    };
    return any_pair_opening(text, kCodeWords, word_at);
}

bool holds_code_words(std::string_view text) {
    return holds_any_code_word(text) && any_line_content(text, holds_code_line);
}

template <typename Fn>
void for_each_code_line(std::string_view text, Fn&& fn) {
    std::size_t pos = 0;
    while (const std::optional<LineCut> cut = next_line_crlf_or_lf(text, pos)) {
        fn(cut->line);
        pos = cut->next;
    }
}

std::string with_blank_runs_as_tokens(std::string_view line) {
    std::string out;
    for (std::size_t pos = 0; pos < line.size();) {
        const std::size_t run_end = std::min(line.find_first_not_of(' ', pos), line.size());
        const std::size_t run = run_end - pos;
        if (run < 2) {
            out.push_back(line[pos]);
            ++pos;
            continue;
        }
        // A digit after the run would be read as the count's own: such a
        // run stays as written.
        if (token_digit_at(line, run_end)) {
            out.append(line.substr(pos, run));
        } else {
            out += kSpaceTag;
            out += std::to_string(run);
        }
        pos = run_end;
    }
    return out;
}

std::string with_identifiers_interned(std::string_view line, const PluginContext& context) {
    std::string out;
    std::size_t copied = 0;
    const IdentifierFinder identifiers(line);
    for (std::size_t at = 0; auto match = identifiers.find(at);) {
        const std::string_view identifier = line.substr(match->begin, match->end - match->begin);
        at = match->end;
        if (keeps_identifier(identifier)) continue;
        out.append(line.substr(copied, match->begin - copied));
        out += context.intern_package(identifier);
        copied = at;
    }
    out.append(line.substr(copied));
    return out;
}

// Where the tag of a token ends: space and package tokens are their tag
// and then digits of any script.
template <const std::string_view& kTag>
std::size_t tag_end(std::string_view text, std::size_t dollar) {
    return text.substr(dollar).starts_with(kTag) ? dollar + kTag.size() : std::string_view::npos;
}

std::optional<std::pair<std::size_t, std::size_t>> find_package_token(std::string_view text, std::size_t from) {
    return find_digit_token(text, from, tag_end<kPackageTag>, package_token_regex());
}

// The count of a space token; a count too large for 64 bits stands for none.
std::uint64_t blank_count(std::string_view digits) {
    std::uint64_t count = 0;
    for (const char c : digits) {
        if (!is_ascii_digit(c)) return 0;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (count > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return 0;
        count = count * 10 + digit;
    }
    return count;
}

std::optional<std::pair<std::size_t, std::size_t>> find_space_token(std::string_view text, std::size_t from) {
    return find_digit_token(text, from, tag_end<kSpaceTag>, space_token_regex());
}

// Calls `visit(digits, begin, end)` for every space token of the line, in
// order, and for a block the line repeats `visit_run(start, run)` instead
// of the tokens of its copies (see for_each_token_or_run): a line of
// millions of tokens is restored a block at a time. The tokens are found
// again on each call rather than held.
template <class Visit, class VisitRun>
void for_each_space_token(std::string_view line, Visit&& visit, VisitRun&& visit_run) {
    for_each_token_or_run(
        line, find_space_token,
        [&](std::size_t begin, std::size_t end) {
            visit(line.substr(begin + kSpaceTag.size(), end - begin - kSpaceTag.size()), begin, end);
        },
        visit_run);
}

// A run of blanks is written a block at a time, so a gigabyte of them is
// never built apart from the result.
void write_blanks(ListedTextWriter& out, std::uint64_t count) {
    static const std::string block(std::size_t{1} << 16, ' ');
    for (; count > block.size(); count -= block.size()) out.write(block);
    out.write(std::string_view(block).substr(0, count));
}

// How many blanks the space tokens of `text` stand for, capped just past the
// bound so that a sum of them cannot wrap round to a size that looks small.
std::uint64_t blanks_in(std::string_view text) {
    std::uint64_t blanks = 0;
    const auto add = [&](std::uint64_t more) {
        blanks = std::min(saturating_sum(blanks, more), kMaxRestoredBytes + 1);
    };
    for_each_space_token(
        text, [&](std::string_view digits, std::size_t, std::size_t) { add(blank_count(digits)); },
        [&](std::size_t, const LineRuns::Run& run) { add(saturating_product(run.copies, blanks_in(run.lines))); });
    return blanks;
}

// Writes the text with its space tokens as blanks; the caller has checked
// the size.
void write_with_blanks(ListedTextWriter& out, std::string_view text) {
    std::size_t copied = 0;
    for_each_space_token(
        text,
        [&](std::string_view digits, std::size_t begin, std::size_t end) {
            out.copy(text.substr(copied, begin - copied));
            write_blanks(out, blank_count(digits));
            copied = end;
        },
        [&](std::size_t start, const LineRuns::Run& run) {
            std::string once;
            ListedTextWriter once_writer({}, once);
            write_with_blanks(once_writer, run.lines);
            out.copy(text.substr(copied, start - copied));
            write_copies(out, once, run.copies, text.substr(start, run.end - start));
            copied = run.end;
        });
    out.copy(text.substr(copied));
}

// Appends the line with its space tokens as blanks, after checking that the
// blanks fit within the restore bound.
void append_with_blanks(ListedTextWriter& out, std::string_view line) {
    const std::uint64_t needed = saturating_sum(out.size() + line.size() + 1, blanks_in(line));
    ensure_within_restore_bound(needed);
    out.reserve_more(needed - out.size());
    write_with_blanks(out, line);
    out.write("\n");
}

// Appends a line that holds a space or package token as restored, with its
// line feed.
void append_restored_code_line(ListedTextWriter& out, std::string_view line, const Dictionary& dict) {
    if (line.find(kPackageTag) != std::string_view::npos) {
        const std::optional<std::string> expanded = expand_found_tokens(line, dict, find_package_token);
        append_with_blanks(out, expanded ? std::string_view(*expanded) : line);
    } else {
        append_with_blanks(out, line);
    }
}

// Where the next line at or after `from` (a line start) that holds a space
// or package token begins, or npos.
std::size_t find_token_line(std::string_view text, std::size_t from) {
    static_assert(kSpaceTag.size() <= kDollarHeadBytes && kPackageTag.size() <= kDollarHeadBytes,
                  "a head tells either tag");
    const std::size_t dollar = find_dollar_where(
        text, from, [](std::string_view head) { return head.starts_with(kSpaceTag) || head.starts_with(kPackageTag); });
    return dollar == std::string_view::npos ? dollar : text.rfind('\n', dollar) + 1;
}

bool restore_leaves_unchanged(std::string_view text) {
    return find_marker(text, kSpaceTag) == std::string_view::npos &&
           find_marker(text, kPackageTag) == std::string_view::npos &&
           find_carriage_return(text) == std::string_view::npos && (text.empty() || text.back() == '\n');
}

}  // namespace

std::string compact_code(std::string_view text, const PluginContext& context) {
    std::string out;
    out.reserve(text.size() + 1);
    for_each_code_line(text, [&](std::string_view line) {
        out += with_identifiers_interned(with_blank_runs_as_tokens(line), context);
        out.push_back('\n');
    });
    return out;
}

std::string expand_code_tokens(std::string_view text, const Dictionary& dict) {
    std::string out = take_restore_buffer(text.size() + 1);
    // The result is returned as soon as it is finished, and the text is read
    // only forward from the last line written (the search for a token line
    // reads back to the line feed before it): the writer may take the text.
    ListedTextWriter writer(text, out, SourceMemory::may_be_taken);
    // Most restored lines hold no token: the lines between those that do are
    // copied a stretch at a time, without running a pattern over them.
    std::size_t copied = 0;
    LineRuns runs(text);
    for (std::size_t at = find_token_line(text, 0); at != std::string_view::npos; at = find_token_line(text, copied)) {
        append_with_lf_endings(writer, text.substr(copied, at - copied), FinalCarriageReturn::kept);
        // Lines the text repeats are restored once and written as often.
        if (const auto run_end = write_run_restored_once(
                text, runs, at, writer, [&](std::string_view lines) { return expand_code_tokens(lines, dict); })) {
            copied = *run_end;
            continue;
        }
        const LineCut cut = *next_line_crlf_or_lf(text, at);
        append_restored_code_line(writer, cut.line, dict);
        copied = cut.next;
    }
    append_with_lf_endings(writer, text.substr(copied), FinalCarriageReturn::kept);
    writer.finish();
    return out;
}

Detection SmartCodeDescription::detect(const SliceInput& slice) {
    // A diagnostic's code frame quotes source but is a tool's output.
    return {is_code_slice_type(slice.slice_type) || (holds_code_words(slice.text()) && !is_code_frame(slice.text())),
            kConfidence};
}

std::optional<PluginOutput> SmartCodeDescription::compress(const SliceInput& slice, const PluginContext& context) {
    return shorter_text_output(NAME, slice.text(), compact_code(slice.text(), context));
}

RestoreDescription SmartCodeDescription::restore_description() {
    return RestoreDescription::line_by_line(
        {RestoreKind::own_markers, {kSpaceTag}, {kPackageTag}, true, FinalCarriageReturn::kept});
}

std::optional<std::string> SmartCodeDescription::decompress(std::string_view text, const Dictionary& dict) {
    if (restore_leaves_unchanged(text)) return std::nullopt;
    return expand_code_tokens(text, dict);
}

}  // namespace zantibrel
