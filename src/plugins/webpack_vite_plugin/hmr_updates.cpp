// What a run of HMR update lines updated: the modules its lines name, each once, and the lines a repeat mark ends.
#include "plugins/webpack_vite_plugin/hmr_updates.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel::webpack_vite {

namespace {

constexpr std::string_view kUpdate = "hmr update";

// The logger's mark of a line printed again: "(x2)".
bool is_repeat_mark(std::string_view word) {
    return word.size() > 3 && word.starts_with("(x") && word.ends_with(')') &&
           is_ascii_digits(word.substr(2, word.size() - 3));
}

}  // namespace

void HmrUpdates::add(std::string_view line) {
    ++lines_;
    const std::size_t at = line.find(kUpdate);
    std::string_view names =
        trim_unicode_space(line.substr(at == std::string_view::npos ? line.size() : at + kUpdate.size()));
    const std::string_view last = last_unicode_word(names);
    if (is_repeat_mark(last)) {
        repeats_.push_back(last);
        names = trim_end_unicode_space(names.substr(0, names.size() - last.size()));
    }
    while (!names.empty()) {
        const std::size_t comma = std::min(names.find(','), names.size());
        if (const std::string_view name = trim_unicode_space(names.substr(0, comma)); !name.empty())
            modules_.insert(name);
        names.remove_prefix(std::min(comma + 1, names.size()));
    }
}

std::string HmrUpdates::summary() const {
    std::string out = fmt::format("[HMR] {} modules updated", modules_.size());
    if (repeats_.empty()) return out;
    out += fmt::format("; {} line{} repeated (", repeats_.size(), repeats_.size() == 1 ? "" : "s");
    for (std::size_t k = 0; k < repeats_.size(); ++k)
        out += fmt::format("{}{}", k == 0 ? "" : ", ", repeats_[k].substr(1, repeats_[k].size() - 2));
    return out + ")";
}

}  // namespace zantibrel::webpack_vite
