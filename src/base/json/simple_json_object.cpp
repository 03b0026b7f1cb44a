// The quick reader of one-line JSON records whose members are plain printable strings.

#include "base/json/simple_json_object.hpp"

#include <bit>
#include <charconv>

#include "base/json/json_string_run.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/thread_stop_check.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t kMaxIntegerDigits = 18;  // always within 64 bits
constexpr std::size_t kUsualMembers = 8;

bool is_printable_unescaped(char c) { return c >= 0x20 && c <= 0x7E && c != '"' && c != '\\'; }

// The first byte from `pos` on that is not printable ASCII or is a quote or
// a backslash (the text's size where there is none): where a simple string
// ends or is refused. Sixteen bytes a step where the machine can, for the
// values of a record's every line.
std::size_t printable_run_end(std::string_view text, std::size_t pos) {
#if defined(__SSE2__)
    using json_string_blocks::kBlock;
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i del = _mm_set1_epi8(0x7F);
    const __m128i space = _mm_set1_epi8(0x20);
    for (; pos + kBlock <= text.size(); pos += kBlock) {
        const __m128i bytes = json_string_blocks::load_block(text, pos);
        // A signed compare: bytes of 0x80 and above count as below the space.
        const __m128i enders =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                         _mm_or_si128(_mm_cmpeq_epi8(bytes, del), _mm_cmplt_epi8(bytes, space)));
        if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(enders))) {
            return pos + static_cast<std::size_t>(std::countr_zero(mask));
        }
    }
#endif
    while (pos < text.size() && is_printable_unescaped(text[pos])) ++pos;
    return pos;
}

// Reads the simple form, handing each member to `Sink`: `value_slot()` names
// the node the next value fills (nullptr: the value is only read), and
// `member_read(key, kind, value)` follows each value, with a string's text or
// any other value as written.
template <class Sink>
class SimpleObjectReader {
public:
    SimpleObjectReader(std::string_view text, Sink& sink) : text_(text), sink_(sink) {}

    bool read() {
        skip_whitespace();
        if (!take('{')) return false;
        skip_whitespace();
        if (!take('}')) {
            do {
                // One long record is one long piece of work.
                stop_if_asked_now_and_then();
                skip_whitespace();
                std::string_view key;
                if (!read_string(key)) return false;
                skip_whitespace();
                if (!take(':')) return false;
                skip_whitespace();
                const std::size_t value_begin = pos_;
                const std::optional<JsonNode::Kind> kind = read_value(sink_.value_slot());
                if (!kind) return false;
                sink_.member_read(key, *kind, value_as_written(value_begin, *kind));
                skip_whitespace();
            } while (take(','));
            if (!take('}')) return false;
        }
        skip_whitespace();
        return pos_ == text_.size();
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
        pos_ = printable_run_end(text_, pos_);
        if (pos_ >= text_.size() || text_[pos_] != '"') return false;
        out = text_.substr(begin, pos_ - begin);
        ++pos_;
        return true;
    }

    // The value read from `begin` on: a string without its quotes.
    std::string_view value_as_written(std::size_t begin, JsonNode::Kind kind) const {
        const std::string_view value = text_.substr(begin, pos_ - begin);
        return kind == JsonNode::Kind::String ? value.substr(1, value.size() - 2) : value;
    }

    bool take_word(std::string_view word) {
        if (!text_.substr(pos_).starts_with(word)) return false;
        pos_ += word.size();
        return true;
    }

    // The kind of the value read, filling `node` (a null node to begin
    // with) unless it is nullptr.
    std::optional<JsonNode::Kind> read_value(JsonNode* node) {
        std::string_view string;
        if (pos_ < text_.size() && text_[pos_] == '"') {
            if (!read_string(string)) return std::nullopt;
            if (node) {
                node->kind = JsonNode::Kind::String;
                node->string = string;
            }
            return JsonNode::Kind::String;
        }
        if (take_word("null")) return JsonNode::Kind::Null;
        for (const bool value : {true, false}) {
            if (take_word(value ? "true" : "false")) {
                if (node) {
                    node->kind = JsonNode::Kind::Boolean;
                    node->boolean = value;
                }
                return JsonNode::Kind::Boolean;
            }
        }
        return read_integer(node);
    }

    // -?(0|[1-9][0-9]*) of at most 18 digits, as the full reader reports it:
    // unsigned without a sign, negative with one, and "-0" as unsigned zero.
    std::optional<JsonNode::Kind> read_integer(JsonNode* node) {
        const std::size_t begin = pos_;
        const bool negative = take('-');
        const std::size_t digits = pos_;
        while (pos_ < text_.size() && is_ascii_digit(text_[pos_])) ++pos_;
        const std::size_t count = pos_ - digits;
        if (count == 0 || count > kMaxIntegerDigits || (count > 1 && text_[digits] == '0')) return std::nullopt;
        std::uint64_t value = 0;
        std::from_chars(text_.data() + digits, text_.data() + pos_, value);
        const JsonNode::Kind kind = negative && value != 0 ? JsonNode::Kind::Negative : JsonNode::Kind::Unsigned;
        if (node) {
            node->kind = kind;
            node->number_text = text_.substr(begin, pos_ - begin);
            if (!negative) node->unsigned_value = value;
        }
        return kind;
    }

    std::string_view text_;
    Sink& sink_;
    std::size_t pos_ = 0;
};

// Builds the object's tree, less the members a filter, where given, refuses.
class TreeSink {
public:
    explicit TreeSink(const JsonMemberFilter* keep = nullptr) : keep_(keep) {
        object_.kind = JsonNode::Kind::Object;
        // Room for a usual record, so the members are not moved as it grows;
        // each value is read in place, as a node is large.
        object_.keys.reserve(kUsualMembers);
        object_.items.reserve(kUsualMembers);
    }
    JsonNode* value_slot() { return &object_.items.emplace_back(); }
    void member_read(std::string_view key, JsonNode::Kind, std::string_view) {
        if (keep_ != nullptr && !keep_->asks(key) &&
            (!keep_->keeps_unasked || !keep_->keeps_unasked(key, object_.items.back()))) {
            object_.items.pop_back();
            return;
        }
        object_.keys.emplace_back(key);
    }
    JsonNode take() { return std::move(object_); }

private:
    const JsonMemberFilter* keep_;
    JsonNode object_;
};

// Keeps, for each one-key path, the kind of the last member of that name,
// building nothing.
class MemberKindsSink {
public:
    explicit MemberKindsSink(std::span<const JsonMemberPath> paths) : paths_(paths), kinds_(paths.size()) {}
    JsonNode* value_slot() { return nullptr; }
    void member_read(std::string_view key, JsonNode::Kind kind, std::string_view) {
        for (std::size_t i = 0; i < paths_.size(); ++i) {
            if (paths_[i].size() == 1 && paths_[i].front() == key) kinds_[i] = kind;
        }
    }
    JsonMemberKinds take_kinds() { return std::move(kinds_); }

private:
    std::span<const JsonMemberPath> paths_;
    JsonMemberKinds kinds_;
};

// Hands every member to the caller's visit.
class MemberVisitSink {
public:
    explicit MemberVisitSink(const SimpleMemberVisit& visit) : visit_(visit) {}
    JsonNode* value_slot() { return nullptr; }
    void member_read(std::string_view key, JsonNode::Kind kind, std::string_view value) { visit_(key, kind, value); }

private:
    const SimpleMemberVisit& visit_;
};

std::optional<JsonNode> read_simple_tree(std::string_view text, const JsonMemberFilter* keep) {
    TreeSink sink(keep);
    if (!SimpleObjectReader(text, sink).read()) return std::nullopt;
    return sink.take();
}

}  // namespace

std::optional<JsonNode> read_simple_json_object(std::string_view text) { return read_simple_tree(text, nullptr); }

std::optional<JsonMemberKinds> simple_json_member_kinds(std::string_view text, std::span<const JsonMemberPath> paths) {
    MemberKindsSink sink(paths);
    if (!SimpleObjectReader(text, sink).read()) return std::nullopt;
    return sink.take_kinds();
}

bool for_each_simple_json_member(std::string_view text, const SimpleMemberVisit& visit) {
    MemberVisitSink sink(visit);
    return SimpleObjectReader(text, sink).read();
}

std::optional<JsonNode> parse_json_line(std::string_view text) {
    if (std::optional<JsonNode> simple = read_simple_json_object(text)) return simple;
    return parse_json_document(text);
}

std::optional<JsonNode> parse_json_line_keeping(std::string_view text, const JsonMemberFilter& keep) {
    if (std::optional<JsonNode> simple = read_simple_tree(text, &keep)) return simple;
    return parse_json_document_keeping(text, keep);
}

}  // namespace zantibrel
