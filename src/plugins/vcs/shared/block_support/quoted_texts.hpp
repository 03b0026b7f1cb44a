// Quoted texts (a commit's message): marked by the readers on the log road, kept aside while its passes run.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a tool quotes from its user, a commit's message first, is content:
// the reader that reads it marks it, and the road's passes that shorten the
// tools' own framing (sizes, dates, state changes, whitespace) run while
// each marked text is stood in for by a short mark none of them reads.
//
// The two marks are chosen per call among the private-use characters, as
// two that occur nowhere in the text read, and a reader marks only while a
// `ScopedQuoteMarks` made from that text lives on its thread. The readers
// and the passes copy whole characters of the input and add text of their
// own that holds no private-use character, so every mark in what they write
// is one a reader added: taking every mark out again gives back each quoted
// text, and everything around it, as it went in.
namespace zantibrel {

// The opening and the closing mark of a quoted text, each one character.
struct QuoteMarks {
    std::string open;
    std::string close;
};

// The first two private-use characters (U+E000 … U+F8FF) that occur nowhere
// in the text, not even as bytes of a longer sequence; none when fewer than
// two are free or when the text is no valid UTF-8.
std::optional<QuoteMarks> quote_marks_absent_from(std::string_view text);

// The marks quoted texts take on this thread, none outside a scope.
const QuoteMarks* active_quote_marks();

// For its lifetime, the readers on the calling thread mark quoted texts
// with two marks absent from the text given (or mark nothing when there
// are none); the previous marks come back when it ends.
class ScopedQuoteMarks {
public:
    explicit ScopedQuoteMarks(std::string_view text);
    ~ScopedQuoteMarks();
    ScopedQuoteMarks(const ScopedQuoteMarks&) = delete;
    ScopedQuoteMarks& operator=(const ScopedQuoteMarks&) = delete;

private:
    std::optional<QuoteMarks> marks_;
    const QuoteMarks* previous_;
};

// The text marked as quoted while marks are active; the text as it is
// otherwise (and an empty text stays empty).
std::string quoted_text(std::string_view text);

// The text without any of the active marks; the text as it is when none
// are active.
std::string without_quote_marks(std::string text);

// The text's size without any of the active marks.
std::size_t size_without_quote_marks(std::string_view text);

// The text's length as a road returns it: without any of the active marks
// and without its trailing line breaks.
std::size_t length_without_quote_marks(std::string_view text);

// keep_shorter_text with the compacted text measured as the road returns
// it, its marks taken out: the compacted text, marks and all, or else the
// source quoted whole, so that a log given back as it came comes back as
// written, messages included (a plain copy of the source where no marks
// are active).
std::string keep_shorter_quoted_text(std::string_view source, std::string compacted);

// The quoted texts of one text, kept aside while passes run over the rest.
class QuotedTextsAside {
public:
    explicit QuotedTextsAside(const QuoteMarks& marks) : marks_(marks) {}
    // The text with every quoted text stood in for by its marks around
    // letters, never digits, so that no pass reads it as a size, a date, a
    // path or a blank.
    std::string hide(std::string_view text);
    // The text with every stand-in given back its quoted text, marked.
    std::string show(std::string_view text) const;

private:
    const QuoteMarks& marks_;
    std::vector<std::string> texts_;
};

// `pass(text)` run with the text's quoted texts kept aside, each put back,
// marked, where its stand-in came out.
template <class Pass>
std::string outside_quoted_texts(std::string text, Pass&& pass) {
    const QuoteMarks* marks = active_quote_marks();
    if (marks == nullptr) return pass(std::move(text));
    QuotedTextsAside aside(*marks);
    std::string hidden = aside.hide(text);
    // The marked text is not needed while the pass runs: its quoted texts
    // are kept aside.
    std::string().swap(text);
    return aside.show(pass(std::move(hidden)));
}

}  // namespace zantibrel
