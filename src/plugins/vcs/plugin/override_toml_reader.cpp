// Version-control overrides read from TOML, faults told in one line.
#include "plugins/vcs/plugin/override_toml_reader.hpp"

#include <optional>
#include <vector>

#include <toml++/toml.h>

#include "base/utils/utf8.hpp"
#include "plugins/plugin_support/toml_reading.hpp"

namespace zantibrel {
namespace {

// A problem and the place it was found.
struct TomlFault {
    std::string problem;
    // Line and column count from 1, as toml++ gives them.
    toml::source_position where;
};

using Fault = std::optional<TomlFault>;

// The position is where the offending value starts, not its key.
Fault invalid_type(const toml::node& node, std::string_view expected) {
    return TomlFault{toml_invalid_type(node, expected), node.source().begin};
}

Fault read_boolean(const toml::node& node, bool& out) {
    const auto* value = node.as_boolean();
    if (value == nullptr) return invalid_type(node, "a boolean");
    out = value->get();
    return std::nullopt;
}

Fault read_unsigned64(const toml::node& node, std::uint64_t& out) {
    const auto* value = node.as_integer();
    if (value == nullptr) return invalid_type(node, "u64");
    // TOML integers are signed 64-bit, so the sign is the one thing to check before the cast: -1
    // is refused, and every value from 0 up fits.
    if (value->get() < 0) {
        return TomlFault{"invalid value: " + describe_toml_value(node) + ", expected u64", node.source().begin};
    }
    out = static_cast<std::uint64_t>(value->get());
    return std::nullopt;
}

Fault read_words(const toml::node& node, std::vector<std::string>& out) {
    const auto* array = node.as_array();
    if (array == nullptr) return invalid_type(node, "a sequence");
    for (const toml::node& element : *array) {
        const auto* word = element.as_string();
        // The fault points at the element itself, so in a long list the message names the line of
        // the wrong entry.
        if (word == nullptr) return invalid_type(element, "a string");
        out.push_back(word->get());
    }
    return std::nullopt;
}

Fault read_tool_lists(const toml::node& node, VcsToolKeyedLists& out) {
    const auto* table = node.as_table();
    if (table == nullptr) return invalid_type(node, "a map");
    // toml++ keeps a table sorted by key, so the entries are taken in document order to give the
    // lists the file's order.
    for (const auto& [tool, words_node] : toml_entries_in_document_order(*table)) {
        std::vector<std::string> words;
        if (Fault fault = read_words(*words_node, words)) return fault;
        out.insert_or_assign(std::string(tool), std::move(words));
    }
    return std::nullopt;
}

Fault read_field(const toml::node& node, VcsOverrideConfig& config, VcsOverrideField field) {
    // `emplace` makes the optional present before the value is read, so a fault leaves it holding
    // false; the entry function then returns the fault and drops the whole record. TOML has no
    // null, so a switch is absent only when its key is left out.
    if (auto* flag = optional_switch_field(config, field)) return read_boolean(node, flag->emplace());
    if (auto* flag = replace_flag_field(config, field)) return read_boolean(node, *flag);
    if (auto* lists = tool_lists_field(config, field)) return read_tool_lists(node, *lists);
    return read_unsigned64(node, config.max_blank_lines.emplace());
}

Fault read_config(const toml::table& root, VcsOverrideConfig& config) {
    // Going in document order means that the fault reported is the first one in the file.
    for (const auto& [key, value] : toml_entries_in_document_order(root)) {
        const auto field = match_vcs_override_config_field(key);
        // An unknown key is passed over before its value is looked at, so a value of any type may
        // stand there.
        if (!field) continue;
        if (Fault fault = read_field(*value, config, *field)) return fault;
    }
    return std::nullopt;
}

// The line a fault stands on, made fit for a one-line message: control
// characters shown as U+FFFD and a long line cut at a character boundary.
std::string shown_line(std::string_view text, std::size_t line_number) {
    constexpr std::size_t kMaxShown = 120;
    std::size_t start = 0;
    for (std::size_t line = 1; line < line_number && start != std::string_view::npos; ++line) {
        start = text.find('\n', start);
        if (start != std::string_view::npos) ++start;
    }
    if (start == std::string_view::npos || start > text.size()) return {};
    // On a last line without a line feed, `find` gives npos and the length is far too large, which
    // `substr` cuts to the end of the text.
    std::string_view line = text.substr(start, text.find('\n', start) - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::string_view kept = truncate_utf8(line, kMaxShown);
    std::string shown;
    for (const char c : kept) {
        // Where char is signed, the bytes of a non-ASCII character would be negative and pass for
        // control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\t') {
            shown += ' ';
        } else if (byte < 0x20 || byte == 0x7F) {
            shown += "\xEF\xBF\xBD";
        } else {
            shown += c;
        }
    }
    // Compared with the line after its carriage return was removed, so a CRLF ending alone does
    // not count as a cut.
    if (kept.size() < line.size()) shown += "\xE2\x80\xA6";
    return shown;
}

std::string describe_fault(std::string_view text, const TomlFault& fault) {
    return "TOML parse error at line " + std::to_string(fault.where.line) + ", column " +
           std::to_string(fault.where.column) + ": " + fault.problem +
           "; the line reads: " + shown_line(text, fault.where.line);
}

}  // namespace

Result<VcsOverrideConfig, std::string> read_vcs_override_toml(std::string_view text) {
    toml::table root;
    // toml++ reports a syntax error by throwing; it is caught here and given the same wording as a
    // fault of type or range.
    try {
        root = toml::parse(text);
    } catch (const toml::parse_error& error) {
        return fail(describe_fault(text, TomlFault{std::string(error.description()), error.source().begin}));
    }
    VcsOverrideConfig config;
    // A fault carries only its position, so the text is passed along again to quote the line.
    if (Fault fault = read_config(root, config)) return fail(describe_fault(text, *fault));
    return config;
}

}  // namespace zantibrel
