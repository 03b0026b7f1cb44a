// The code of the stream reader's error.

#include "core/stream_reader/stream_error.hpp"

#include <array>

#include "base/utils/coded_error.hpp"

namespace zantibrel {

// Turns an error's kind into its fixed code by table lookup, and renders that code with the
// optional detail through CodedError.
std::string_view StreamError::code() const {
    // Indexed by the numeric value of Kind, so entries must keep the enumerators' order and
    // number.
    static constexpr std::array<std::string_view, 7> kCodes = {
        "E_STREAM_IO",
        "E_STREAM_UTF8",
        "E_STREAM_BINARY_DETECTED",
        "E_STREAM_INVALID_PATH",
        "E_STREAM_UNSUPPORTED_ENCODING",
        "E_STREAM_LINE_TOO_LONG",
        "E_STREAM_INVALID_ARGUMENT",
    };
    return kCodes[static_cast<std::size_t>(kind_)];
}

std::string StreamError::display() const { return CodedError{code(), detail_}.display(); }

}  // namespace zantibrel
