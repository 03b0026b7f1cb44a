/*
 * Checks the reading of route capabilities at two levels. parse_route_capability takes one JSON
 * text, in object or array form, and gives a capability or nothing; load_route_capabilities takes
 * an optional directory and gives an ordered list that ends up with a fallback even when no file
 * can be used. The loader tests read fixture directories and one scratch directory, and compare
 * mostly names, since a name shows both which files were taken and in what order.
 */
#include "plugins/vcs/shared/route_capability/route_capability_loader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/vcs/shared/route_capability/route_capability_reader.hpp"
#include "base/utils/guarded_file.hpp"
#include "scratch_directory.hpp"

namespace zantibrel {
namespace {

// The fixtures' root comes from a macro that has to be defined when the test is compiled.
const std::filesystem::path kRoutes = std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "route_capabilities";

std::vector<std::string> names_of(const RouteCapabilityList& list) {
    std::vector<std::string> names;
    for (const auto& capability : list) names.push_back(capability.name);
    return names;
}

TEST(RouteCapabilityReader, AcceptsAndRejectsCapabilityTexts) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // The limits are tried from both sides. Priority 4294967295 is 2^32 - 1 and passes, one more
    // does not fit 32 bits and is refused, and 1e1 is refused although its value is whole. An
    // unknown key is skipped, but a known key given twice is an error. The array form may stop
    // early, after the route as in ["x", true, 5, {}], but ["x"] lacks the route, and an eleventh
    // element is one too many.
    const Case cases[] = {
        {R"({"name": "vcs", "route": {}})", true},
        {" \t\r\n[\"x\", true, 5, {}] \n", true},
        {R"({"name": "x", "route": {"command_regex": null}})", true},
        {R"({"name": "x", "route": {}, "unknown": [1, {"deep": null}]})", true},
        {R"({"name": "x", "priority": 4294967295, "route": {}})", true},
        {R"({"name": "x", "route": [["git"], null, [["commit", ["-m"]]], "vcs"]})", true},
        {R"({"name": "x", "priority": 4294967296, "route": {}})", false},
        {R"({"name": "x", "priority": -1, "route": {}})", false},
        {R"({"name": "x", "priority": 1.5, "route": {}})", false},
        {R"({"name": "x", "priority": 1e1, "route": {}})", false},
        {R"({"name": "x", "priority": "10", "route": {}})", false},
        {R"({"name": "x", "priority": null, "route": {}})", false},
        {R"({"name": "x", "enabled": null, "route": {}})", false},
        {R"({"name": "x", "route": {"route_group": null}})", false},
        {R"({"name": "x", "name": "y", "route": {}})", false},
        {R"({"name": "x"})", false},
        {R"({"route": {}})", false},
        {R"(["x"])", false},
        {R"(["x", true, 5, {}, [], {}, {}, {}, {}, false, "extra"])", false},
        {R"([{"name": "x", "route": {}}])", false},
        {R"({"name": "x", "route": {}} x)", false},
        {R"({"name": "x", "route": {"command_arg_prefixes": [{"args": []}]}})", false},
        {R"({"name": "x", "route": {}, "run_tool_aliases": {"a": 1, "a": "b"}})", false},
        {"\xEF\xBB\xBF{\"name\": \"x\", \"route\": {}}", false},
        {"\"x\"", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_route_capability(c.text).has_value(), c.accepted) << c.text;
    }
}

TEST(RouteCapabilityReader, ArrayFormFillsFieldsInDeclarationOrder) {
    // Nine of the ten fields are given by place, so is_fallback, the tenth, has to take its
    // default of false. The hints for git are themselves in array form. The alias map names g
    // twice and the later value, gitk, wins, unlike a repeated field of the capability, which is
    // refused.
    const auto capability = parse_route_capability(
        R"(["x", true, 5, {"command_keywords": ["git"]}, ["s"], {}, {"git": [["-C"], ["-C"]]}, {"g": "git", "g": "gitk"}, {"git": {"log": "history"}}])");
    // The lines below dereference the result, so an empty one has to end the test here.
    ASSERT_TRUE(capability);
    EXPECT_EQ(capability->name, "x");
    EXPECT_EQ(capability->priority, 5u);
    EXPECT_EQ(capability->route.command_keywords, std::vector<std::string>{"git"});
    EXPECT_EQ(capability->skills, std::vector<std::string>{"s"});
    EXPECT_EQ(capability->run_parse_hints.at("git").inline_value_prefixes, std::vector<std::string>{"-C"});
    EXPECT_EQ(capability->run_tool_aliases.at("g"), "gitk");
    EXPECT_EQ(capability->run_intents.at("git").at("log"), "history");
    EXPECT_FALSE(capability->is_fallback);
}

TEST(RouteCapabilityReader, RejectsNestingDeeperThanTheLimit) {
    // The brackets stand under an unknown key, so the depth limit has to hold for values that are
    // skipped as well as for those that are kept.
    const std::string deep =
        "{\"name\": \"x\", \"route\": {}, \"skip\": " + std::string(200, '[') + std::string(200, ']') + "}";
    EXPECT_FALSE(parse_route_capability(deep));
}

TEST(RouteCapabilityLoader, ListsAreOrderedAndAlwaysHoldAFallback) {
    struct Case {
        std::optional<std::filesystem::path> dir;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {std::nullopt, {"generic_text"}},
        {kRoutes / "does_not_exist", {"generic_text"}},
        {kRoutes / "none", {"generic_text"}},
        {kRoutes / "vcs", {"vcs", "generic_text"}},
        // Misnamed, disabled, ill-formed, non-UTF-8 and nested files are
        // passed over; equal priorities keep file-name order.
        {kRoutes / "mixed", {"beta", "gamma", "alpha", "generic_text"}},
        // A file's own fallback replaces the built-in one.
        {kRoutes / "own_fallback", {"catch", "low"}},
    };
    for (const auto& c : cases) {
        const auto list = load_route_capabilities(c.dir);
        // The directory may be absent, so it is tested before it is read for the message.
        EXPECT_EQ(names_of(list), c.names) << (c.dir ? c.dir->string() : "no directory");
    }
}

TEST(RouteCapabilityLoader, BuiltInFallbackAndDefaultsOfAMinimalFile) {
    const auto list = load_route_capabilities(kRoutes / "vcs");
    // Stops the test before the indexing below could read past the end of a shorter list.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].priority, 10u);
    EXPECT_TRUE(list[0].enabled);
    EXPECT_EQ(list[0].route.route_group, "");
    EXPECT_EQ(list[1], fallback_route_capability().front());
    EXPECT_EQ(list[1].priority, 0u);
    EXPECT_EQ(list[1].route.route_group, "generic");
    EXPECT_TRUE(list[1].is_fallback);

    const auto mixed = load_route_capabilities(kRoutes / "mixed");
    // Index 0 is beta, by the order the test above checks for this directory.
    EXPECT_EQ(mixed[0].run_tool_aliases.at("g"), "gitk");
}

// A FIFO would block every call that loads the capabilities, and a device or
// a huge file would fill memory: only small regular files are read, the
// rest are passed over at once.
TEST(RouteCapabilityLoader, PassesOverWhatIsNotASmallRegularFile) {
    const testing::ScratchDirectory scratch("route_capabilities");
    scratch.write("good_route.json", R"({"name": "good", "route": {"command_keywords": ["git"]}})");
    scratch.make_fifo("fifo_route.json");
    scratch.link("zero_route.json", "/dev/zero");
    // The padding alone fills the size limit, so the JSON text before it takes the file past it.
    // White space after a value is valid JSON, which leaves size as the one reason to pass the
    // file over.
    const std::string padding(kMaxGuardedFileBytes, ' ');
    scratch.write("huge_route.json", R"({"name": "huge", "route": {"command_keywords": ["hg"]}})" + padding);
    // The four names share the ending of good_route.json, so a wrong name cannot be why the other
    // three are missing.
    EXPECT_EQ(names_of(load_route_capabilities(scratch.root())), (std::vector<std::string>{"good", "generic_text"}));
}

}  // namespace
}  // namespace zantibrel
