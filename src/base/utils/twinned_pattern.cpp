// Compiling a pattern's ASCII twin first and its full Unicode form only when a text needs it.

#include "base/utils/twinned_pattern.hpp"

#include <optional>

#include "base/utils/ascii_twin_pattern.hpp"
#include "base/utils/class_free_text.hpp"
#include "base/utils/fatal_error.hpp"
#include "base/utils/group_names.hpp"

namespace zantibrel {

namespace {

// One mebibyte, 1,048,576 bytes, for each pattern and shared by the threads that match with it.
constexpr std::int64_t kTwinBudgetBytes = std::int64_t{1} << 20;

// Null means the caller must use the full pattern: a twin that cannot be made or does not compile
// is no error here.
std::unique_ptr<PerThreadPattern> compiled_twin(std::string_view pattern, const re2::RE2::Options& options) {
    const std::optional<std::string> twin = ascii_twin_pattern(pattern, !options.case_sensitive());
    if (!twin) return nullptr;
    auto compiled = std::make_unique<PerThreadPattern>(*twin, options);
    if (!compiled->compiled().ok()) return nullptr;
    return compiled;
}

}  // namespace

TwinnedPattern::TwinnedPattern(std::string_view pattern, const re2::RE2::Options& options, Origin origin)
    : pattern_(pattern),
      compiled_pattern_(pattern),
      options_(options),
      origin_(origin),
      twin_budget_(kTwinBudgetBytes) {
    // A pattern from configuration keeps its names, so that the library
    // still judges them.
    if (origin_ != Origin::fixed) return;
    // Only the compiled form loses its names; pattern_ stays as written, for error messages.
    if (std::optional<UnnamedGroups> unnamed = without_group_names(pattern)) {
        compiled_pattern_ = std::move(unnamed->pattern);
        group_names_ = std::move(unnamed->names);
    }
}

int TwinnedPattern::group_index(std::string_view name) const {
    // With names set aside the answer needs no compilation; otherwise the library is asked, which
    // compiles on first use.
    if (group_names_.empty()) {
        const auto& names = compiled().NamedCapturingGroups();
        const auto it = names.find(std::string(name));
        return it == names.end() ? -1 : it->second;
    }
    for (const auto& [known, index] : group_names_) {
        if (known == name) return index;
    }
    return -1;
}

// full() has a once_flag of its own, so calling it inside this call_once cannot deadlock. If it
// throws, neither flag is set and the next call tries again.
void TwinnedPattern::prepare() const {
    std::call_once(prepared_once_, [this] {
        if (origin_ == Origin::fixed) twin_ = compiled_twin(compiled_pattern_, options_);
        if (!twin_) full();
    });
}

const PerThreadPattern& TwinnedPattern::full() const {
    std::call_once(full_once_, [this] {
        auto owner = std::make_unique<PerThreadPattern>(compiled_pattern_, options_);
        if (origin_ == Origin::fixed && !owner->compiled().ok()) {
            throw FatalError("fixed pattern failed to compile: " + pattern_ + ": " + owner->compiled().error());
        }
        full_owner_ = std::move(owner);
        // Stored after the owner is set: a thread that loads the pointer with acquire sees a
        // finished pattern.
        full_.store(full_owner_.get(), std::memory_order_release);
    });
    return *full_owner_;
}

const re2::RE2& TwinnedPattern::compiled() const {
    prepare();
    return twin_ ? twin_->compiled() : full().compiled();
}

// The size is charged even when the answer is no. Two texts of 600,000 bytes: the first leaves
// 448,576, the second finds too little and goes to the full pattern without being scanned. The
// count may fall below zero, hence the signed type.
bool TwinnedPattern::twin_may_read(std::string_view text) const {
    const auto size = static_cast<std::int64_t>(text.size());
    return twin_budget_.fetch_sub(size, std::memory_order_relaxed) >= size && is_class_free_text(text);
}

const re2::RE2& TwinnedPattern::for_text(std::string_view text) const {
    // Once the full pattern exists, neither the twin nor its budget is consulted again.
    if (const PerThreadPattern* full_pattern = full_.load(std::memory_order_acquire)) {
        return full_pattern->for_this_thread();
    }
    prepare();
    if (twin_ && twin_may_read(text)) return twin_->for_this_thread();
    return full().for_this_thread();
}

}  // namespace zantibrel
