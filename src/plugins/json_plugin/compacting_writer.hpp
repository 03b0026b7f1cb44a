// json's compacting writer: a document written compacted as it is read, without its tree.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "base/json/json_document.hpp"
#include "core/plugin_interface/plugin_context.hpp"
#include "plugins/json_plugin/key_begins.hpp"
#include "plugins/json_plugin/types.hpp"

namespace zantibrel {

// Writes the values read compactly into a text, compacting each as it comes
// (long strings tokenized as paths, keys interned as macros), in the order a
// walk of the document's tree would. An object's members keep their order;
// a member whose key comes out equal to an earlier member's gives its value
// to that member's place, as a reader of the document takes the later value.
// Only the written text and a word per member of the open objects are
// held: a large document's tree takes many times its text.
class CompactingWriter final : public JsonValueEvents {
public:
    CompactingWriter(std::string& out, const JsonSettings& settings, const PluginContext& context)
        : out_(out), settings_(settings), context_(context) {}

    void scalar(JsonNode&& value) override;
    void key(std::string&& key) override;
    void open(JsonNode::Kind container) override;
    void close() override;

private:
    // An array or object open at the end of the text written; an object's
    // members are those from `first_member` on in key_begins_.
    struct OpenValue {
        JsonNode::Kind kind = JsonNode::Kind::Array;
        std::size_t text_begin = 0;  // just past the opening bracket
        std::size_t first_member = 0;
        std::size_t count = 0;
    };
    // The members of the object closing, found by their places in it.
    class ClosingMembers;

    void begin_value();
    void keep_last_values(const OpenValue& object);
    template <class Slot>
    void keep_last_values_with(const ClosingMembers& members, std::span<Slot> slots);

    std::string& out_;
    const JsonSettings& settings_;
    const PluginContext& context_;
    std::vector<OpenValue> open_;
    // Where the key of each member of the open objects begins in the text
    // written, inner objects' after outer ones'.
    KeyBegins key_begins_;
};

}  // namespace zantibrel
