// The net under every plugin: a compact form that loses a line of trouble is not taken.
#include "core/plugin_dispatcher/readable_trouble.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <unordered_set>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/byte_search.hpp"
#include "base/utils/error_words.hpp"
#include "base/utils/thread_stop_check.hpp"
#include "base/utils/unicode_space.hpp"
#include "core/plugin_dispatcher/compact_text.hpp"
#include "core/plugin_dispatcher/reading_words.hpp"

namespace zantibrel {

namespace {

bool is_name_byte(char byte) { return is_ascii_letter(byte) || is_ascii_digit(byte) || byte == '_' || byte == '-'; }

// Where the quoted text whose opening quote stands at `quote` ends, past its
// closing quote; the line's size where it is not closed.
std::size_t after_quoted(std::string_view line, std::size_t quote) {
    std::size_t close = quote + 1;
    while (close < line.size() && line[close] != '"') close += line[close] == '\\' ? 2 : 1;
    return std::min(close + 1, line.size());
}

// The line without the names of a record's or a document's structure: a
// JSON member's name ("\"level\":"), a markup tag's ("<failure", "</div")
// and an attribute with its value ("class=\"exception_title\""). A form
// names the values, not the names it read them under.
std::string without_names(std::string_view line) {
    std::string kept;
    kept.reserve(line.size());
    for (std::size_t at = 0; at < line.size();) {
        const char byte = line[at];
        std::size_t end = at + 1;
        if (byte == '<') {
            if (end < line.size() && line[end] == '/') ++end;
            while (end < line.size() && is_name_byte(line[end])) ++end;
            kept.push_back(' ');
        } else if (byte == '"') {
            end = after_quoted(line, at);
            const std::size_t after = line.find_first_not_of(" \t", end);
            if (after != std::string_view::npos && line[after] == ':') {
                end = after + 1;
                kept.push_back(' ');
            } else {
                kept.append(line.substr(at, end - at));
            }
        } else if (is_name_byte(byte)) {
            while (end < line.size() && is_name_byte(line[end])) ++end;
            const bool attribute =
                end + 1 < line.size() && line[end] == '=' && (line[end + 1] == '"' || line[end + 1] == '\'');
            if (attribute) {
                // Its value too: a class or an id names the page's parts.
                const std::size_t close = line.find(line[end + 1], end + 2);
                end = close == std::string_view::npos ? line.size() : close + 1;
                kept.push_back(' ');
            } else {
                kept.append(line.substr(at, end - at));
            }
        } else {
            kept.push_back(byte);
        }
        at = end;
    }
    return kept;
}

// A word of three letters or more tells a line apart; a shorter one (the
// "s" of "0.01s") tells none.
constexpr std::size_t kLeastTellingWord = 3;

// How many words of three letters or more stand in a text of words from
// `from` on.
std::size_t telling_words_from(std::string_view words, std::size_t from) {
    std::size_t telling = 0;
    for (std::size_t start = words.find(' ', from); start != std::string_view::npos && start + 1 < words.size();) {
        const std::size_t end = words.find(' ', start + 1);
        if (end == std::string_view::npos) break;
        telling += end - start - 1 >= kLeastTellingWord ? 1 : 0;
        start = end;
    }
    return telling;
}

// Where the words a form must hold start in a line's words: at the word
// that holds the error word ("RuntimeError:" whole), or, where fewer than
// two telling words follow the error word's own ("File not found",
// "Connection timed out", "No such file or directory"), at the second
// telling word before it, which says whose trouble it is.
std::size_t telling_words_start(std::string_view words, std::size_t error_word) {
    constexpr std::size_t kTellingAfter = 2;
    constexpr std::size_t kTellingBefore = 2;
    std::size_t start = words.rfind(' ', error_word);
    if (telling_words_from(words, error_word_end(words, error_word)) >= kTellingAfter) return start;
    for (std::size_t before = 0; before < kTellingBefore && start > 0;) {
        const std::size_t previous = words.rfind(' ', start - 1);
        before += start - previous - 1 >= kLeastTellingWord ? 1 : 0;
        start = previous;
    }
    return start;
}

// The words of a line of trouble a form must hold: from the start of the
// word that holds its error word ("RuntimeError:" whole), or a little
// before it where little follows, to the line's end.
// A mark the words no longer spell ("ERR!", "can't", "exit code 2", a line
// opening "E: ") is read where it stands in the line, from the blank before
// it. Empty where the error word stood only inside a colour code or a name.
std::string trouble_words(std::string_view line) {
    const bool holds_names = line.find_first_of("\"<") != std::string_view::npos;
    const std::string named = holds_names ? without_names(line) : std::string();
    const std::string_view text = holds_names ? std::string_view(named) : line;
    std::string words = reading_words(text);
    const std::size_t error_word = find_error_word(words);
    if (error_word != std::string::npos) return words.erase(0, telling_words_start(words, error_word));
    const std::size_t mark = find_error_word(text);
    if (mark == std::string_view::npos) return {};
    const std::size_t blank = text.find_last_of(" \t", mark);
    return reading_words(text.substr(blank == std::string_view::npos ? 0 : blank + 1));
}

// What a line of trouble says after its error word (the line's first), from
// its first letter or digit on ("expected ';' before '}' token" of "a.c:3:5:
// error: expected ';' before '}' token"; "or directory" of "No such file or
// directory", too short): the part a form that rewrites the line's opening
// keeps as written. Empty where it is too short to tell the line.
std::string_view message_after_error_word(std::string_view line, std::size_t error_word) {
    constexpr std::size_t kLeastTelling = 12;
    std::size_t at = error_word_end(line, error_word);
    while (at < line.size() && is_ascii_letter(line[at])) ++at;
    while (at < line.size() && !is_ascii_letter(line[at]) && !is_ascii_digit(line[at]) &&
           static_cast<unsigned char>(line[at]) < 0x80) {
        ++at;
    }
    const std::string_view message = trim_unicode_space(line.substr(std::min(at, line.size())));
    return message.size() < kLeastTelling ? std::string_view() : message;
}

// Whether `holds` is true of every word of a text of words.
template <typename Pred>
bool every_word(std::string_view words, Pred&& holds) {
    for (std::size_t start = 1; start < words.size();) {
        const std::size_t end = words.find(' ', start);
        if (!holds(words.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

// The words of a text, each without the blanks around it.
std::unordered_set<std::string_view> distinct_words(std::string_view words) {
    std::unordered_set<std::string_view> distinct;
    every_word(words, [&](std::string_view word) { return distinct.insert(word), true; });
    return distinct;
}

// A search through a text in the order of the slice's lines: from where the
// last text was found, then from the start. The searches together read at
// most a fixed multiple of the text, so that a form that moves its lines
// costs no more than a few passes: past that, nothing more is found.
class OrderedSearch {
public:
    explicit OrderedSearch(std::string_view text) : text_(text), budget_(kBudgetPasses * (text.size() + 1)) {}

    // `at_word_start`: the text found must follow a blank (the form's words).
    bool finds(std::string_view wanted, bool at_word_start) {
        if (at_word_start) wanted.remove_prefix(1);
        for (std::size_t from = cursor_;; from = 0) {
            if (text_.size() - from > budget_) return false;
            const std::size_t found = find_from(wanted, from, at_word_start);
            budget_ -= (found == std::string_view::npos ? text_.size() : found) - from;
            if (found != std::string_view::npos) {
                cursor_ = found;
                return true;
            }
            if (from == 0) return false;
        }
    }

private:
    static constexpr std::size_t kBudgetPasses = 32;

    // Pairs of the wanted text's first two bytes more than one in this many
    // bytes of the form, past the first few, are thick.
    static constexpr std::size_t kLeastGap = 16;
    static constexpr std::size_t kFirstFew = 16;

    // The search opens with the wanted text's first two bytes, not the blank
    // before it, which stands every few bytes of a form's words: they are
    // looked for a block at a time, with no work made ahead for the text
    // wanted, as most are found a short way on. Where they come thick (a
    // form of rules, "----"), the rest is searched by find_bytes.
    std::size_t find_from(std::string_view wanted, std::size_t from, bool at_word_start) const {
        const auto opens_word = [&](std::size_t found) {
            return !at_word_start || (found > 0 && text_[found - 1] == ' ');
        };
        if (wanted.size() >= 2) {
            const std::string_view rest = text_.substr(from);
            std::size_t found = std::string_view::npos;
            std::size_t thick = std::string_view::npos;
            std::size_t tried = 0;
            any_pair_opening(rest, std::array{wanted}, [&](std::size_t at) {
                if (++tried > kFirstFew + at / kLeastGap) {
                    thick = from + at;
                    return true;
                }
                if (!rest.substr(at).starts_with(wanted) || !opens_word(from + at)) return false;
                found = from + at;
                return true;
            });
            if (thick == std::string_view::npos) {
                stop_if_asked_after_reading((found == std::string_view::npos ? text_.size() : found) - from);
                return found;
            }
            stop_if_asked_after_reading(thick - from);
            from = thick;
        }
        for (std::size_t found = find_bytes(text_, wanted, from); found != std::string_view::npos;
             found = find_bytes(text_, wanted, found + 1)) {
            if (opens_word(found)) return found;
        }
        return std::string_view::npos;
    }

    std::string_view text_;
    std::size_t budget_;
    std::size_t cursor_ = 0;
};

// A compact form's words. A line's words are looked for together, in the
// order of the slice's lines; where they do not stand together (a form that
// moves a location after its message, or a summary before the lines), each
// of its words is looked for anywhere in the form.
class ReadForm {
public:
    explicit ReadForm(std::string_view form) : words_(reading_words(form)), search_(words_) {}
    ReadForm(const ReadForm&) = delete;
    ReadForm& operator=(const ReadForm&) = delete;

    bool reads(std::string_view wanted) {
        if (search_.finds(wanted, true)) return true;
        if (!distinct_) distinct_ = distinct_words(words_);
        // Where they do not stand together, its words stand apart: a form
        // may move them, and leave out a name or a unit, one word and never
        // half of them. Most words found is not enough: a line's other words
        // ("error", "java" beside "Error_Policy.failFast") may stand in the
        // form for other lines. A word of a letter or two (the "s" of
        // "0.01s") tells no line apart.
        std::size_t telling = 0;
        std::size_t found = 0;
        every_word(wanted, [&](std::string_view word) {
            if (word.size() >= kLeastTellingWord) {
                ++telling;
                found += holds_word(word) ? 1 : 0;
            }
            return true;
        });
        return telling == 0 || (2 * found > telling && found + 1 >= telling);
    }

private:
    // A word stands in the form as written or, a plural, as its singular
    // ("2 errors" counts the errors the form lists one by one).
    bool holds_word(std::string_view word) const {
        return distinct_->contains(word) ||
               (word.ends_with('s') && distinct_->contains(word.substr(0, word.size() - 1)));
    }

    std::string words_;
    OrderedSearch search_;
    std::optional<std::unordered_set<std::string_view>> distinct_;
};

}  // namespace

bool keeps_trouble_readable(std::string_view slice, const std::vector<Token>& tokens,
                            const RestoreForReading& restore) {
    std::string joined;
    const std::string_view compact = compact_text(tokens, joined);
    if (compact == slice) return true;
    const std::size_t first = find_error_word(slice);
    if (first == std::string_view::npos) return true;
    // Most forms keep a line of trouble as written, or what it says after its
    // error word: each is looked for so first, in the form and then in its
    // restore, and the line's words only where neither is found.
    OrderedSearch as_written(compact);
    std::optional<std::string> restored_text;
    std::optional<OrderedSearch> restored;
    std::optional<ReadForm> words;
    std::unordered_set<std::string> read;
    const auto lost = [&](std::string_view line, std::size_t error_word) {
        const std::string_view message = message_after_error_word(line, error_word);
        const std::string_view trimmed = trim_unicode_space(line);
        // The line holds its message: where that is long enough to tell it,
        // it alone is looked for.
        const std::string_view telling = message.empty() ? trimmed : message;
        const auto stands_as_written = [&](OrderedSearch& form) { return form.finds(telling, false); };
        if (stands_as_written(as_written)) return false;
        if (!restored_text && compact.find('$') != std::string_view::npos) {
            restored.emplace(restored_text.emplace(restore(compact)));
        }
        if (restored && stands_as_written(*restored)) return false;
        std::string wanted = trouble_words(line);
        if (wanted.empty() || read.contains(wanted)) return false;
        if (!words) words.emplace(restored_text ? std::string_view(*restored_text) : compact);
        if (!words->reads(wanted)) return true;
        read.insert(std::move(wanted));
        return false;
    };
    // One scan of the slice finds each line of trouble in turn.
    for (std::size_t at = first; at != std::string_view::npos;) {
        const std::size_t begin = find_last_byte(slice.substr(0, at), '\n') + 1;  // 0 where no line feed stands before
        const std::size_t line_feed = slice.find('\n', at);
        std::string_view line =
            slice.substr(begin, line_feed == std::string_view::npos ? line_feed : line_feed - begin);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (error_word_names_trouble(line) && lost(line, at - begin)) return false;
        if (line_feed == std::string_view::npos) break;
        const std::size_t next = find_error_word(slice.substr(line_feed + 1));
        at = next == std::string_view::npos ? next : line_feed + 1 + next;
    }
    return true;
}

}  // namespace zantibrel
