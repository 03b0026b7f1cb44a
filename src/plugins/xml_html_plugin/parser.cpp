// The first markup event of a text, read by the XML parser: whether the text opens as markup.
#include <expat.h>

#include <memory>

#include "plugins/xml_html_plugin/xml_html_plugin.hpp"

namespace zantibrel {

namespace {

struct ParserDeleter {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};
using ParserHandle = std::unique_ptr<XML_ParserStruct, ParserDeleter>;

// Every handler ends the read at the first event it reports.
void stop_at_event(void* user_data) {
    auto* parser = static_cast<XML_Parser>(user_data);
    XML_StopParser(parser, XML_FALSE);
}

void on_start(void* data, const XML_Char*, const XML_Char**) { stop_at_event(data); }
void on_end(void* data, const XML_Char*) { stop_at_event(data); }
void on_text(void* data, const XML_Char*, int) { stop_at_event(data); }
void on_comment(void* data, const XML_Char*) { stop_at_event(data); }
void on_instruction(void* data, const XML_Char*, const XML_Char*) { stop_at_event(data); }
void on_declaration(void* data, const XML_Char*, const XML_Char*, int) { stop_at_event(data); }
void on_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) { stop_at_event(data); }

ParserHandle event_parser() {
    ParserHandle parser(XML_ParserCreate("UTF-8"));
    if (!parser) return parser;
    XML_Parser raw = parser.get();
    XML_SetUserData(raw, raw);
    // The read stops at the doctype's start, before any DTD content, and
    // never reaches out for external entities.
    XML_SetParamEntityParsing(raw, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetElementHandler(raw, on_start, on_end);
    XML_SetCharacterDataHandler(raw, on_text);
    XML_SetCommentHandler(raw, on_comment);
    XML_SetProcessingInstructionHandler(raw, on_instruction);
    XML_SetXmlDeclHandler(raw, on_declaration);
    XML_SetStartDoctypeDeclHandler(raw, on_doctype);
    return parser;
}

}  // namespace

bool first_markup_event_reads(std::string_view head) {
    if (head.empty()) return false;
    if (head.front() != '<') return true;
    const ParserHandle parser = event_parser();
    if (!parser) return false;
    // Read as an unfinished document: the root's end is not required, and
    // a construct the head cuts off reports no event. A handler's stop is
    // what ends the read with "aborted"; any other outcome read no event.
    const XML_Status status = XML_Parse(parser.get(), head.data(), static_cast<int>(head.size()), XML_FALSE);
    return status == XML_STATUS_ERROR && XML_GetErrorCode(parser.get()) == XML_ERROR_ABORTED;
}

}  // namespace zantibrel
