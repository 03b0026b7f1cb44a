// StreamError: the stream reader's error, kept as the detail of others.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zantibrel {

// The stream reader's error. Reading text never fails (bad UTF-8 is
// repaired), so nothing here returns one; the type is the detail of the
// pipeline's stream error.
class StreamError {
public:
    enum class Kind : std::uint8_t {
        Io,
        Utf8,
        BinaryDetected,
        InvalidPath,
        UnsupportedEncoding,
        LineTooLong,
        InvalidArgument,
    };

    static StreamError io(std::string message) { return StreamError(Kind::Io, std::move(message)); }
    static StreamError utf8(std::string message) { return StreamError(Kind::Utf8, std::move(message)); }
    // One of the variants that carry no detail.
    explicit StreamError(Kind kind) : kind_(kind) {}

    Kind kind() const { return kind_; }
    const std::optional<std::string>& detail() const { return detail_; }
    std::string_view code() const;
    std::string display() const;

    friend bool operator==(const StreamError&, const StreamError&) = default;

private:
    StreamError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {}

    Kind kind_;
    std::optional<std::string> detail_;
};

}  // namespace zantibrel
