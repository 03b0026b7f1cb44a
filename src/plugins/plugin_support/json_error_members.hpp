// Whether a JSON record's members name an error: by an error word, an error's details or an error level.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/json/json_document.hpp"
#include "plugins/plugin_support/log_vocabulary.hpp"

namespace zantibrel {

// A string value's text, or any other value as compact JSON writes it: the
// form in which a member's value is judged.
std::string written_json_value(const JsonNode& value);

// Whether one member of a JSON record names an error. `written` is a string
// member's text, or any other value as compact JSON writes it. A member names
// an error when its key or its value holds an error word, when its key is one
// under which loggers write an error's details (err, exc_info, stack, …),
// when it is a level member holding an error level (a level word such as
// "error", "eror" or "crit", or a numeric level of 50 and above), when it
// names the error stream, or when it is a status member (a key ending in the
// word "status" or "code", as servers name a response's status) holding an
// HTTP error status (400 to 599) or a run's "timeout".
bool json_member_names_error(std::string_view key, JsonNode::Kind kind, std::string_view written);

// Whether a JSON text, written without escapes, may hold a member that names
// an error: false only where no member of it does, so a reader can pass over
// such a text without building its tree.
bool may_name_an_error(std::string_view text);

// Whether any member of the JSON record written on `line` may name an error:
// false only where none does, read from the text alone.
bool line_may_name_an_error(std::string_view line);

// Whether a line reports an error: it holds an error word, or it is a JSON
// record one of whose members names an error.
bool json_line_names_an_error(std::string_view line);

// Whether a member of `record` that a compact form does not read names an
// error: such a record stays as written, since its form would lose the error.
// Each read path is a "/"-separated list of keys; a member on the way to a
// read value is itself looked into member by member, and so is an object
// left out.
bool names_an_error_outside(const JsonNode& record, std::span<const std::string_view> read_paths);

// Whether one member of a record names an error when no read path runs into
// it: the member itself, or, for an object, any member of it. A reader may
// let go of a member that it reads nothing from and that names no error.
bool left_out_member_names_error(std::string_view key, const JsonNode& value);

// The members a compact form of a record needs: those whose key it asks and,
// where the line may name an error, those that name one with all they hold;
// where it may not, what an asked member holds and the reader does not use
// is left out too. What is left out is never built, so a large record
// costs its read members alone.
JsonMemberFilter read_or_error_members(std::function<bool(std::string_view key)> asks,
                                       std::function<JsonMemberUse(std::span<const std::string_view> key_path)> use_at,
                                       bool line_may_name_error);

// The same for the record read from `line`, passing over the walk of its
// members where the line's text shows none may name an error.
bool line_names_an_error_outside(std::string_view line, const JsonNode& record,
                                 std::span<const std::string_view> read_paths);

}  // namespace zantibrel
