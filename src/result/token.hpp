// Token: one element of the token stream and of a plugin's output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "base/utils/box.hpp"

namespace zantibrel {

enum class MarkerKind : std::uint8_t { StackFrame, LogLine, HtmlBlock, CodeBlock, JsonBlock };

std::string_view marker_kind_name(MarkerKind kind);

// One element of the token stream and of a plugin's output.
struct Token {
    struct Text {
        std::string text;
        friend bool operator==(const Text&, const Text&) = default;
    };
    struct DictRef {
        std::string token;
        friend bool operator==(const DictRef&, const DictRef&) = default;
    };
    struct Repeat {
        Box<Token> token;
        std::uint64_t count = 0;
        friend bool operator==(const Repeat&, const Repeat&) = default;
    };
    struct Marker {
        MarkerKind kind = MarkerKind::StackFrame;
        std::string value;
        friend bool operator==(const Marker&, const Marker&) = default;
    };
    // A diff is rare, and its two texts held in place would make every
    // token of a list of millions larger: they are held apart.
    struct Diff {
        struct Texts {
            std::string base;
            std::string patch;
            friend bool operator==(const Texts&, const Texts&) = default;
        };
        Box<Texts> texts;
        friend bool operator==(const Diff&, const Diff&) = default;
    };

    std::variant<Text, DictRef, Repeat, Marker, Diff> value;

    static Token text(std::string s) { return Token{Text{std::move(s)}}; }
    static Token dict_ref(std::string s) { return Token{DictRef{std::move(s)}}; }
    static Token repeat(Token inner, std::uint64_t count) { return Token{Repeat{Box<Token>(std::move(inner)), count}}; }
    static Token marker(MarkerKind kind, std::string v) { return Token{Marker{kind, std::move(v)}}; }
    static Token diff(std::string base, std::string patch) {
        return Token{Diff{Box<Diff::Texts>({std::move(base), std::move(patch)})}};
    }

    bool is_text() const { return std::holds_alternative<Text>(value); }
    // The payload of a Text token; only valid when is_text().
    const std::string& text_value() const { return std::get<Text>(value).text; }

    friend bool operator==(const Token&, const Token&) = default;
};

}  // namespace zantibrel
