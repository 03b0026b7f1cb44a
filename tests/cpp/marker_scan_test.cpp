#include "core/compression_pipeline/marker_scan.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/utils/thread_stop_check.hpp"
#include "counting_stop.hpp"

namespace zantibrel {
namespace {

// Searched in pieces of a few bytes, a text gives the answer one search of
// the whole text gives, wherever the marker stands against the cuts.
TEST(MarkerScan, FindsEveryMarkerWhereverItStandsAgainstTheCuts) {
    const std::vector<std::string_view> markers = {"$PL", "// [FUZZY_DUP]", "$S|", "absent", "x"};
    constexpr std::size_t kPiece = 8;
    for (const std::string_view marker :
         {std::string_view("$PL"), std::string_view("// [FUZZY_DUP]"), std::string_view("$S|")}) {
        for (std::size_t at = 0; at < 3 * kPiece; ++at) {
            std::string text(4 * kPiece, '.');
            text.replace(at, marker.size(), marker);
            const std::vector<bool> found = find_occurring_markers(text, markers, kPiece);
            ASSERT_EQ(found.size(), markers.size());
            for (std::size_t m = 0; m < markers.size(); ++m) {
                EXPECT_EQ(found[m], text.find(markers[m]) != std::string::npos)
                    << "marker " << markers[m] << " placed " << marker << " at " << at;
            }
        }
    }
}

// Markers that share their first byte or open with one another, among near
// misses and a marker cut short by the text's end, in one piece and in many.
TEST(MarkerScan, MarkersSharingTheirFirstByteAreEachFound) {
    const std::vector<std::string_view> markers = {"$W|", "$W|A|", "$J", "$JSON|", "$YAML|\n", "$PL", "//", ""};
    const std::string_view texts[] = {
        "", "$", "$$$", "a $W|A x", "$W|A|", "x $JSO $JSON", "$JSON| $W", "$YAML|", "$YAML|\n$PL", "/ $P$L", "//$PL",
    };
    for (const std::string_view text : texts) {
        for (const std::size_t piece : {std::size_t{2}, std::size_t{5}, kMarkerScanPieceBytes}) {
            const std::vector<bool> found = find_occurring_markers(text, markers, piece);
            for (std::size_t m = 0; m < markers.size(); ++m) {
                EXPECT_EQ(found[m], text.find(markers[m]) != std::string_view::npos)
                    << "marker " << markers[m] << " in " << text << " by pieces of " << piece;
            }
        }
    }
}

// A marker alone in its group is looked for by a rare byte of its own; texts
// thick with that byte, with its opening byte and with near misses find it
// exactly where it stands.
TEST(MarkerScan, AMarkerAloneIsFoundAmongItsOwnBytesAndNearMisses) {
    const std::vector<std::string_view> markers = {"$PL", "// [FUZZY_DUP]", "$S|"};
    const std::string_view pieces[] = {
        "// [FUZZY_DUP]", "// [FUZZY_DU", "/ [FUZZY_DUP]", "ZZ", "//", "Z", "/usr/", "[", "x"};
    std::mt19937 random(3);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (std::size_t count = random() % 12; count > 0; --count) text += pieces[random() % std::size(pieces)];
        for (const std::size_t piece : {std::size_t{7}, kMarkerScanPieceBytes}) {
            const std::vector<bool> found = find_occurring_markers(text, markers, piece);
            EXPECT_EQ(found[1], text.find(markers[1]) != std::string::npos) << text << " by pieces of " << piece;
        }
    }
}

TEST(MarkerScan, EmptyTextHoldsOnlyTheEmptyMarker) {
    const std::vector<std::string_view> markers = {"$PL", ""};
    EXPECT_EQ(find_occurring_markers("", markers, 4), (std::vector<bool>{false, true}));
}

// A text dense with the markers' first byte tries each place it stands: a
// step of long work each, so a stop wanted midway ends the search.
TEST(MarkerScan, ATextDenseWithTheFirstByteAsksTheStopCheck) {
    const std::vector<std::string_view> markers = {"$PL", "$S|", "absent"};
    std::string text;
    for (int i = 0; i < 100'000; ++i) text += "$P1 ";
    testing::CountingStop never(0);
    {
        const ScopedStopCheck asked(&never);
        EXPECT_EQ(find_occurring_markers(text, markers, text.size()), (std::vector<bool>{false, false, false}));
    }
    EXPECT_GT(never.questions(), 12);
    testing::CountingStop stop(never.questions() / 2);
    const ScopedStopCheck asked(&stop);
    EXPECT_THROW(static_cast<void>(find_occurring_markers(text, markers, text.size())), CallStopped);
}

}  // namespace
}  // namespace zantibrel
