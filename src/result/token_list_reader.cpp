// Reading a large token list on all cores, cut into pieces at token boundaries.

#include "result/token_list_reader.hpp"

#include <algorithm>
#include <string_view>

#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_group.h>

#include "base/utils/byte_search.hpp"
#include "base/utils/worker_pool.hpp"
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
// and written in at least the bytes of {"Text":""} and a comma. A run of
// tokens takes room for them up front and never moves while they are read;
// room that is never written takes no memory. A text of a megabyte or more
// is bounded by its size alone: counting its '{' was a pass over the whole
// result, about 2.5% of a one-core decompress, to save room never touched.
std::size_t most_tokens(std::string_view text) {
    constexpr std::size_t kLeastTokenBytes = std::string_view(R"({"Text":""},)").size();
    constexpr std::size_t kCountedBelow = std::size_t{1} << 20;
    const std::size_t by_size = text.size() / kLeastTokenBytes + 1;
    return text.size() < kCountedBelow ? std::min(count_byte(text, '{'), by_size) : by_size;
}

// A piece of the list, read on its own core from a place that is a token's
// start only if the piece before it ends there.
struct ListPiece {
    std::size_t start = 0;  // in the whole text, as is `stop`
    Step step = Step::Failed;
    std::size_t stop = 0;  // where the piece's reading stopped
    std::vector<Token> tokens;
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

// Reads piece `p` up to the next piece's start into its own run, by a
// cursor that refuses to skip values: a piece that starts at a wrong place
// then gives up soon instead of reading far, and one that starts at a token
// reads as the reader of the whole list would, or fails.
void read_piece(std::string_view text, int remaining_depth, std::vector<ListPiece>& pieces, std::size_t p) {
    ListPiece& piece = pieces[p];
    const std::size_t stop_at = p + 1 < pieces.size() ? pieces[p + 1].start - piece.start : kNoStop;
    const std::string_view rest = text.substr(piece.start);
    piece.tokens.reserve(most_tokens(rest.substr(0, stop_at)));
    JsonCursor cursor(rest, remaining_depth, true);
    piece.step = read_tokens_until(cursor, stop_at, [&]() -> Token& { return piece.tokens.emplace_back(); });
    piece.stop = piece.start + cursor.position();
}

// Goes through the list in order on the whole text's cursor, which stands
// at a token: a piece that was read without fault from exactly where the
// cursor stands is taken whole, as the next run; from anywhere else, tokens
// are read here, into a run of their own, up to the next piece's start. So
// a fault is met where the whole list's reader meets it, and told as it
// tells it.
bool stitch(JsonCursor& cursor, std::vector<ListPiece>& pieces, std::vector<std::vector<Token>>& runs) {
    std::size_t next = 0;  // the first piece not yet passed
    for (;;) {
        const std::size_t at = cursor.position();
        while (next < pieces.size() && pieces[next].start < at) ++next;
        if (next < pieces.size() && pieces[next].start == at && pieces[next].step != Step::Failed) {
            ListPiece& piece = pieces[next++];
            runs.push_back(std::move(piece.tokens));
            cursor.move_to(piece.stop);
            if (piece.step == Step::End) return true;
            continue;
        }
        const std::size_t stop_at = next < pieces.size() ? pieces[next].start : kNoStop;
        std::vector<Token>& run = runs.emplace_back();
        const Step step = read_tokens_until(cursor, stop_at, [&]() -> Token& { return run.emplace_back(); });
        if (step != Step::Element) return step == Step::End;
    }
}

// The elements of a list whose first element is at the cursor. A large list
// is read on all cores, each piece once, into a run of its own, which the
// walk takes as it lies: one list made of them all took longer to make room
// for (the page faults of one thread) and to fill than the reading itself.
// The last piece is read first, and where it reads to the list's end, what
// follows the list (`beside`) right after it, while the other pieces are
// read: a large dictionary took as long as a third of the pieces.
bool read_elements(JsonCursor& cursor, std::vector<std::vector<Token>>& runs, const TokenListCut& cut,
                   const std::function<void(std::size_t)>& beside) {
    const std::string_view text = cursor.text();
    if (text.size() < cut.on_all_cores_from) {
        std::vector<Token>& run = runs.emplace_back();
        run.reserve(most_tokens(text.substr(cursor.position())));
        return read_tokens_until(cursor, kNoStop, [&]() -> Token& { return run.emplace_back(); }) != Step::Failed;
    }
    std::vector<ListPiece> pieces = cut_pieces(text, cursor.position(), cut.piece_bytes);
    const int depth = cursor.remaining_depth();
    const std::size_t last = pieces.size() - 1;
    oneapi::tbb::task_group last_and_after;
    last_and_after.run([&] {
        read_piece(text, depth, pieces, last);
        if (pieces[last].step == Step::End) beside(pieces[last].stop);
    });
    oneapi::tbb::parallel_for(std::size_t{0}, last, [&](std::size_t p) { read_piece(text, depth, pieces, p); });
    last_and_after.wait();
    return stitch(cursor, pieces, runs);
}

}  // namespace

TokenListCut token_list_cut_for_this_pool() {
    TokenListCut cut;
    if (!pool_has_many_workers()) cut.on_all_cores_from = kNoStop;
    return cut;
}

bool read_token_list(JsonCursor& cursor, std::vector<std::vector<Token>>& runs, const TokenListCut& cut,
                     const std::function<void(std::size_t)>& beside) {
    if (!open_list(cursor)) return false;
    const Step first = cursor.next_list_element(true);
    if (first == Step::Failed) return false;
    if (first == Step::Element && !read_elements(cursor, runs, cut, beside)) return false;
    cursor.leave_nested();
    return true;
}

}  // namespace zantibrel
