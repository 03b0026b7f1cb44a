// `MemoByText`: what a function gives for a text, worked out once per distinct text.
#pragma once

#include <functional>
#include <string_view>
#include <unordered_map>

#include "base/utils/transparent_string_hash.hpp"

namespace zantibrel::web_log {

// What a function of a text gives, worked out once for each distinct text:
// a slice's records name a few routes, paths and agents again and again.
// The keys are views, so the texts outlive the memo.
template <class Value>
class MemoByText {
public:
    template <class Compute>
    const Value& of(std::string_view text, Compute&& compute) {
        auto found = known_.find(text);
        if (found == known_.end()) found = known_.emplace(text, std::invoke(compute, text)).first;
        return found->second;
    }

private:
    std::unordered_map<std::string_view, Value, TransparentStringHash, std::equal_to<>> known_;
};

}  // namespace zantibrel::web_log
