// go test JSON events: each line's first object read as an event, and the test whether a text is such a stream.
#include "plugins/ndjson_plugin/parser.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "base/json/json_document.hpp"
#include "base/json/simple_json_object.hpp"
#include "base/utils/byte_search.hpp"
#include "base/utils/command_prompt.hpp"
#include "core/json_extractor/json_extractor.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/command_word.hpp"

namespace zantibrel {

namespace {

constexpr std::array<std::string_view, 8> kEventKeys = {"Time",   "Action",  "Package",    "Test",
                                                        "Output", "Elapsed", "ImportPath", "FailedBuild"};
constexpr std::size_t kActionKey = 1;
constexpr std::size_t kElapsedKey = 5;

std::optional<std::string>* text_field(GoTestEvent& event, std::size_t key) {
    switch (key) {
        case 0:
            return &event.time;
        case 2:
            return &event.package;
        case 3:
            return &event.test;
        case 6:
            return &event.import_path;
        case 7:
            return &event.failed_build;
        default:
            return &event.output;
    }
}

std::optional<double> read_number(const JsonNode& value) {
    double number = 0.0;
    const std::string& text = value.number_text;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

// Reads one known member into the event; false when its value has the wrong type.
bool read_member(GoTestEvent& event, std::size_t key, const JsonNode& value, bool& has_action) {
    if (key == kElapsedKey) {
        if (value.kind == JsonNode::Kind::Null) return true;
        if (!value.is_number()) return false;
        event.elapsed = read_number(value);
        return event.elapsed.has_value();
    }
    if (key == kActionKey) {
        if (value.kind != JsonNode::Kind::String) return false;
        event.action = value.string;
        has_action = true;
        return true;
    }
    if (value.kind == JsonNode::Kind::Null) return true;
    if (value.kind != JsonNode::Kind::String) return false;
    *text_field(event, key) = value.string;
    return true;
}

}  // namespace

std::optional<GoTestEvent> read_go_test_event(std::string_view object_text) {
    const std::optional<JsonNode> root = parse_json_line(object_text);
    if (!root || root->kind != JsonNode::Kind::Object) return std::nullopt;
    GoTestEvent event;
    std::array<bool, kEventKeys.size()> seen{};
    bool has_action = false;
    for (std::size_t i = 0; i < root->keys.size(); ++i) {
        const auto known = std::find(kEventKeys.begin(), kEventKeys.end(), root->keys[i]);
        if (known == kEventKeys.end()) continue;
        const auto key = static_cast<std::size_t>(known - kEventKeys.begin());
        if (seen[key]) return std::nullopt;
        seen[key] = true;
        if (!read_member(event, key, root->items[i], has_action)) return std::nullopt;
    }
    if (!has_action) return std::nullopt;
    return event;
}

namespace {

std::optional<GoTestEvent> event_of_line(std::string_view trimmed_line) {
    const auto object = find_json_object_span(trimmed_line);
    if (!object) return std::nullopt;
    return read_go_test_event(object->text);
}

// The command that wrote the stream ("go test -json ./..."), which the
// report's own first line stands for.
bool is_go_test_command(std::string_view trimmed_line) {
    const std::string_view command = command_word(trimmed_line);
    if (command != "go") return false;
    const std::string_view rest = trim_start_unicode_space(
        trimmed_line.substr(static_cast<std::size_t>(command.data() - trimmed_line.data()) + command.size()));
    return first_word(rest) == "test";
}

// go's verdict on a package it could not run, which it prints as a plain
// line among the events ("FAIL\texample.com/m/d [build failed]"): the
// package, a blank and the reason in brackets. Such a package has no event
// of its own: its failure is this line.
std::optional<std::string_view> package_failed_unrun(std::string_view trimmed_line) {
    constexpr std::string_view kFailed = "FAIL\t";
    if (!trimmed_line.starts_with(kFailed) || !trimmed_line.ends_with(']')) return std::nullopt;
    const std::string_view rest = trimmed_line.substr(kFailed.size());
    const std::size_t blank = rest.find(' ');
    if (blank == 0 || blank == std::string_view::npos || !rest.substr(blank + 1).starts_with('[')) return std::nullopt;
    return rest.substr(0, blank);
}

// The events of go's plain verdict on a package it could not run: what it
// printed, and its failure.
void add_failure_of_unrun_package(std::vector<GoTestEvent>& events, std::string_view package,
                                  std::string_view verdict) {
    events.push_back({.action = "output", .package = std::string(package), .output = std::string(verdict)});
    events.push_back({.action = "fail", .package = std::string(package)});
}

}  // namespace

GoTestStream read_go_test_stream(std::string_view text) {
    GoTestStream stream;
    // The stream ends at the next command's line: that command's output,
    // events too, is another's.
    bool ended = false;
    for_each_line_piece(text, [&](const LinePiece& piece) {
        const std::string_view line = trim_unicode_space(piece.content);
        if (line.empty()) return;
        ended = ended || (!stream.events.empty() && is_command_line(piece.content));
        if (auto event = ended ? std::nullopt : event_of_line(line)) {
            stream.events.push_back(std::move(*event));
        } else if (const auto unrun = ended ? std::nullopt : package_failed_unrun(line)) {
            add_failure_of_unrun_package(stream.events, *unrun, line);
        } else if (!stream.events.empty() || is_command_line(piece.content) || !is_go_test_command(line)) {
            // A command line is the shell's, never one of the events' lines:
            // only the runner's command written bare is the report's own.
            (stream.events.empty() ? stream.lines_before : stream.lines_after).push_back(piece.content);
            return;
        }
        ++stream.lines_read;
    });
    return stream;
}

std::vector<GoTestEvent> parse_go_test_events(std::string_view text) { return read_go_test_stream(text).events; }

bool is_go_test_json(std::string_view text) {
    static const Regex action("\"Action\":\"(run|pass|fail|skip|output)\"");
    // Looked for by its capital: a JSON text holds a quote every few bytes,
    // and a search for the key's first byte stopped at each.
    constexpr std::string_view kActionOpening = "\"Action\":\"";
    constexpr std::size_t kCapital = 1;
    return contains_by_rare_byte(text, kActionOpening, kCapital) && action.is_match(text);
}

}  // namespace zantibrel
