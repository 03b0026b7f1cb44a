// The members of a one-line JSON object of the simple shape, read without building a tree.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/json_document.hpp"

namespace zantibrel::web_log {

// The members of a one-line object of the simple shape (as
// `for_each_simple_json_member` reads it: flat values, strings without
// escapes), kept as views into the line instead of a tree, for the lookups a
// JSON access record makes. What each lookup answers is what the object's
// tree answers for the same key.
class SimpleJsonMembers {
public:
    // Empty for a line of any other shape, or with more members than are
    // kept here: such a line is read as a tree.
    static std::optional<SimpleJsonMembers> read(std::string_view line);

    bool has(std::string_view key) const { return find(key) != nullptr; }
    // The string of the last member named `key`; none for any other kind.
    std::optional<std::string_view> string_at(std::string_view key) const;
    // A status-like value of the last member named `key`: a string, or an
    // integer in decimal.
    std::optional<std::string> status_at(std::string_view key) const;
    // Calls visit(key, kind, value) for every member in order: a string's
    // text, any other value as written.
    template <class Visit>
    void for_each_member(Visit visit) const {
        for (std::size_t i = 0; i < count_; ++i) visit(members_[i].key, members_[i].kind, members_[i].value);
    }

private:
    struct Member {
        std::string_view key;
        JsonNode::Kind kind;
        std::string_view value;  // a string's text, any other value as written
    };
    static constexpr std::size_t kCapacity = 24;

    const Member* find(std::string_view key) const;

    std::array<Member, kCapacity> members_;
    std::size_t count_ = 0;
};

}  // namespace zantibrel::web_log
