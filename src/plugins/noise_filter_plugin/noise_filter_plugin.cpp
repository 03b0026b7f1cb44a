// The noise filter: progress lines cut to their last state, hex runs replaced, runs of noise lines collapsed.
#include <algorithm>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/utils/ascii_classes.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/rewritten_line.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/whole_word_run.hpp"
#include "base/yaml/yaml_data.hpp"
#include "plugins/noise_filter_plugin/noise_filter_plugin.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/plugin_support/progress_rewrites.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t kControlScanBytes = 1024;
constexpr std::size_t kMinHexRun = 32;
constexpr std::size_t kMaxTokenizedHexRun = 128;
constexpr std::size_t kLongestKeptNoiseRun = 5;
constexpr float kControlConfidence = 1.0f;
constexpr float kCarriageReturnConfidence = 0.95f;
constexpr float kMinNoiseConfidence = 0.4f;
constexpr float kHexConfidence = 0.6f;

const Regex& hex_run_regex() {
    static const Regex regex("[0-9a-fA-F]{32,}");
    return regex;
}

const Regex& progress_percentage_regex() {
    static const Regex regex(unicode_pattern("\\[\\s*\\d+%\\s*\\]"));
    return regex;
}

// Only bytes below 0x20 can be control bytes: the rest pass one comparison.
bool is_low_control_byte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 && is_control_byte(byte);
}

bool holds_control_byte(std::string_view text) {
    std::size_t at = 0;
#if defined(__SSE2__)
    // Sixteen bytes a step: only the bytes below 0x20 of a block (in text,
    // most often a line feed) are tested one by one.
    constexpr std::size_t kBlock = 16;
    const __m128i space = _mm_set1_epi8(0x20);
    for (; at + kBlock <= text.size(); at += kBlock) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        // A byte is below 0x20 where raising it to 0x20 changes it.
        auto low =
            ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(bytes, space), bytes))) & 0xFFFFu;
        for (; low != 0; low &= low - 1) {
            if (is_low_control_byte(text[at + static_cast<std::size_t>(__builtin_ctz(low))])) return true;
        }
    }
#endif
    return std::any_of(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), is_low_control_byte);
}

// A plain byte scan for 32 hexadecimal digits in a row, so the pattern
// runs only over text that may hold a run.
bool may_hold_hex_run(std::string_view text) { return has_byte_run(text, kMinHexRun, is_ascii_hex_digit); }

// The line with its runs of hexadecimal digits replaced, written into
// `scratch`; a line that cannot hold a run is handed back as it stands.
std::string_view without_hex_runs(std::string_view line, const PluginContext& context, std::string& scratch) {
    if (!may_hold_hex_run(line)) return line;
    scratch.clear();
    std::size_t copied = 0;
    for (std::size_t at = 0; auto match = hex_run_regex().find_whole_word(line, at);) {
        const std::string_view run = match->whole();
        scratch.append(line.substr(copied, match->begin_in(line) - copied));
        scratch += run.size() <= kMaxTokenizedHexRun ? context.tokenize_path(run)
                                                     : "[HEX_DUMP: " + std::to_string(run.size()) + " chars]";
        copied = at = match->end_in(line);
    }
    scratch.append(line.substr(copied));
    return scratch;
}

// The number of lines from `first` on that begin with a status word, as the
// input wrote them.
std::size_t noise_run_length(const std::vector<std::string_view>& lines, std::size_t first) {
    std::size_t end = first + 1;
    while (end < lines.size() && is_noise_line(lines[end])) ++end;
    return end - first;
}

}  // namespace

std::string filter_noise_lines(std::string_view text, const NoiseFilterSettings& settings,
                               const PluginContext& context) {
    const std::vector<std::string_view> lines = split_lines_dropping_final_cr(text);
    std::string out;
    out.reserve(text.size() + 1);
    std::string scratch;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (settings.keep_last_cr_segment && line.find('\r') != std::string_view::npos) {
            const std::string_view shown = last_shown_state(line);
            append_earlier_error_states(out, line, shown);
            line = trim_unicode_space(shown);
            if (line.empty()) continue;
        }
        const std::string_view written = settings.replace_hex_runs ? without_hex_runs(line, context, scratch) : line;
        if (settings.collapse_noise_runs && is_noise_line(written)) {
            const std::size_t run = noise_run_length(lines, i);
            if (run > kLongestKeptNoiseRun) {
                out.append(written)
                    .append(" (and ")
                    .append(std::to_string(run - 1))
                    .append(" similar lines suppressed)\n");
                i += run - 1;
                continue;
            }
        }
        out += written;
        out.push_back('\n');
    }
    return out;
}

Detection NoiseFilterDescription::detect(const SliceInput& slice) {
    const std::string_view text = slice.text();
    if (holds_control_byte(text.substr(0, std::min(text.size(), kControlScanBytes)))) return {true, kControlConfidence};
    if (text.find('\r') != std::string_view::npos) return {true, kCarriageReturnConfidence};
    std::size_t lines = 0;
    std::size_t noise_lines = 0;
    for (const LinePiece& piece : slice.line_pieces()) {
        ++lines;
        if (is_noise_line(piece.content)) ++noise_lines;
    }
    if (noise_lines > 0) {
        const float share = static_cast<float>(noise_lines) / static_cast<float>(lines);
        return {true, std::max(share, kMinNoiseConfidence)};
    }
    if (contains_whole_word_run(text, hex_run_regex, kMinHexRun, std::string_view::npos,
                                [](char c) { return is_ascii_hex_digit(c); })) {
        return {true, kHexConfidence};
    }
    return {};
}

std::optional<PluginOutput> NoiseFilterDescription::compress(const SliceInput& slice,
                                                             const PluginContext& context) const {
    const std::string_view text = slice.text();
    std::string filtered = filter_noise_lines(text, config, context);
    // A YAML document's lines that only look like noise are its data: where
    // the filtered text loads to other data, or the reader cannot tell, the
    // lines stay as written.
    if (!yaml_data_kept(text, filtered)) filtered = std::string(text);
    // Summarised after the lines are read, so that a state of a rewritten
    // line that shows nothing is still seen to show nothing.
    if (!holds_control_byte(text)) return text_output(NAME, std::move(filtered));
    return text_output(NAME, summarise_binary_runs(filtered));
}

std::string NoiseFilterDescription::normalize(std::string_view text) {
    return progress_percentage_regex().replace_all(text, "[...%]");
}

}  // namespace zantibrel
