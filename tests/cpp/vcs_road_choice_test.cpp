/*
 * Runs tables of fixed inputs through the choice of a road for version-control output, checks the
 * confidence score such output gets, and checks the per-thread switches. For the road, each row
 * pairs the facts with a fake set of block tests. The row pins both the choice and the exact
 * sequence of tests asked, so reordering the checks or dropping an early exit fails even when the
 * chosen road stays the same. The score and switch tests call their functions directly and share
 * no state with the fake.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugins/vcs/plugin/detect_score.hpp"
#include "plugins/vcs/plugin/road_choice.hpp"
#include "plugins/vcs/plugin/thread_switches.hpp"

namespace zantibrel {
namespace {

// Block tests with fixed answers that note which of them were asked.
class FixedBlockTests final : public VcsBlockTests {
public:
    // Only a view of the letters is kept, so the text passed in must outlive this object; the
    // table passes string literals.
    explicit FixedBlockTests(std::string_view yes) : yes_(yes) {}
    bool status() const override { return answer('s'); }
    bool diff() const override { return answer('d'); }
    bool show() const override { return answer('w'); }
    bool log() const override { return answer('l'); }
    bool other() const override { return answer('o'); }
    bool not_path_list() const override { return answer('g'); }
    const std::string& asked() const { return asked_; }

private:
    // Logs the letter before looking it up, so a test that answers no still shows in asked(). The
    // log is mutable because the interface's methods are const.
    bool answer(char test) const {
        asked_.push_back(test);
        return yes_.find(test) != std::string_view::npos;
    }
    std::string_view yes_;
    mutable std::string asked_;
};

using F = VcsCommandFamily;
using K = VcsKind;
using R = VcsRoad;

TEST(VcsRoadChoice, FamilyTestsAndForcedFamilyPickTheRoad) {
    struct Case {
        const char* name;
        VcsRoadFacts facts;
        const char* yes;  // s status, d diff, w show, l log, o other, g not a path list
        VcsRoadChoice choice;
        const char* asked;
    };
    // The third fact is the forced family: 1 status, 2 log, 3 diff, 4 other. Without a known
    // family the tests run s, w, d, l, o, and a forced family stops at its own place, so forced
    // log asks "swdl". Show is asked before diff because it changes the outcome: forced diff with
    // "gw" ends as Generic with the flag set. For git with 3 forced, g comes first, and a no there
    // skips s altogether, as "gwd" shows.
    const Case cases[] = {
        {"status block", {K::Git, F::Unknown, 0, false}, "s", {R::Status, false}, "s"},
        {"diff block", {K::Svn, F::Unknown, 0, false}, "d", {R::Diff, false}, "swd"},
        {"show is a log", {K::Git, F::Unknown, 0, false}, "wl", {R::Log, true}, "swdl"},
        {"other block", {K::P4, F::Unknown, 0, false}, "o", {R::Other, false}, "swdlo"},
        {"nothing recognised", {K::Hg, F::Unknown, 0, false}, "", {R::Generic, false}, "swdlo"},
        {"status first", {K::Git, F::Unknown, 0, false}, "sdlo", {R::Status, false}, "s"},
        {"unknown tool asks nothing", {K::Unknown, F::Unknown, 0, false}, "sdwlog", {R::Generic, false}, ""},
        {"unknown tool follows the family", {K::Unknown, F::Log, 0, false}, "", {R::Log, false}, ""},
        {"family status", {K::Svn, F::Status, 0, false}, "", {R::Status, false}, ""},
        {"family diff over a status block", {K::Git, F::Diff, 0, false}, "s", {R::Diff, false}, "w"},
        {"family other", {K::Hg, F::Other, 0, false}, "sdl", {R::Other, false}, "w"},
        {"forced status", {K::Bzr, F::Unknown, 1, false}, "", {R::Status, false}, "s"},
        {"forced log", {K::Bzr, F::Unknown, 2, false}, "", {R::Log, false}, "swdl"},
        {"forced other", {K::Bzr, F::Unknown, 4, false}, "", {R::Other, false}, "swdlo"},
        {"forced diff", {K::Svn, F::Unknown, 3, false}, "", {R::Diff, false}, "swd"},
        {"forced diff yields to show", {K::Git, F::Unknown, 3, false}, "gw", {R::Generic, true}, "gswdlo"},
        {"forced family ignored for unknown tool", {K::Unknown, F::Unknown, 1, false}, "", {R::Generic, false}, ""},
        {"git path list fails the gate", {K::Git, F::Unknown, 3, false}, "s", {R::Diff, false}, "gwd"},
        {"gate closes the status family", {K::Git, F::Status, 3, false}, "", {R::Generic, false}, "gw"},
        {"gate open for a git diff listing", {K::Git, F::Unknown, 3, false}, "gs", {R::Status, false}, "gs"},
        {"gate only for git", {K::Hg, F::Unknown, 3, false}, "s", {R::Status, false}, "s"},
        {"cvs history first", {K::Cvs, F::Status, 1, true}, "s", {R::CvsHistory, false}, ""},
        {"history only for cvs", {K::Svn, F::Unknown, 0, true}, "", {R::Generic, false}, "swdlo"},
    };
    for (const Case& c : cases) {
        FixedBlockTests tests(c.yes);
        EXPECT_EQ(choose_vcs_road(c.facts, tests), c.choice) << c.name;
        EXPECT_EQ(tests.asked(), c.asked) << c.name;
    }
}

TEST(VcsDetectScore, WordsRaiseAndDiffHeadersCapTheConfidence) {
    struct Case {
        const char* lowered;
        std::optional<std::size_t> hits;
        float confidence;
    };
    // The base is 0.45; "status" adds 0.20 and "revision" 0.10. Each hit adds 0.04 up to 0.20:
    // "revision" with 10 hits gives 0.45 + 0.10 + 0.20 = 0.75. A diff header caps the sum at 0.55,
    // so 0.85 drops to 0.55, but it doesn't lift a bare 0.45.
    const Case cases[] = {
        {"", std::nullopt, 0.45f},
        {"nothing", 0, 0.45f},
        {"on branch main\nnothing to commit", std::nullopt, 0.45f},
        {"git status", std::nullopt, 0.65f},
        {"changes not staged for commit", std::nullopt, 0.65f},
        {"at revision 5", std::nullopt, 0.55f},
        {"changeset: 3 status", std::nullopt, 0.75f},
        {"x", 2, 0.53f},
        {"status revision", 10, 0.95f},
        {"revision", 10, 0.75f},
        {"status\ndiff --git a/x b/x", 5, 0.55f},
        {"diff --git a/x b/x", std::nullopt, 0.45f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(score_vcs_output(c.lowered, c.hits), c.confidence) << c.lowered;
    EXPECT_LE(score_vcs_output("status revision changeset", 100), 0.95f);
}

TEST(VcsThreadSwitches, OffAtThreadStartAndRestoredAfterAScope) {
    // The defaults hold only if earlier tests on this thread put the switches back, since gtest
    // runs them all on one thread.
    EXPECT_FALSE(vcs_ai_compact_enabled());
    EXPECT_EQ(vcs_forced_family(), 0);
    {
        ScopedVcsThreadSwitches outer(true, 3);
        EXPECT_TRUE(vcs_ai_compact_enabled());
        EXPECT_EQ(vcs_forced_family(), 3);
        {
            // The inner scope must restore the outer values, not the defaults, so a plain reset in
            // the destructor would fail after this block.
            ScopedVcsThreadSwitches inner(false, 9);
            EXPECT_FALSE(vcs_ai_compact_enabled());
            EXPECT_EQ(vcs_forced_family(), 9);
        }
        EXPECT_TRUE(vcs_ai_compact_enabled());
        EXPECT_EQ(vcs_forced_family(), 3);
    }
    EXPECT_FALSE(vcs_ai_compact_enabled());
    EXPECT_EQ(vcs_forced_family(), 0);
}

}  // namespace
}  // namespace zantibrel
