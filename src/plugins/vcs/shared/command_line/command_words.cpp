// An echoed command line split into words as a shell would.
#include "plugins/vcs/shared/command_line/command_words.hpp"

#include "base/utils/ascii_classes.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/utf8.hpp"

namespace zantibrel {

namespace {

enum class Quote { None, Single, Double };

class WordSplitter {
public:
    WordSplitter(std::string_view line, std::size_t max_words) : line_(line), max_words_(max_words) {}

    std::optional<std::vector<std::string>> run() {
        std::size_t pos = 0;
        while (pos < line_.size()) pos = step(pos);
        if (quote_ != Quote::None) return std::nullopt;
        end_word();
        return std::move(words_);
    }

private:
    std::string_view line_;
    std::size_t max_words_;
    Quote quote_ = Quote::None;
    std::string word_;
    std::vector<std::string> words_;

    void end_word() {
        if (!word_.empty()) words_.push_back(std::move(word_));
        word_.clear();
    }

    // Past the last word wanted, characters are read but not kept.
    void keep(std::string_view text) {
        if (words_.size() < max_words_) word_.append(text);
    }

    // Handles the character at `pos`; returns where the next one starts.
    std::size_t step(std::size_t pos) {
        const char c = line_[pos];
        switch (quote_) {
            case Quote::Single:
                if (c == '\'') {
                    quote_ = Quote::None;
                } else {
                    keep(line_.substr(pos, 1));
                }
                return pos + 1;
            case Quote::Double:
                return step_in_double_quotes(pos);
            case Quote::None:
                break;
        }
        if (c == '\'') {
            quote_ = Quote::Single;
            return pos + 1;
        }
        if (c == '"') {
            quote_ = Quote::Double;
            return pos + 1;
        }
        if (const std::size_t space = unicode_space_length(line_, pos); space > 0) {
            end_word();
            return pos + space;
        }
        // A run of plain ASCII bytes is kept at once, as byte by byte.
        if (const std::size_t plain = plain_ascii_run_end(pos); plain > pos) {
            keep(line_.substr(pos, plain - pos));
            return plain;
        }
        const std::size_t next = next_char_boundary(line_, pos);
        keep(line_.substr(pos, next - pos));
        return next;
    }

    // Where the run of ASCII bytes from `pos` that are neither quotes nor
    // white space ends.
    std::size_t plain_ascii_run_end(std::size_t pos) const {
        while (pos < line_.size()) {
            const char c = line_[pos];
            if (static_cast<unsigned char>(c) >= 0x80 || c == '\'' || c == '"' || is_ascii_space(c)) break;
            ++pos;
        }
        return pos;
    }

    std::size_t step_in_double_quotes(std::size_t pos) {
        const char c = line_[pos];
        if (c == '"') {
            quote_ = Quote::None;
            return pos + 1;
        }
        if (c == '\\' && pos + 1 < line_.size() && (line_[pos + 1] == '"' || line_[pos + 1] == '\\')) {
            keep(line_.substr(pos + 1, 1));
            return pos + 2;
        }
        // Any other backslash stays, and the character after it is read as usual.
        keep(line_.substr(pos, 1));
        return pos + 1;
    }
};

}  // namespace

std::optional<std::vector<std::string>> split_command_words(std::string_view line) {
    return WordSplitter(line, std::numeric_limits<std::size_t>::max()).run();
}

std::optional<std::vector<std::string>> split_command_words(std::string_view line, std::size_t max_words) {
    return WordSplitter(line, max_words).run();
}

}  // namespace zantibrel
