// ansi_cleaner's escape removal and carriage-return overwrites, and the plugin's description functions.

#include "plugins/ansi_cleaner_plugin/ansi_cleaner_plugin.hpp"

#include <string>

#include "base/utils/ansi.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/rewritten_line.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/keep_shorter_text.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"

namespace zantibrel {

namespace {

// Exactly the dispatcher's threshold, which admits only confidences above it.
constexpr float kConfidence = 0.1f;

// Every kept line ends with a line feed; a line rewritten in place keeps the
// last state that shows text, and is dropped when none does.
std::string resolve_lines(std::string_view cleaned) {
    std::string out;
    out.reserve(cleaned.size() + 1);
    for_each_line_piece(cleaned, [&](const LinePiece& piece) {
        // A last piece without a line feed keeps its final carriage return, so
        // it reads as an overwritten line.
        const std::string_view line = piece.has_lf ? piece.content : piece.raw;
        if (line.find('\r') == std::string_view::npos) {
            out.append(line);
        } else {
            const std::string_view last_state = trim_unicode_space(last_shown_state(line));
            if (last_state.empty()) return;
            out.append(last_state);
        }
        out.push_back('\n');
    });
    return out;
}

std::string stripped_message(std::size_t stripped_bytes) {
    return "[stripped: " + std::to_string(stripped_bytes) + " ANSI bytes]\n";
}

}  // namespace

std::string clean_ansi_text(std::string_view text) {
    std::string out = resolve_lines(strip_ansi_codes(text));
    if (!is_blank(text) && is_blank(out)) {
        out = stripped_message(text.size() > out.size() ? text.size() - out.size() : 0);
    }
    return keep_shorter_text(text, std::move(out));
}

std::string_view AnsiCleanerDescription::name() const { return config ? std::string_view(config->name) : NAME; }

std::uint8_t AnsiCleanerDescription::priority() const { return config ? config->priority : PRIORITY; }

// The escape sequences are this plugin's work, so it alone reads a slice as
// written rather than as a terminal shows it.
Detection AnsiCleanerDescription::detect(const SliceInput& slice) {
    return {has_escape_sequence(slice.written_text()), kConfidence};
}

std::optional<PluginOutput> AnsiCleanerDescription::compress(const SliceInput& slice,
                                                             const PluginContext& /*context*/) const {
    return text_output(name(), clean_ansi_text(slice.written_text()));
}

std::string AnsiCleanerDescription::normalize(std::string_view text) { return strip_ansi_codes(text); }

}  // namespace zantibrel
