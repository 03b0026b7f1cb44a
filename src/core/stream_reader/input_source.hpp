// InputSource: a source's text and what is known about where it came from.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zantibrel {

// What is known about where a source's text came from. Lines and slices carry
// its name; the analyzer reads the script hint.
struct SourceDescriptor {
    std::string name;
    std::optional<std::string> path;
    std::optional<std::string> content_type;
    std::optional<std::string> encoding;
    std::uint64_t size = 0;
    std::uint8_t script_hint = 0;  // 0 to 20
};

// The text being compressed, borrowed from the caller or owned. Lines and
// chunks borrow from it, so it must outlive them; moving a source keeps its
// text where it is.
class InputSource {
public:
    static InputSource from_str(std::string_view text);
    static InputSource from_str_owned(std::string text);

    std::string_view text() const { return text_; }
    // The descriptor's size when there is one, else the text's byte length.
    std::uint64_t size() const;
    const SourceDescriptor* descriptor() const { return descriptor_ ? &*descriptor_ : nullptr; }
    void set_descriptor(SourceDescriptor descriptor) { descriptor_ = std::move(descriptor); }
    // For a text its caller knows to be valid UTF-8 (a Python str's, which
    // the interpreter encoded): its chunks are not checked again.
    void mark_valid_utf8() { valid_utf8_ = true; }
    bool known_valid_utf8() const { return valid_utf8_; }

private:
    InputSource(std::string_view text, std::unique_ptr<const std::string> owned)
        : text_(text), owned_(std::move(owned)) {}

    std::string_view text_;
    std::unique_ptr<const std::string> owned_;
    std::optional<SourceDescriptor> descriptor_;
    bool valid_utf8_ = false;
};

}  // namespace zantibrel
