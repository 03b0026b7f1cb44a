// The names of the marker kinds.

#include "result/token.hpp"

namespace zantibrel {

// The switch names each enumerator, and a value outside them falls through to "StackFrame"; the
// views returned point at string literals, so they never dangle.
std::string_view marker_kind_name(MarkerKind kind) {
    switch (kind) {
        case MarkerKind::StackFrame:
            return "StackFrame";
        case MarkerKind::LogLine:
            return "LogLine";
        case MarkerKind::HtmlBlock:
            return "HtmlBlock";
        case MarkerKind::CodeBlock:
            return "CodeBlock";
        case MarkerKind::JsonBlock:
            return "JsonBlock";
    }
    return "StackFrame";
}

}  // namespace zantibrel
