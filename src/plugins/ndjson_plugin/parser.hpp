// go test JSON events: reading a stream's lines into events, and telling whether a text is such a stream.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "plugins/ndjson_plugin/types.hpp"

namespace zantibrel {

// The readable events of a go test stream, in line order: the first JSON
// object of each line read as an event; lines without one, or whose event
// lacks "Action", repeats a key or has a value of the wrong type, skipped.
std::vector<GoTestEvent> parse_go_test_events(std::string_view text);

// A go test stream's events, and the lines of other tools before its first
// event and after it (as written, blank lines left out). The runner's
// command written bare before the events is the stream's own, a shell's
// command line never; go's plain verdict on a package it could not run
// ("FAIL\tpkg [build failed]") stands for that package's events; the next
// command's line ends the stream.
struct GoTestStream {
    std::vector<GoTestEvent> events;
    // The lines of the events and of the command: those the report stands for.
    std::size_t lines_read = 0;
    std::vector<std::string_view> lines_before;
    std::vector<std::string_view> lines_after;
};
GoTestStream read_go_test_stream(std::string_view text);

// One event from one JSON object text, or none when unreadable.
std::optional<GoTestEvent> read_go_test_event(std::string_view object_text);

// Whether the text holds a go test action ("Action":"run" and the like).
bool is_go_test_json(std::string_view text);

}  // namespace zantibrel
