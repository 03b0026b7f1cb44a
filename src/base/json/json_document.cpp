// Building a JsonNode tree from the JSON parser's events, and the kinds of members found along key paths.

#include "base/json/json_document.hpp"

#include "base/json/simple_json_object.hpp"
#include "base/utils/thread_stop_check.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zantibrel {

namespace {

constexpr std::size_t kMaxDepth = 128;

JsonNode node_of(JsonNode::Kind kind) {
    JsonNode node;
    node.kind = kind;
    return node;
}

// Turns the parser's events into values, refusing nesting past kMaxDepth.
class ValueEventReader : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit ValueEventReader(JsonValueEvents& events) : events_(events) {}

    bool null() override { return scalar(JsonNode{}); }
    bool boolean(bool value) override {
        JsonNode node = node_of(JsonNode::Kind::Boolean);
        node.boolean = value;
        return scalar(std::move(node));
    }
    // The parser reports a number written with a minus sign here, so zero
    // is "-0"; JSON integers have no other spelling, so the text is exact.
    bool number_integer(number_integer_t value) override {
        JsonNode node = node_of(value == 0 ? JsonNode::Kind::Unsigned : JsonNode::Kind::Negative);
        node.number_text = value == 0 ? "-0" : std::to_string(value);
        return scalar(std::move(node));
    }
    bool number_unsigned(number_unsigned_t value) override {
        JsonNode node = node_of(JsonNode::Kind::Unsigned);
        node.unsigned_value = value;
        node.number_text = std::to_string(value);
        return scalar(std::move(node));
    }
    bool number_float(number_float_t, const string_t& text) override {
        JsonNode node = node_of(JsonNode::Kind::Float);
        node.number_text = text;
        return scalar(std::move(node));
    }
    bool string(string_t& value) override {
        JsonNode node = node_of(JsonNode::Kind::String);
        node.string = std::move(value);
        return scalar(std::move(node));
    }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(JsonNode::Kind::Object); }
    bool key(string_t& value) override {
        events_.key(std::move(value));
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(JsonNode::Kind::Array); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    JsonValueEvents& events_;
    std::size_t depth_ = 0;

    bool scalar(JsonNode&& node) {
        // One large document is one long piece of work.
        stop_if_asked_now_and_then();
        events_.scalar(std::move(node));
        return true;
    }
    bool open(JsonNode::Kind kind) {
        if (depth_ >= kMaxDepth) return false;
        stop_if_asked_now_and_then();
        ++depth_;
        events_.open(kind);
        return true;
    }
    bool close() {
        --depth_;
        events_.close();
        return true;
    }
};

// Builds a JsonNode tree from the values read. The stack holds the open
// arrays and objects; a child is added to its parent only when the parent has
// no open child, so the pointers on the stack stay valid.
// A filter, where given, judges the members of the objects it follows by
// their key paths as they come, and, where it has a judge of values, each
// member of the top-level object as its value completes. A member passed
// over is not built: its events are counted through to its end.
class TreeBuilder : public JsonValueEvents {
public:
    explicit TreeBuilder(const JsonMemberFilter* keep = nullptr) : keep_(keep) {}

    std::optional<JsonNode> root;

    void scalar(JsonNode&& value) override {
        if (passing_over_) {
            if (passed_depth_ == 0) passing_over_ = false;
            return;
        }
        if (in_followed_array()) return;
        add_node(std::move(value));
        judge_top_member();
    }
    void key(std::string&& value) override {
        if (passing_over_) return;
        pending_key_ = std::move(value);
        pending_use_ = use_of_pending_member();
        passing_over_ = pending_use_ == JsonMemberUse::None;
    }
    void open(JsonNode::Kind kind) override {
        if (passing_over_ || in_followed_array()) {
            passing_over_ = true;
            ++passed_depth_;
            return;
        }
        const bool followed =
            open_.empty() ? follows_root(kind) : followed_.back() && pending_use_ == JsonMemberUse::Way;
        open_.push_back(add_node(node_of(kind)));
        followed_.push_back(followed);
    }
    void close() override {
        if (passing_over_) {
            passing_over_ = --passed_depth_ != 0;
            return;
        }
        open_.pop_back();
        followed_.pop_back();
        judge_top_member();
    }

private:
    const JsonMemberFilter* keep_;
    std::vector<JsonNode*> open_;
    // Whether the filter follows each open container: asks of its members,
    // and passes over the elements of an array.
    std::vector<bool> followed_;
    std::string pending_key_;
    JsonMemberUse pending_use_ = JsonMemberUse::Whole;
    bool passing_over_ = false;
    std::size_t passed_depth_ = 0;
    // The key path of the pending member, its room kept from member to member.
    std::vector<std::string_view> path_;

    bool follows_root(JsonNode::Kind kind) const {
        return keep_ != nullptr && !keep_->keeps_unasked && kind == JsonNode::Kind::Object;
    }

    // The elements of an array on the way to a read member are never read.
    bool in_followed_array() const {
        return !open_.empty() && followed_.back() && open_.back()->kind == JsonNode::Kind::Array;
    }

    // The objects the filter follows hold objects alone on the way down.
    JsonMemberUse use_of_pending_member() {
        if (followed_.empty() || !followed_.back()) return JsonMemberUse::Whole;
        if (!keep_->use_at) {
            const bool asked = open_.size() > 1 || keep_->asks(pending_key_);
            return asked ? JsonMemberUse::Whole : JsonMemberUse::None;
        }
        path_.clear();
        for (const JsonNode* object : open_) {
            path_.push_back(object == open_.back() ? std::string_view(pending_key_) : object->keys.back());
        }
        return keep_->use_at(path_);
    }

    // A member of the top-level object stays if its key is asked or the
    // filter keeps it for its value.
    void judge_top_member() {
        if (keep_ == nullptr || !keep_->keeps_unasked || open_.size() != 1 ||
            open_.front()->kind != JsonNode::Kind::Object) {
            return;
        }
        JsonNode& object = *open_.front();
        const std::string& key = object.keys.back();
        if (keep_->asks(key) || keep_->keeps_unasked(key, object.items.back())) return;
        object.keys.pop_back();
        object.items.pop_back();
    }

    JsonNode* add_node(JsonNode node) {
        if (open_.empty()) {
            root = std::move(node);
            return &*root;
        }
        JsonNode& parent = *open_.back();
        if (parent.kind == JsonNode::Kind::Object) parent.keys.push_back(std::move(pending_key_));
        parent.items.push_back(std::move(node));
        return &parent.items.back();
    }
};

// Follows the parser's events for the values at a few member paths,
// refusing nesting where the tree builder does, so it accepts exactly the
// texts parse_json_document accepts. A value found for a path forgets what
// was found below it: a later member of the same name replaces the earlier
// one and all it held, as member() answers.
class MemberKindsFinder : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit MemberKindsFinder(std::span<const JsonMemberPath> paths) : kinds(paths.size()), paths_(paths) {
        for (const JsonMemberPath path : paths) longest_ = std::max(longest_, path.size());
        keys_.resize(longest_);
        in_object_.resize(longest_);
    }

    JsonMemberKinds kinds;

    bool null() override { return value(JsonNode::Kind::Null); }
    bool boolean(bool) override { return value(JsonNode::Kind::Boolean); }
    bool number_integer(number_integer_t value_read) override {
        return value(value_read == 0 ? JsonNode::Kind::Unsigned : JsonNode::Kind::Negative);
    }
    bool number_unsigned(number_unsigned_t) override { return value(JsonNode::Kind::Unsigned); }
    bool number_float(number_float_t, const string_t&) override { return value(JsonNode::Kind::Float); }
    bool string(string_t&) override { return value(JsonNode::Kind::String); }
    bool binary(binary_t&) override { return false; }
    bool key(string_t& name) override {
        if (depth_ <= longest_) keys_[depth_ - 1] = std::move(name);
        return true;
    }
    bool start_object(std::size_t) override { return open(JsonNode::Kind::Object); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(JsonNode::Kind::Array); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    std::span<const JsonMemberPath> paths_;
    std::size_t longest_ = 0;
    std::size_t depth_ = 0;
    // For each open container down to the longest path: whether it is an
    // object, and the key of the member being read in it.
    std::vector<std::string> keys_;
    std::vector<bool> in_object_;

    // Whether the value being read stands at the path's first `length` keys.
    bool stands_at(JsonMemberPath path, std::size_t length) const {
        for (std::size_t i = 0; i < length; ++i) {
            if (!in_object_[i] || keys_[i] != path[i]) return false;
        }
        return true;
    }
    bool value(JsonNode::Kind value_kind) {
        stop_if_asked_now_and_then();
        if (depth_ == 0 || depth_ > longest_) return true;
        for (std::size_t i = 0; i < paths_.size(); ++i) {
            const JsonMemberPath path = paths_[i];
            if (path.size() < depth_ || !stands_at(path, depth_)) continue;
            if (path.size() == depth_) {
                kinds[i] = value_kind;
            } else {
                kinds[i].reset();
            }
        }
        return true;
    }
    bool open(JsonNode::Kind container) {
        if (depth_ >= kMaxDepth) return false;
        value(container);
        ++depth_;
        if (depth_ <= longest_) in_object_[depth_ - 1] = container == JsonNode::Kind::Object;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }
};

bool parse_events(std::string_view text, nlohmann::json_sax<nlohmann::json>& handler) {
    return nlohmann::json::sax_parse(text, &handler, nlohmann::json::input_format_t::json,
                                     /*strict=*/true, /*ignore_comments=*/false);
}

}  // namespace

bool JsonNode::written_as_integer() const {
    return is_number() && number_text.find_first_of(".eE") == std::string::npos;
}

const JsonNode* JsonNode::member(std::string_view key) const {
    if (kind != Kind::Object) return nullptr;
    for (std::size_t i = keys.size(); i-- > 0;) {
        stop_if_asked_now_and_then();
        if (keys[i] == key) return &items[i];
    }
    return nullptr;
}

bool read_json_events(std::string_view text, JsonValueEvents& events) {
    ValueEventReader reader(events);
    return parse_events(text, reader);
}

namespace {

std::optional<JsonNode> build_tree(std::string_view text, const JsonMemberFilter* keep) {
    TreeBuilder builder(keep);
    if (!read_json_events(text, builder)) return std::nullopt;
    return std::move(builder.root);
}

}  // namespace

std::optional<JsonNode> parse_json_document(std::string_view text) { return build_tree(text, nullptr); }

std::optional<JsonNode> parse_json_document_keeping(std::string_view text, const JsonMemberFilter& keep) {
    return build_tree(text, &keep);
}

bool is_json_document(std::string_view text) { return member_kinds_at(text, {}).has_value(); }

std::optional<JsonMemberKinds> member_kinds_at(std::string_view text, std::span<const JsonMemberPath> paths) {
    // The common flat record is read by hand many times faster than events
    // come from the full reader.
    if (std::optional<JsonMemberKinds> simple = simple_json_member_kinds(text, paths)) return simple;
    MemberKindsFinder finder(paths);
    if (!parse_events(text, finder)) return std::nullopt;
    return std::move(finder.kinds);
}

}  // namespace zantibrel
