// The engine log compaction: asset loading runs counted, GUIDs made placeholders, hex addresses masked.
#include "base/utils/text_search.hpp"
#include "plugins/unity_unreal_plugin/unity_unreal_plugin.hpp"

#include <array>
#include <vector>

#include "core/path_compressor/path_compressor.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/regex.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"

namespace zantibrel {

namespace {

// Shortens engine logs in one forward pass over their lines: a long enough run of asset loading
// lines becomes one count, and each other line has its GUIDs and then its paths replaced.
// Detection decides from fixed phrases, and compression hands the result to the length guard.
// Normalizing shares the GUID scan but puts in a fixed marker, so it needs no context.
constexpr std::size_t kAssetFoldMin = 6;
constexpr std::size_t kGuidDigits = 32;

bool is_asset_loading_line(std::string_view line) {
    // Case counts here: "Unloading a.uasset" holds no "Loading " and so does not extend a run.
    return contains(line, "Loading Object") || (contains(line, "Loading ") && contains(line, ".uasset"));
}

// Matched without its word boundaries, which find_whole_word tests in their
// Unicode sense.
const Regex& engine_guid_regex() {
    static const Regex regex("[A-F0-9]{32}");
    return regex;
}

const Regex& hex_address_regex() {
    // At least 8 digits are needed, so a short value such as 0x1F stays as written.
    static const Regex regex("0x[0-9a-fA-F]{8,16}");
    return regex;
}

}  // namespace

std::string replace_engine_guids(std::string_view text,
                                 const std::function<std::string(std::string_view)>& replacement) {
    std::string out;
    std::size_t copied = 0;
    if (text.size() >= kGuidDigits) {
        // `copied` is the end of the last match: the text between matches is copied unchanged, and
        // each search resumes there over the whole text. A match is 32 digits long, so the loop
        // moves on each time.
        for (auto match = engine_guid_regex().find_whole_word(text); match;
             match = engine_guid_regex().find_whole_word(text, copied)) {
            out.append(text.substr(copied, match->begin_in(text) - copied));
            out += replacement(match->whole());
            copied = match->end_in(text);
        }
    }
    out.append(text.substr(copied));
    return out;
}

std::string compact_engine_log(std::string_view text, const PluginContext& context) {
    const std::vector<std::string_view> lines = split_lines_crlf_or_lf(text);
    const auto intern_guid = [&](std::string_view guid) { return context.intern_macro(guid); };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < lines.size();) {
        std::size_t run = 0;
        while (i + run < lines.size() && is_asset_loading_line(lines[i + run])) ++run;
        // A run of 7 becomes "[ENGINE_ASSETS: 7 objects loaded]". In a run of 5 only the first
        // line is written here, and the next turn counts the remaining 4 afresh.
        if (run >= kAssetFoldMin) {
            out += "[ENGINE_ASSETS: " + std::to_string(run) + " objects loaded]\n";
            i += run;
            continue;
        }
        // GUIDs go first, so the path step meets their placeholders instead of the digits.
        const std::string line = replace_engine_guids(lines[i], intern_guid);
        out.append(compress_paths_in_text(line, context).text()).append("\n");
        ++i;
    }
    return out;
}

Detection UnityUnrealDescription::detect(const SliceInput& slice) {
    static constexpr std::array<std::string_view, 7> kPhrases = {
        "LogUObject", "LogHAL", "LogLinker", "FAndroidApp", "Unloading ", "Building AssetBundle", "Shader compilation"};
    const std::string_view text = slice.text();
    if (contains_any(text, kPhrases)) {
        return {true, 0.9f};
    }
    // "Loading" is an ordinary word, so it counts only beside an asset extension, and with less
    // confidence than the phrases.
    if (contains(text, "Loading") &&
        (contains(text, ".uasset") || contains(text, ".prefab") || contains(text, ".mat"))) {
        return {true, 0.8f};
    }
    return {false, 0.9f};
}

DetectLiterals UnityUnrealDescription::detect_literals() {
    // Keep this in step with `detect`: its phrases, plus "Loading", which its second test cannot
    // pass without.
    return {{"LogUObject", "LogHAL", "LogLinker", "FAndroidApp", "Unloading ", "Building AssetBundle",
             "Shader compilation", "Loading"},
            {}};
}

std::optional<PluginOutput> UnityUnrealDescription::compress(const SliceInput& slice, const PluginContext& context) {
    const std::string_view text = slice.text();
    // Every line gains a line feed, so a slice without one at its end could
    // come out longer: the slice is kept then, as in the rest of the family.
    return shorter_text_output(NAME, text, compact_engine_log(text, context));
}

std::string UnityUnrealDescription::normalize(std::string_view text) {
    // Every GUID gets the same marker, so lines that differ only in their GUIDs come out equal.
    const std::string guids = replace_engine_guids(text, [](std::string_view) { return std::string("[GUID]"); });
    return hex_address_regex().replace_all(guids, "0x[ADDR]");
}

}  // namespace zantibrel
