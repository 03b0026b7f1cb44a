// json's compacting writer: a document written compacted as it is read, without its tree.

#include "plugins/json_plugin/compacting_writer.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>

#include "base/utils/thread_stop_check.hpp"
#include "plugins/plugin_support/compact_json.hpp"
#include "result/result_json_writer.hpp"

namespace zantibrel {

namespace {

// An object of at most this many members is searched for repeated keys
// through a table on the stack.
constexpr std::size_t kSmallObject = 16;

// The restore puts values back without JSON escaping, so a text that needs
// escaping must stay in the block as written.
bool may_become_placeholder(std::string_view text) {
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; });
}

std::string compact_string(const std::string& text, const JsonSettings& settings, const PluginContext& context) {
    if (text.size() <= settings.max_string_len || !may_become_placeholder(text)) return text;
    return context.tokenize_path(text);
}

std::string compact_key(const std::string& key, const JsonSettings& settings, const PluginContext& context) {
    if (!settings.intern_keys || !may_become_placeholder(key)) return key;
    return context.intern_macro(key);
}

}  // namespace

void CompactingWriter::begin_value() {
    if (open_.empty() || open_.back().kind != JsonNode::Kind::Array) return;
    if (open_.back().count++ > 0) out_.push_back(',');
}

void CompactingWriter::scalar(JsonNode&& value) {
    begin_value();
    if (value.kind == JsonNode::Kind::String) value.string = compact_string(value.string, settings_, context_);
    append_compact_json(out_, value);
}

// The key is interned before the keys inside its value. Repeated keys are
// looked for as the object closes: only one table of places is then held.
void CompactingWriter::key(std::string&& name) {
    OpenValue& object = open_.back();
    if (object.count++ > 0) out_.push_back(',');
    key_begins_.push_back(out_.size());
    append_json_string(out_, compact_key(name, settings_, context_));
    out_.push_back(':');
}

void CompactingWriter::open(JsonNode::Kind container) {
    begin_value();
    out_.push_back(container == JsonNode::Kind::Object ? '{' : '[');
    OpenValue& value = open_.emplace_back();
    value.kind = container;
    value.text_begin = out_.size();
    value.first_member = key_begins_.size();
}

void CompactingWriter::close() {
    const OpenValue value = open_.back();
    open_.pop_back();
    if (value.kind == JsonNode::Kind::Array) {
        out_.push_back(']');
        return;
    }
    if (value.count > 1) keep_last_values(value);
    key_begins_.resize(value.first_member);
    out_.push_back('}');
}

// Keys are compared as written: writing escapes equal keys alike and unequal
// ones apart. A key ends at its first quote not escaped, its value at the
// comma before the next member, the last one's at the end of the text written.
class CompactingWriter::ClosingMembers {
public:
    ClosingMembers(std::string_view out, const KeyBegins& key_begins, const OpenValue& object)
        : out_(out), key_begins_(key_begins), object_(object) {}

    std::size_t count() const { return object_.count; }
    std::size_t text_begin() const { return object_.text_begin; }
    std::string_view key(std::size_t place) const {
        const std::size_t begin = key_begin(place);
        std::size_t at = begin + 1;
        while (out_[at] != '"') at += out_[at] == '\\' ? 2 : 1;
        return out_.substr(begin, at + 1 - begin);
    }
    // The key and its colon.
    std::string_view key_and_colon(std::size_t place) const {
        return out_.substr(key_begin(place), key(place).size() + 1);
    }
    std::string_view value(std::size_t place) const {
        const std::size_t begin = key_begin(place) + key(place).size() + 1;
        const std::size_t end = place + 1 == object_.count ? out_.size() : key_begin(place + 1) - 1;
        return out_.substr(begin, end - begin);
    }

    // The slot holding the place of `key`, or the free slot where it goes.
    // The hash's high bits pick the first slot, so a table of any size is
    // spread evenly.
    template <class Slot>
    Slot& slot_of(std::string_view key, std::span<Slot> slots) const {
        const std::uint64_t hash = std::hash<std::string_view>{}(key);
        std::size_t slot = static_cast<std::size_t>((static_cast<unsigned __int128>(hash) * slots.size()) >> 64);
        while (slots[slot] != std::numeric_limits<Slot>::max() && this->key(slots[slot]) != key) {
            slot = slot + 1 == slots.size() ? 0 : slot + 1;
        }
        return slots[slot];
    }

private:
    std::size_t key_begin(std::size_t place) const { return key_begins_[object_.first_member + place]; }

    std::string_view out_;
    const KeyBegins& key_begins_;
    const OpenValue& object_;
};

// A table half full, of places in 32 bits where they fit: its size is not
// rounded up, as a table of a power of two slots would take up to twice the
// room when it is the largest thing a document of millions of members holds.
void CompactingWriter::keep_last_values(const OpenValue& object) {
    const ClosingMembers members(out_, key_begins_, object);
    const std::size_t slot_count = 2 * object.count;
    if (object.count <= kSmallObject) {
        std::array<std::uint32_t, 2 * kSmallObject> slots;
        keep_last_values_with(members, std::span<std::uint32_t>(slots).first(slot_count));
    } else if (object.count < std::numeric_limits<std::uint32_t>::max() / 2) {
        std::vector<std::uint32_t> slots(slot_count);
        keep_last_values_with(members, std::span<std::uint32_t>(slots));
    } else {
        std::vector<std::size_t> slots(slot_count);
        keep_last_values_with(members, std::span<std::size_t>(slots));
    }
}

// Notes the last place of each key and which places repeat an earlier key;
// where any does, writes the members again, each key at its first place with
// the value of its last member, the repeating members left out.
template <class Slot>
void CompactingWriter::keep_last_values_with(const ClosingMembers& members, std::span<Slot> slots) {
    std::fill(slots.begin(), slots.end(), std::numeric_limits<Slot>::max());
    std::vector<bool> repeating;
    for (std::size_t place = 0; place < members.count(); ++place) {
        stop_if_asked_now_and_then();
        Slot& slot = members.slot_of(members.key(place), slots);
        if (slot != std::numeric_limits<Slot>::max()) {
            repeating.resize(members.count());
            repeating[place] = true;
        }
        slot = static_cast<Slot>(place);
    }
    if (repeating.empty()) return;
    std::string rewritten;
    rewritten.reserve(out_.size() - members.text_begin());
    for (std::size_t place = 0; place < members.count(); ++place) {
        stop_if_asked_now_and_then();
        if (repeating[place]) continue;
        if (!rewritten.empty()) rewritten.push_back(',');
        rewritten += members.key_and_colon(place);
        rewritten += members.value(members.slot_of(members.key(place), slots));
    }
    out_.resize(members.text_begin());
    out_ += rewritten;
}

}  // namespace zantibrel
