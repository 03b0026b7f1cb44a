// The key paths a record reader reads, asked as a JsonMemberFilter asks members.
#pragma once

#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/json/json_document.hpp"

namespace zantibrel {

// A reader uses a member whole at or below a path it reads, as its way
// where a read path runs through it or where it only asks whether it is
// there, and no other.
class JsonReadPaths {
public:
    JsonReadPaths(const std::vector<std::vector<std::string_view>>& read_paths,
                  std::span<const std::string_view> present_keys);

    // Whether a member of the top-level object is used.
    bool asks(std::string_view top_key) const { return by_top_key_.contains(top_key); }
    // How a member at this key path, from the top down, is used.
    JsonMemberUse use_at(std::span<const std::string_view> key_path) const;

private:
    // What is read under one top-level key: the member whole, or the read
    // paths of more than one key through it (none where only its presence
    // is asked).
    struct ReadUnder {
        bool whole = false;
        std::vector<std::vector<std::string_view>> deep_paths;
    };
    std::unordered_map<std::string_view, ReadUnder> by_top_key_;
};

// The keys of a "/"-separated path, in order.
std::vector<std::string_view> keys_of_path(std::string_view path);

}  // namespace zantibrel
