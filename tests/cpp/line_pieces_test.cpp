/*
 * Holds two ways of cutting a text into lines to the same result: calling back for each piece as
 * it is found, and finding all the ends first and then walking a view over them. Both are turned
 * into lists of owned pieces, which can be compared directly, over edge cases, random texts and
 * slices. The callback way serves as the reference, and one result is also spelled out by hand.
 */
#include "base/utils/line_pieces.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/slice/slice_input.hpp"
#include "owned_line_piece.hpp"

namespace zantibrel {
namespace {

using Piece = testing::OwnedLinePiece;
using testing::owned;

std::vector<Piece> pieces_cut_each_time(std::string_view text) {
    std::vector<Piece> pieces;
    for_each_line_piece(text, [&](const LinePiece& piece) { pieces.push_back(owned(piece)); });
    return pieces;
}

// Also checks on every use that the view's size() and empty() agree with what walking it yields.
std::vector<Piece> pieces_of(LinePieceView view) {
    std::vector<Piece> pieces;
    for (const LinePiece& piece : view) pieces.push_back(owned(piece));
    EXPECT_EQ(view.size(), pieces.size());
    EXPECT_EQ(view.empty(), pieces.empty());
    return pieces;
}

std::vector<Piece> pieces_cut_once(std::string_view text) {
    // The view is built over these ends, so they are kept in a local that lasts until the pieces
    // have been copied out.
    const std::vector<std::size_t> ends = line_piece_ends(text);
    return pieces_of(LinePieceView(text, ends));
}

TEST(LinePieces, EdgeTextsAreCutAsEachPieceIsFound) {
    for (const std::string text :
         {"", "\n", "\r", "a", "a\n", "a\r\n", "a\r", "\n\n", "\r\n\r", "a\nb", "a\r\r\nb\r"}) {
        SCOPED_TRACE(::testing::PrintToString(text));
        EXPECT_EQ(pieces_cut_once(text), pieces_cut_each_time(text));
    }
    EXPECT_TRUE(pieces_cut_once("").empty());
    // Pins the pieces themselves, since two cuts that were wrong alike would still agree. The
    // flags tell of the carriage return and the line feed: "b\r" at the end of the text has the
    // first without the second.
    const std::vector<Piece> expected = {{"a\r\n", "a", true, true}, {"b\r", "b", true, false}};
    EXPECT_EQ(pieces_cut_once("a\r\nb\r"), expected);
}

TEST(LinePieces, RandomTextsAreCutAsEachPieceIsFound) {
    std::mt19937 random(7);
    // Four of the seven bytes are line feeds or carriage returns, so empty lines, bare returns and
    // "\r\n" pairs come up often even in texts of at most 40 bytes.
    const std::string bytes = "ab \n\n\r\r";
    std::uniform_int_distribution<std::size_t> byte(0, bytes.size() - 1);
    std::uniform_int_distribution<std::size_t> length(0, 40);
    for (int round = 0; round < 2000; ++round) {
        std::string text(length(random), ' ');
        for (char& c : text) c = bytes[byte(random)];
        SCOPED_TRACE(::testing::PrintToString(text));
        ASSERT_EQ(pieces_cut_once(text), pieces_cut_each_time(text));
    }
}

TEST(LinePieces, SliceCutStaysTrueOfItsTextWhenTheSliceMoves) {
    // A short owned text moves its bytes with the slice.
    SliceInput slice;
    slice.text_storage = std::string("x\r\ny");
    // Asked for before the move, so that a cut made for the old place of the bytes would show up
    // as wrong pieces afterwards.
    const std::vector<Piece> before = pieces_of(slice.line_pieces());
    SliceInput moved = std::move(slice);
    EXPECT_EQ(pieces_of(moved.line_pieces()), before);
    EXPECT_EQ(before, pieces_cut_each_time("x\r\ny"));

    SliceInput borrowed;
    borrowed.text_storage = std::string_view("one\ntwo\n");
    EXPECT_EQ(pieces_of(borrowed.line_pieces()), pieces_cut_each_time("one\ntwo\n"));
}

}  // namespace
}  // namespace zantibrel
