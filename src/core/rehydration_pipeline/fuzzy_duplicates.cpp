#include "core/dictionary_engine/dictionary_expansion.hpp"
#include "core/rehydration_pipeline/fuzzy_patch.hpp"
#include "core/rehydration_pipeline/restore_stages.hpp"
#include "core/utils/line_rules.hpp"
#include "core/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

constexpr std::string_view kFuzzyMarker = "// [FUZZY_DUP]";

struct FuzzyItems {
    std::optional<std::string_view> base;
    std::string_view patch;
};

// The items after the marker: ", "-separated, "base=" and "patch=" read,
// the last of each counting.
FuzzyItems read_items(std::string_view line) {
    std::string_view rest = trim_unicode_space(line.substr(line.find(kFuzzyMarker) + kFuzzyMarker.size()));
    FuzzyItems items;
    for (;;) {
        const std::size_t separator = rest.find(", ");
        const std::string_view item = rest.substr(0, separator);
        if (item.starts_with("base=")) items.base = item.substr(5);
        if (item.starts_with("patch=")) items.patch = item.substr(6);
        if (separator == std::string_view::npos) return items;
        rest.remove_prefix(separator + 2);
    }
}

using LineResult = Result<std::string, RehydrationError>;

// The line as the marker says it should read; a line without a usable base
// stays as it is.
LineResult rebuilt_line(const Dictionary& dict, std::string_view line, std::size_t budget) {
    if (line.find(kFuzzyMarker) == std::string_view::npos) return std::string(line);
    const FuzzyItems items = read_items(line);
    if (!items.base) return std::string(line);
    auto base = expand_tokens_within(dict, *items.base, budget);
    if (!base) return fail(RehydrationError::output_too_large("a near-duplicate line"));
    if (base->empty()) return std::string(line);
    return apply_fuzzy_patch(*base, items.patch);
}

}  // namespace

Result<std::string, RehydrationError> rebuild_fuzzy_duplicates(const Dictionary& dict, std::string text) {
    if (text.find(kFuzzyMarker) == std::string::npos) return text;
    std::string out;
    for (auto cut = next_line_crlf_or_lf(text, 0); cut; cut = next_line_crlf_or_lf(text, cut->next)) {
        const std::string_view line = cut->line;
        const std::size_t budget = kMaxRestoredBytes - out.size();
        LineResult rebuilt = rebuilt_line(dict, line, budget);
        if (!rebuilt) return rebuilt;
        if (rebuilt.value().size() >= budget) return fail(RehydrationError::output_too_large("a near-duplicate line"));
        out += rebuilt.value();
        out += '\n';
    }
    return out;
}

}  // namespace zantibrel
