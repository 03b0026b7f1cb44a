// db_log's readers: error levels, query labels and SQL statements.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json/json_document.hpp"

namespace zantibrel {

// The statement of a duration message (after "statement:" or
// "execute <unnamed>:", else the whole message), its white space collapsed
// and cut at 120 bytes.
std::string compact_query_label(std::string_view message);
std::string compact_sql_statement(std::string_view text);
std::string compact_redis_message(std::string_view text);

// A string as its text; any other value as compact JSON, cut at 80 bytes.
std::string compact_json_value(const JsonNode& value);

// A MongoDB structured log line: "MONGO|ctx=…|component|severity|msg|…".
std::optional<std::string> compact_mongo_json_line(std::string_view line);

// Whether compact_mongo_json_line gives a line: a JSON object holding the
// members the server writes in every record ("t" an object with "$date";
// "s", "c", "ctx" and "msg" strings) and no member naming an error that the
// form would leave out.
bool is_mongo_json_line(std::string_view line);

}  // namespace zantibrel
