// The net under every plugin: a compact form that loses a line of trouble is not taken.
#include "core/plugin_dispatcher/readable_trouble.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <unordered_set>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/error_words.hpp"
#include "base/utils/line_rules.hpp"

namespace zantibrel {

namespace {

constexpr char kEscape = '\x1b';

// Where the escape sequence at `at` ends: a CSI sequence ends with its final
// byte, any other with the byte after the escape.
std::size_t after_escape_sequence(std::string_view text, std::size_t at) {
    std::size_t end = at + 1;
    if (end < text.size() && text[end] == '[') {
        ++end;
        while (end < text.size() && !(text[end] >= 0x40 && text[end] <= 0x7e)) ++end;
    }
    return end + 1;
}

// Where a quoted text's escape ("\n", "\t", "\"") that starts at `at` ends.
std::size_t after_quoted_escape(std::string_view text, std::size_t at) { return std::min(at + 2, text.size()); }

// The text as a reader compares it: ASCII letters lower-cased, bytes past
// ASCII as they are, every other run of bytes (digits, punctuation, blanks,
// line ends, colour codes, a quoted text's escapes) one blank, with a blank
// at each end.
std::string reading_words(std::string_view text) {
    std::string words(1, ' ');
    words.reserve(text.size() + 2);
    for (std::size_t at = 0; at < text.size();) {
        const char byte = text[at];
        if (byte == kEscape || byte == '\\') {
            at = byte == kEscape ? after_escape_sequence(text, at) : after_quoted_escape(text, at);
            if (words.back() != ' ') words.push_back(' ');
            continue;
        }
        if (is_ascii_letter(byte) || static_cast<unsigned char>(byte) >= 0x80) {
            words.push_back(to_ascii_lower(byte));
        } else if (words.back() != ' ') {
            words.push_back(' ');
        }
        ++at;
    }
    if (words.back() != ' ') words.push_back(' ');
    return words;
}

// The line without the names of its JSON members ("\"level\":"): a record's
// form names its values, not the names it read them under.
std::string without_member_names(std::string_view line) {
    std::string kept;
    std::size_t copied = 0;
    for (std::size_t quote = line.find('"'); quote != std::string_view::npos;) {
        std::size_t close = quote + 1;
        while (close < line.size() && line[close] != '"') close += line[close] == '\\' ? 2 : 1;
        if (close >= line.size()) break;
        const std::size_t after = line.find_first_not_of(" \t", close + 1);
        if (after != std::string_view::npos && line[after] == ':') {
            kept.append(line.substr(copied, quote - copied));
            copied = after + 1;
        }
        quote = line.find('"', close + 1);
    }
    return kept.append(line.substr(copied));
}

// The words of a line of trouble a form must hold: from the start of the
// word that holds its error word ("RuntimeError:" whole) to the line's end.
// Empty where the error word stood only inside a colour code or a name.
std::string trouble_words(std::string_view line) {
    std::string words =
        reading_words(line.find('"') == std::string_view::npos ? std::string(line) : without_member_names(line));
    const std::size_t error_word = find_error_word(words);
    if (error_word == std::string::npos) return {};
    words.erase(0, words.rfind(' ', error_word));
    return words;
}

// The words of a text, each without the blanks around it.
std::unordered_set<std::string_view> distinct_words(std::string_view words) {
    std::unordered_set<std::string_view> distinct;
    for (std::size_t start = 1; start < words.size();) {
        const std::size_t end = words.find(' ', start);
        distinct.insert(words.substr(start, end - start));
        start = end + 1;
    }
    return distinct;
}

std::string compact_text(const std::vector<Token>& tokens) {
    std::string text;
    for (const Token& token : tokens) {
        if (token.is_text()) text += token.text_value();
    }
    return text;
}

// A compact form's words. A line's words are looked for together, in the
// order of the slice's lines, from where the last line's were found; where
// they do not stand together there (a form that moves a location after its
// message, or a summary before the lines), each of its words is looked for
// anywhere in the form. The searches together read at most a fixed multiple
// of the form: past it, only the words one by one are looked for.
class ReadForm {
public:
    explicit ReadForm(std::string_view form) : words_(reading_words(form)), budget_(kBudgetPasses * words_.size()) {}

    bool reads(std::string_view wanted) {
        if (words_.size() - cursor_ <= budget_) {
            const std::size_t ahead = words_.find(wanted, cursor_);
            budget_ -= (ahead == std::string::npos ? words_.size() : ahead) - cursor_;
            if (ahead != std::string::npos) {
                cursor_ = ahead;
                return true;
            }
        }
        if (!distinct_) distinct_ = distinct_words(words_);
        const std::unordered_set<std::string_view> wanted_words = distinct_words(wanted);
        return std::all_of(wanted_words.begin(), wanted_words.end(),
                           [&](std::string_view word) { return distinct_->contains(word); });
    }

private:
    static constexpr std::size_t kBudgetPasses = 32;

    std::string words_;
    std::size_t budget_;
    std::size_t cursor_ = 0;
    std::optional<std::unordered_set<std::string_view>> distinct_;
};

}  // namespace

bool keeps_trouble_readable(std::string_view slice, const std::vector<Token>& tokens,
                            const RestoreForReading& restore) {
    const std::size_t first = find_error_word(slice);
    if (first == std::string_view::npos) return true;
    const std::string compact = compact_text(tokens);
    ReadForm as_written(compact);
    std::optional<ReadForm> restored;
    std::unordered_set<std::string> read;
    const auto lost = [&](std::string_view line) {
        if (!holds_error_word(line)) return false;
        std::string wanted = trouble_words(line);
        if (wanted.empty() || read.contains(wanted)) return false;
        ReadForm& form = restored ? *restored : as_written;
        if (!form.reads(wanted)) {
            if (restored || compact.find('$') == std::string::npos) return true;
            if (!restored.emplace(restore(compact)).reads(wanted)) return true;
        }
        read.insert(std::move(wanted));
        return false;
    };
    const std::size_t first_line = slice.rfind('\n', first) + 1;  // 0 where no line feed stands before
    return !any_line_content(slice.substr(first_line), lost);
}

}  // namespace zantibrel
