// `RecordText`: an access record's text field, a copy of its own or a view into the line.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zantibrel::web_log {

// One text field of an access record: a copy of its own, or (made with
// `borrowed`) a view into text that outlives the record, such as the line
// the record was read from or a fixed text. Most fields of a slice's records
// are plain pieces of their lines; borrowing them spares the report a copy
// of every field of every line. Reads as a std::string_view.
class RecordText {
public:
    RecordText() = default;
    RecordText(std::string text) : own_(std::move(text)), view_(*own_) {}
    RecordText(std::string_view text) : RecordText(std::string(text)) {}
    RecordText(const char* text) : RecordText(std::string(text)) {}

    // A field that refers to `text` without copying it: the caller keeps
    // `text` alive while the record lives.
    static RecordText borrowed(std::string_view text) {
        RecordText field;
        field.view_ = text;
        return field;
    }

    // A borrowed field stays a view in a copy or a move, which then costs
    // no more than the view itself.
    RecordText(const RecordText& other) { take(other); }
    RecordText(RecordText&& other) noexcept { take(std::move(other)); }
    RecordText& operator=(const RecordText& other) {
        if (this != &other) take(other);
        return *this;
    }
    RecordText& operator=(RecordText&& other) noexcept {
        if (this != &other) take(std::move(other));
        return *this;
    }

    std::string_view view() const { return view_; }
    operator std::string_view() const { return view_; }
    bool empty() const { return view_.empty(); }
    char front() const { return view_.front(); }

    // Against another field or any text, each side taken exactly as it is,
    // so that no comparison is ambiguous.
    template <class Text>
    requires std::convertible_to<const Text&, std::string_view>
    friend bool operator==(const RecordText& a, const Text& b) { return a.view_ == std::string_view(b); }

private:
    template <class Other>
    void take(Other&& other) {
        if (other.own_) {
            own_.emplace(std::forward<Other>(other).own_.value());
            view_ = *own_;
        } else {
            own_.reset();
            view_ = other.view_;
        }
    }

    std::optional<std::string> own_;  // engaged for a copy of its own
    std::string_view view_;
};

// Whether the text a record is read from lives as long as the record (a
// piece of the record's line) or only while it is read (a CSV cell, an
// unescaped JSON value): fields borrow from the one and copy the other.
enum class FieldLifetime { lasting, temporary };

inline RecordText field_text(std::string_view text, FieldLifetime lifetime) {
    return lifetime == FieldLifetime::lasting ? RecordText::borrowed(text) : RecordText(text);
}

}  // namespace zantibrel::web_log
