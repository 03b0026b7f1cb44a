#include "base/json/simple_json_object.hpp"

#include <charconv>

#include "base/utils/ascii_classes.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t kMaxIntegerDigits = 18;  // always within 64 bits
constexpr std::size_t kUsualMembers = 8;

class SimpleObjectReader {
public:
    explicit SimpleObjectReader(std::string_view text) : text_(text) {}

    std::optional<JsonNode> read() {
        JsonNode object;
        object.kind = JsonNode::Kind::Object;
        // Room for a usual record, so the members are not moved as it grows.
        object.keys.reserve(kUsualMembers);
        object.items.reserve(kUsualMembers);
        skip_whitespace();
        if (!take('{')) return std::nullopt;
        skip_whitespace();
        if (!take('}')) {
            do {
                skip_whitespace();
                std::string_view key;
                if (!read_string(key)) return std::nullopt;
                skip_whitespace();
                if (!take(':')) return std::nullopt;
                skip_whitespace();
                // Read in place: a node is large, and a record has a few.
                if (!read_value(object.items.emplace_back())) return std::nullopt;
                object.keys.emplace_back(key);
                skip_whitespace();
            } while (take(','));
            if (!take('}')) return std::nullopt;
        }
        skip_whitespace();
        if (pos_ != text_.size()) return std::nullopt;
        return object;
    }

private:
    bool take(char c) {
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    void skip_whitespace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }

    // A string of printable ASCII without escapes, its text as written.
    bool read_string(std::string_view& out) {
        if (!take('"')) return false;
        const std::size_t begin = pos_;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            const char c = text_[pos_];
            if (c < 0x20 || c > 0x7E || c == '\\') return false;
            ++pos_;
        }
        if (pos_ >= text_.size()) return false;
        out = text_.substr(begin, pos_ - begin);
        ++pos_;
        return true;
    }

    bool take_word(std::string_view word) {
        if (!text_.substr(pos_).starts_with(word)) return false;
        pos_ += word.size();
        return true;
    }

    // Fills `node`, a null node to begin with.
    bool read_value(JsonNode& node) {
        std::string_view string;
        if (pos_ < text_.size() && text_[pos_] == '"') {
            if (!read_string(string)) return false;
            node.kind = JsonNode::Kind::String;
            node.string = string;
            return true;
        }
        if (take_word("null")) return true;
        for (const bool value : {true, false}) {
            if (take_word(value ? "true" : "false")) {
                node.kind = JsonNode::Kind::Boolean;
                node.boolean = value;
                return true;
            }
        }
        return read_integer(node);
    }

    // -?(0|[1-9][0-9]*) of at most 18 digits, as the full reader reports it:
    // unsigned without a sign, negative with one, and "-0" as unsigned zero.
    bool read_integer(JsonNode& node) {
        const std::size_t begin = pos_;
        const bool negative = take('-');
        const std::size_t digits = pos_;
        while (pos_ < text_.size() && is_ascii_digit(text_[pos_])) ++pos_;
        const std::size_t count = pos_ - digits;
        if (count == 0 || count > kMaxIntegerDigits || (count > 1 && text_[digits] == '0')) return false;
        node.number_text = text_.substr(begin, pos_ - begin);
        std::uint64_t value = 0;
        std::from_chars(text_.data() + digits, text_.data() + pos_, value);
        if (!negative) {
            node.kind = JsonNode::Kind::Unsigned;
            node.unsigned_value = value;
        } else {
            node.kind = value == 0 ? JsonNode::Kind::Unsigned : JsonNode::Kind::Negative;
        }
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<JsonNode> read_simple_json_object(std::string_view text) { return SimpleObjectReader(text).read(); }

std::optional<JsonNode> parse_json_line(std::string_view text) {
    if (std::optional<JsonNode> simple = read_simple_json_object(text)) return simple;
    return parse_json_document(text);
}

}  // namespace zantibrel
