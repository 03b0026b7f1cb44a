// Reading the target and source of a compiler, linker or archiver command line.

#include "core/log_reorderer/build_target_key.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "base/utils/aho_corasick.hpp"
#include "base/utils/ascii.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

// Searched in the lower-cased line, also inside words; the blanks belong to
// the words.
constexpr std::array<std::string_view, 20> kBuildToolWords = {
    "gcc",   "g++", "clang", "cc",    "c++",  "cl.exe", "link.exe", "lib.exe",  "ld ",    "ar ",
    "javac", "d8",  "r8",    "aapt2", "jar ", "rustc",  "cargo ",   "go build", "go run", "swiftc",
};

constexpr std::array<std::string_view, 13> kSourceEndings = {
    ".c", ".cc", ".cpp", ".cxx", ".m", ".mm", ".java", ".kt", ".o", ".obj", ".swift", ".rs", ".go",
};

bool names_build_tool(std::string_view line) {
    static const AhoCorasick words(kBuildToolWords);
    return words.contains_any(ascii_lower(line));
}

bool is_source_file(std::string_view word) {
    const std::string lower = ascii_lower(word);
    return std::any_of(kSourceEndings.begin(), kSourceEndings.end(),
                       [&](std::string_view ending) { return lower.ends_with(ending); });
}

// The target an archiver names after its mode word ("ar rcs lib.a",
// "jar cvf app.jar").
bool is_archive_mode_word(std::string_view first, std::string_view word) {
    const bool ar_tool = first == "ar" || first.ends_with("ar.exe");
    if (ar_tool && (word.starts_with("cr") || word.starts_with("rc"))) return true;
    const bool jar_tool = first == "jar" || first.ends_with("jar.exe");
    return jar_tool && (word.starts_with("cf") || (word.size() > 2 && word.starts_with("cvf")));
}

// The target that word i names, if it names one: an output option with its
// value attached or in the next word, or an archiver's mode word.
std::optional<std::string_view> target_named_at(const std::vector<std::string_view>& words, std::size_t i) {
    const std::string_view word = words[i];
    const bool has_next = i + 1 < words.size();
    if ((word == "--output" || word == "-out" || word == "-o") && has_next) return words[i + 1];
    const std::string lower = ascii_lower(word);
    if (lower.size() > 4 && lower.starts_with("/out:")) return word.substr(5);
    if (lower.size() >= 3 && (lower.starts_with("/fo") || lower.starts_with("/fe"))) {
        if (word.size() > 3) return word.substr(3);
        return std::nullopt;
    }
    if (word.starts_with("-o") && word.size() > 2) return word.substr(2);
    if (word.size() >= 2 && has_next && is_archive_mode_word(words.front(), word)) return words[i + 1];
    return std::nullopt;
}

}  // namespace

std::optional<std::string> build_target_key(std::string_view line) {
    if (!names_build_tool(line)) return std::nullopt;
    const std::vector<std::string_view> words = split_unicode_space(line);
    std::string_view target;
    std::optional<std::string_view> source;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (const auto named = target_named_at(words, i)) target = *named;
        if (!source && is_source_file(words[i])) source = words[i];
    }
    const std::string prefix = "build_target:";
    if (!target.empty() && source) return prefix + std::string(target) + "|" + std::string(*source);
    if (!target.empty()) return prefix + std::string(target);
    if (source) return prefix + std::string(*source);
    return std::nullopt;
}

}  // namespace zantibrel
