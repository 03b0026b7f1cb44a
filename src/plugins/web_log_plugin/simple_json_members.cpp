// The members of a one-line JSON object of the simple shape, read without building a tree.
#include "plugins/web_log_plugin/simple_json_members.hpp"

#include <charconv>
#include <cstdint>

#include "base/json/simple_json_object.hpp"
#include "plugins/web_log_plugin/parser_json.hpp"

namespace zantibrel::web_log {

std::optional<SimpleJsonMembers> SimpleJsonMembers::read(std::string_view line) {
    SimpleJsonMembers members;
    bool overflow = false;
    const bool simple =
        for_each_simple_json_member(line, [&](std::string_view key, JsonNode::Kind kind, std::string_view value) {
            if (members.count_ == kCapacity) {
                overflow = true;
                return;
            }
            members.members_[members.count_++] = Member{key, kind, value};
        });
    if (!simple || overflow) return std::nullopt;
    return members;
}

const SimpleJsonMembers::Member* SimpleJsonMembers::find(std::string_view key) const {
    // A later repeat of a key wins, as in the tree.
    for (std::size_t i = count_; i-- > 0;) {
        if (members_[i].key == key) return &members_[i];
    }
    return nullptr;
}

std::optional<std::string_view> SimpleJsonMembers::string_at(std::string_view key) const {
    const Member* member = find(key);
    if (member == nullptr || member->kind != JsonNode::Kind::String) return std::nullopt;
    return member->value;
}

std::optional<std::string> SimpleJsonMembers::status_at(std::string_view key) const {
    const Member* member = find(key);
    if (member == nullptr) return std::nullopt;
    std::uint64_t unsigned_value = 0;
    if (member->kind == JsonNode::Kind::Unsigned) {
        // At most 18 digits, "-0" among them: the value the tree holds.
        const std::string_view digits = member->value.substr(member->value.starts_with('-') ? 1 : 0);
        std::from_chars(digits.data(), digits.data() + digits.size(), unsigned_value);
    }
    return status_text(member->kind, member->value, unsigned_value);
}

}  // namespace zantibrel::web_log
