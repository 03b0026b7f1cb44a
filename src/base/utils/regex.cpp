// The RE2 wrapper's compiling, matching and searching, whole words and capture groups included.

#include "base/utils/regex.hpp"

#include <array>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/thread_stop_check.hpp"
#include "base/utils/utf8.hpp"

namespace zantibrel {

namespace {

re2::RE2::Options options_for(bool case_insensitive) {
    re2::RE2::Options options;
    options.set_log_errors(false);
    options.set_case_sensitive(!case_insensitive);
    // Large inputs and many alternations: give the DFA room before it falls
    // back to the slower (still linear) engine.
    options.set_max_mem(64 << 20);
    return options;
}

// Captures the first `n` groups (the whole match is group 0); asking for
// fewer groups lets RE2 stop after its DFA passes, which already fix where
// the match begins and ends.
std::optional<RegexMatch> capture_groups(const re2::RE2& re, std::string_view text, std::size_t start, int n) {
    // A walk over the matches of one huge line is one long piece of work.
    stop_if_asked_now_and_then();
    const auto count = static_cast<std::size_t>(n);
    std::array<re2::StringPiece, CaptureList::kInlineGroups> inline_pieces;
    std::vector<re2::StringPiece> spilled_pieces;
    re2::StringPiece* pieces = inline_pieces.data();
    if (count > inline_pieces.size()) {
        spilled_pieces.resize(count);
        pieces = spilled_pieces.data();
    }
    if (!re.Match(re2::StringPiece(text.data(), text.size()), start, text.size(), re2::RE2::UNANCHORED, pieces, n)) {
        return std::nullopt;
    }
    RegexMatch match{CaptureList(count)};
    for (std::size_t i = 0; i < count; ++i) {
        if (pieces[i].data() != nullptr) match.groups[i] = std::string_view(pieces[i].data(), pieces[i].size());
    }
    return match;
}

// The first position after `pos` where a whole-word match can begin: a word
// boundary, or the end of the text.
std::size_t next_word_boundary_after(std::string_view text, std::size_t pos) {
    std::size_t next = next_char_boundary(text, pos);
    while (next < text.size() && !is_word_boundary(text, next)) next = next_char_boundary(text, next);
    return next;
}

}  // namespace

Regex::Regex(std::string_view pattern, bool case_insensitive) : Regex(deferred(pattern, case_insensitive)) {
    // Compiled now, so that a fault in the pattern shows where it is made.
    re_->compiled();
}

Regex Regex::deferred(std::string_view pattern, bool case_insensitive) {
    return Regex(
        std::make_shared<const TwinnedPattern>(pattern, options_for(case_insensitive), TwinnedPattern::Origin::fixed));
}

Regex::Regex(std::shared_ptr<const TwinnedPattern> re) : re_(std::move(re)) {}

std::optional<Regex> Regex::try_compile(std::string_view pattern, bool case_insensitive) {
    // Compiled in full at once: its error is the answer.
    Regex r(std::make_shared<const TwinnedPattern>(pattern, options_for(case_insensitive),
                                                   TwinnedPattern::Origin::configuration));
    if (!r.re_->compiled().ok()) return std::nullopt;
    return r;
}

bool Regex::is_match(std::string_view text) const {
    return re2::RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), instance_for(text));
}

bool Regex::full_match(std::string_view text) const {
    return re2::RE2::FullMatch(re2::StringPiece(text.data(), text.size()), instance_for(text));
}

std::optional<RegexMatch> Regex::find(std::string_view text, std::size_t start) const {
    return find_groups(text, start, group_count() + 1);
}

std::optional<RegexMatch> Regex::find_whole(std::string_view text, std::size_t start) const {
    return find_groups(text, start, 1);
}

std::optional<RegexMatch> Regex::find_groups(std::string_view text, std::size_t start, int groups_wanted) const {
    return find_groups_with(instance_for(text, start), text, start, groups_wanted);
}

std::optional<RegexMatch> Regex::find_groups_with(const re2::RE2& instance, std::string_view text, std::size_t start,
                                                  int groups_wanted) const {
    if (start > text.size()) return std::nullopt;
    return capture_groups(instance, text, start, groups_wanted);
}

std::vector<RegexMatch> Regex::find_all(std::string_view text) const {
    return find_all_groups(text, group_count() + 1);
}

std::vector<std::string_view> Regex::find_all_whole(std::string_view text) const {
    // Only the views are kept: a list of whole matches first would take many
    // times their size on a text of short ones.
    std::vector<std::string_view> out;
    for_each_match(text, 1, [&](RegexMatch& match) { out.push_back(match.whole()); });
    return out;
}

std::vector<RegexMatch> Regex::find_all_groups(std::string_view text, int groups_wanted) const {
    std::vector<RegexMatch> out;
    for_each_match(text, groups_wanted, [&](RegexMatch& match) { out.push_back(std::move(match)); });
    return out;
}

std::optional<RegexMatch> Regex::find_whole_word(std::string_view text, std::size_t start) const {
    return find_whole_word_groups(text, start, group_count() + 1);
}

bool Regex::contains_whole_word(std::string_view text) const { return find_whole_word_groups(text, 0, 1).has_value(); }

std::optional<RegexMatch> Regex::find_whole_word_groups(std::string_view text, std::size_t start,
                                                        int groups_wanted) const {
    const re2::RE2& instance = instance_for(text, start);
    while (auto m = find_groups_with(instance, text, start, groups_wanted)) {
        const std::size_t b = m->begin_in(text);
        if (is_word_boundary(text, b) && is_word_boundary(text, m->end_in(text))) return m;
        if (b >= text.size()) break;
        // A match that begins off a boundary is rejected wherever it ends,
        // so the search resumes at the next boundary.
        start = next_word_boundary_after(text, b);
    }
    return std::nullopt;
}

int Regex::group_index(std::string_view name) const { return re_->group_index(name); }

std::string Regex::expand_template(const RegexMatch& match, std::string_view templ) const {
    std::string out;
    out.reserve(templ.size());
    auto append_group = [&](int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < match.groups.size() && match.groups[index]) {
            out.append(*match.groups[index]);
        }
    };
    auto is_name_char = [](char c) { return is_ascii_word_char(c); };
    auto group_of = [&](std::string_view ref) -> int {
        bool numeric = !ref.empty();
        for (char c : ref) numeric = numeric && is_ascii_digit(c);
        if (numeric) {
            if (ref.size() > 9) return -1;
            return std::stoi(std::string(ref));
        }
        return group_index(ref);
    };
    std::size_t i = 0;
    while (i < templ.size()) {
        const char c = templ[i];
        if (c != '$' || i + 1 >= templ.size()) {
            out.push_back(c);
            ++i;
            continue;
        }
        const char next = templ[i + 1];
        if (next == '$') {
            out.push_back('$');
            i += 2;
        } else if (next == '{') {
            const std::size_t close = templ.find('}', i + 2);
            if (close == std::string_view::npos) {
                // Not a reference: the dollar stands for itself.
                out.push_back('$');
                ++i;
                continue;
            }
            append_group(group_of(templ.substr(i + 2, close - i - 2)));
            i = close + 1;
        } else if (is_name_char(next)) {
            std::size_t j = i + 1;
            while (j < templ.size() && is_name_char(templ[j])) ++j;
            append_group(group_of(templ.substr(i + 1, j - i - 1)));
            i = j;
        } else {
            out.push_back('$');
            ++i;
        }
    }
    return out;
}

std::string Regex::replace_all(std::string_view text, std::string_view templ) const {
    std::string out;
    std::size_t copied = 0;
    // Matches are used as they are found: a text of a million escape
    // sequences holds no list of a million matches.
    for_each_match(text, group_count() + 1, [&](const RegexMatch& m) {
        const std::size_t b = m.begin_in(text);
        out.append(text.substr(copied, b - copied));
        out += expand_template(m, templ);
        copied = m.end_in(text);
    });
    if (copied == 0 && out.empty()) return std::string(text);
    out.append(text.substr(copied));
    return out;
}

namespace {

bool is_word_code_point_text(std::string_view ch) {
    static const Regex word(re::kWord);
    // Among single bytes the word class holds just the ASCII letters, the
    // digits and the underscore (the one connector punctuation there); a
    // stray byte above 0x7F is no character and matches no class.
    if (ch.size() == 1) {
        const char c = ch[0];
        return is_ascii_word_char(c);
    }
    return !ch.empty() && word.full_match(ch);
}

}  // namespace

bool is_word_char_at(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return false;
    return is_word_code_point_text(text.substr(pos, next_char_boundary(text, pos) - pos));
}

bool is_word_char_before(std::string_view text, std::size_t pos) {
    if (pos == 0 || pos > text.size()) return false;
    const std::size_t start = prev_char_boundary(text, pos);
    return is_word_code_point_text(text.substr(start, pos - start));
}

bool is_word_boundary(std::string_view text, std::size_t pos) {
    return is_word_char_before(text, pos) != is_word_char_at(text, pos);
}

}  // namespace zantibrel
