// A JSON value written back without blanks, as the result writer escapes it.
#include "plugins/plugin_support/compact_json.hpp"

#include "base/utils/thread_stop_check.hpp"
#include "result/result_json_writer.hpp"

namespace zantibrel {

// Nested values append to the same string through recursion, as deep as the value is nested; what
// `out` already holds stays in front.
void append_compact_json(std::string& out, const JsonNode& value) {
    // Writing a large document back is long work of its own.
    stop_if_asked_now_and_then();
    switch (value.kind) {
        case JsonNode::Kind::Null:
            out += "null";
            return;
        case JsonNode::Kind::Boolean:
            out += value.boolean ? "true" : "false";
            return;
        case JsonNode::Kind::Unsigned:
        case JsonNode::Kind::Negative:
        case JsonNode::Kind::Float:
            // Copying the text as read avoids a conversion that could change the digits or the
            // precision, so "1.50" stays "1.50".
            out += value.number_text;
            return;
        case JsonNode::Kind::String:
            append_json_string(out, value.string);
            return;
        case JsonNode::Kind::Array:
            out.push_back('[');
            for (std::size_t i = 0; i < value.items.size(); ++i) {
                // The comma goes before every item but the first, so an empty array comes out as
                // "[]" with no special case.
                if (i > 0) out.push_back(',');
                append_compact_json(out, value.items[i]);
            }
            out.push_back(']');
            return;
        case JsonNode::Kind::Object:
            out.push_back('{');
            // `keys` and `items` run in parallel: keys[i] names items[i], so both must have the
            // same length. A key that occurs twice in them is written twice.
            for (std::size_t i = 0; i < value.items.size(); ++i) {
                if (i > 0) out.push_back(',');
                append_json_string(out, value.keys[i]);
                out.push_back(':');
                append_compact_json(out, value.items[i]);
            }
            out.push_back('}');
            return;
    }
}

}  // namespace zantibrel
