#include "result/token_list_reader.hpp"

#include <algorithm>
#include <string_view>

#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/parallel_invoke.h>

#include "base/utils/byte_search.hpp"
#include "result/json_record_reader.hpp"
#include "result/token_json_reader.hpp"

namespace zantibrel {
namespace {

using Step = JsonCursor::Step;
constexpr std::size_t kNoStop = std::string_view::npos;

// Reads tokens, the first at the cursor, each with the comma or the ']'
// after it, each into the token `next_token()` gives. Stops once the list
// has ended (End), a token or the step after it failed (Failed), or the
// next token starts at or past `stop_at` (Element, the cursor at that token).
template <class NextToken>
Step read_tokens_until(JsonCursor& cursor, std::size_t stop_at, NextToken&& next_token) {
    for (;;) {
        if (!read_token(cursor, next_token())) return Step::Failed;
        const Step step = cursor.next_list_element(false);
        if (step != Step::Element || cursor.position() >= stop_at) return step;
    }
}

// As many tokens as the text can hold: each is an object, opened by a '{'
// and written in at least the bytes of {"Text":""} and a comma. The token
// list takes room for them up front and never moves while millions are
// read; room that is never written takes no memory.
std::size_t most_tokens(std::string_view text) {
    constexpr std::size_t kLeastTokenBytes = std::string_view(R"({"Text":""},)").size();
    return std::min(count_byte(text, '{'), text.size() / kLeastTokenBytes + 1);
}

// A piece of the list, read on its own core from a place that is a token's
// start only if the piece before it ends there.
struct ListPiece {
    std::size_t start = 0;  // in the whole text, as is `stop`
    Step step = Step::Failed;
    std::size_t stop = 0;  // where the piece's reading stopped
    std::size_t tokens = 0;
};

// A token that follows another starts at the '{' of "},{\"": the first such
// place in each stretch of `piece_bytes` begins a piece. One inside a
// string or a nested value is not a token's start, which stitching finds.
std::vector<ListPiece> cut_pieces(std::string_view text, std::size_t first_token, std::size_t piece_bytes) {
    constexpr std::string_view kBetweenTokens = "},{\"";
    std::vector<ListPiece> pieces(1);
    pieces[0].start = first_token;
    for (std::size_t from = first_token + piece_bytes; from < text.size(); from += piece_bytes) {
        const std::string_view stretch = text.substr(0, std::min(text.size(), from + piece_bytes));
        const std::size_t found = find_bytes(stretch, kBetweenTokens, from);
        if (found != std::string_view::npos) pieces.emplace_back().start = found + 2;
    }
    return pieces;
}

// Reads piece `p` up to the next piece's start, each token into the token
// `next_token()` gives, by a cursor that refuses to skip values: a piece
// that starts at a wrong place then gives up soon instead of reading far,
// and one that starts at a token reads as the reader of the whole list
// would, or fails. The same every time it is read.
template <class NextToken>
void read_piece(std::string_view text, int remaining_depth, std::vector<ListPiece>& pieces, std::size_t p,
                NextToken&& next_token) {
    ListPiece& piece = pieces[p];
    JsonCursor cursor(text.substr(piece.start), remaining_depth, true);
    const std::size_t stop_at = p + 1 < pieces.size() ? pieces[p + 1].start - piece.start : kNoStop;
    piece.step = read_tokens_until(cursor, stop_at, next_token);
    piece.stop = piece.start + cursor.position();
}

// A stretch of the list's tokens: a piece's, read into their places after
// stitching, or a run read while stitching.
struct ListStretch {
    std::size_t first = 0;  // the place of its first token
    const ListPiece* piece = nullptr;
    std::vector<Token> run;
};

// Goes through the list in order on the whole text's cursor, which stands
// at a token: a piece that was read without fault from exactly where the
// cursor stands is taken whole; from anywhere else, tokens are read here up
// to the next piece's start. So a fault is met where the whole list's
// reader meets it, and told as it tells it.
bool stitch(JsonCursor& cursor, const std::vector<ListPiece>& pieces, std::vector<ListStretch>& stretches,
            std::size_t& count) {
    std::size_t next = 0;  // the first piece not yet passed
    for (;;) {
        ListStretch& stretch = stretches.emplace_back();
        stretch.first = count;
        const std::size_t at = cursor.position();
        while (next < pieces.size() && pieces[next].start < at) ++next;
        if (next < pieces.size() && pieces[next].start == at && pieces[next].step != Step::Failed) {
            const ListPiece& piece = pieces[next++];
            stretch.piece = &piece;
            count += piece.tokens;
            cursor.move_to(piece.stop);
            if (piece.step == Step::End) return true;
            continue;
        }
        const std::size_t stop_at = next < pieces.size() ? pieces[next].start : kNoStop;
        const Step step = read_tokens_until(cursor, stop_at, [&]() -> Token& { return stretch.run.emplace_back(); });
        count += stretch.run.size();
        if (step != Step::Element) return step == Step::End;
    }
}

// The elements of a list whose first element is at the cursor. A large list
// is read twice on all cores: first each piece's tokens are counted (read
// into one token, again and again) while one thread makes room for them all,
// then, once stitching has found where each piece's tokens go, each piece is
// read again straight into its place. Moving tokens read once into place
// instead took as long as reading them, most of it in the faults of the
// second list's pages.
bool read_elements(JsonCursor& cursor, std::vector<Token>& out, const TokenListCut& cut,
                   const std::function<void(std::size_t)>& beside) {
    const std::string_view text = cursor.text();
    const std::size_t most = most_tokens(text.substr(cursor.position()));
    if (text.size() < cut.on_all_cores_from) {
        out.reserve(most);
        return read_tokens_until(cursor, kNoStop, [&]() -> Token& { return out.emplace_back(); }) != Step::Failed;
    }
    std::vector<ListPiece> pieces = cut_pieces(text, cursor.position(), cut.piece_bytes);
    const int depth = cursor.remaining_depth();
    oneapi::tbb::parallel_invoke(
        [&] {
            oneapi::tbb::parallel_for(std::size_t{0}, pieces.size(), [&](std::size_t p) {
                Token token;
                read_piece(text, depth, pieces, p, [&]() -> Token& {
                    ++pieces[p].tokens;
                    return token;
                });
            });
        },
        [&] { out.resize(most); });
    std::vector<ListStretch> stretches;
    std::size_t count = 0;
    if (!stitch(cursor, pieces, stretches, count)) return false;
    const auto read_into_place = [&](std::size_t s) {
        ListStretch& stretch = stretches[s];
        auto place = out.begin() + static_cast<std::ptrdiff_t>(stretch.first);
        if (!stretch.piece) {
            std::move(stretch.run.begin(), stretch.run.end(), place);
            return;
        }
        const auto p = static_cast<std::size_t>(stretch.piece - pieces.data());
        read_piece(text, depth, pieces, p, [&]() -> Token& { return *place++; });
    };
    const std::size_t list_end = cursor.position();
    oneapi::tbb::parallel_invoke([&] { oneapi::tbb::parallel_for(std::size_t{0}, stretches.size(), read_into_place); },
                                 [&] { beside(list_end); });
    out.resize(count);
    return true;
}

}  // namespace

bool read_token_list(JsonCursor& cursor, std::vector<Token>& out, const TokenListCut& cut,
                     const std::function<void(std::size_t)>& beside) {
    if (!open_list(cursor)) return false;
    const Step first = cursor.next_list_element(true);
    if (first == Step::Failed) return false;
    if (first == Step::Element && !read_elements(cursor, out, cut, beside)) return false;
    cursor.leave_nested();
    return true;
}

}  // namespace zantibrel
