#include "core/rehydration_pipeline/restore_memo.hpp"

#include <algorithm>
#include <vector>

namespace zantibrel {

namespace {

struct Memo {
    int open_scopes = 0;
    std::string_view text;
    std::vector<const void*> unchanged;
};

thread_local Memo memo;

// The same bytes at the same place: a view of the current text as a whole.
bool is_current_text(std::string_view text) {
    return memo.open_scopes > 0 && text.data() == memo.text.data() && text.size() == memo.text.size();
}

}  // namespace

RestoreMemoScope::RestoreMemoScope() { ++memo.open_scopes; }

RestoreMemoScope::~RestoreMemoScope() {
    if (--memo.open_scopes > 0) return;
    memo.text = {};
    memo.unchanged.clear();
}

void restore_text_replaced(std::string_view text) {
    memo.text = text;
    memo.unchanged.clear();
}

bool answered_unchanged(std::string_view text, const void* step) {
    return is_current_text(text) && std::find(memo.unchanged.begin(), memo.unchanged.end(), step) != memo.unchanged.end();
}

void remember_unchanged(std::string_view text, const void* step) {
    if (is_current_text(text)) memo.unchanged.push_back(step);
}

}  // namespace zantibrel
