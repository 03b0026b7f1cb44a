// CodedError: the shape of every area's error, a fixed code and an optional detail.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zantibrel {

// The shape shared by every area's error: a fixed code "E_<AREA>_<WHAT>" and
// an optional detail. Displays as "CODE:detail", or the code alone.
struct CodedError {
    std::string_view code;
    std::optional<std::string> detail;

    std::string display() const {
        std::string out(code);
        if (detail) {
            out += ':';
            out += *detail;
        }
        return out;
    }

    friend bool operator==(const CodedError&, const CodedError&) = default;
};

}  // namespace zantibrel
