/*
 * Checks how a list of plugins is prepared for a call: which declarations count as equal, how the
 * list is indexed by name and by restore step, and which plugins two calls share. The fakes come
 * from a small factory that fixes each one's declarations, so a test can vary one of them at a
 * time. The last test runs a two-row table through function-pointer factories and counts builds in
 * a namespace-level counter, which has to be reset for each case.
 */
#include "core/plugin_dispatcher/call_plugins.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/plugin_dispatcher/plugin_dispatcher.hpp"
#include "plugins/registry.hpp"

namespace zantibrel {
namespace {

// A plugin that only declares: the name, literals and restore description
// it is given. It matches nothing and compacts nothing.
class DeclaringPlugin : public Plugin {
public:
    DeclaringPlugin(std::string name, DetectLiterals literals, RestoreDescription restore)
        : name_(std::move(name)), literals_(std::move(literals)), restore_(std::move(restore)) {}
    // The view points into name_, so it is valid only while the plugin lives.
    std::string_view name() const override { return name_; }
    DetectLiterals detect_literals() const override { return literals_; }
    RestoreDescription restore_description() const override { return restore_; }
    std::uint8_t priority() const override { return 1; }
    Detection detect(const SliceInput&) const override { return {}; }
    std::optional<PluginOutput> compress(const SliceInput&, PluginContext&, PluginScratch&, Arena&) const override {
        return std::nullopt;
    }

private:
    std::string name_;
    DetectLiterals literals_;
    RestoreDescription restore_;
};

std::unique_ptr<Plugin> declaring(std::string name, DetectLiterals literals = {}, RestoreDescription restore = {}) {
    return std::make_unique<DeclaringPlugin>(std::move(name), std::move(literals), std::move(restore));
}

TEST(CallPlugins, DeclaresTheSameComparesNameLiteralsAndRestoreDescription) {
    // The first inner list holds the exact literals and the second the any-case ones.
    const auto base = declaring("a", {{"x"}, {"y"}}, RestoreDescription::own_markers_of({"$A"}));
    struct Case {
        std::string what;
        std::unique_ptr<Plugin> other;
        bool same;
    };
    // Each unequal row departs from the base in one declared part, so a comparison that skips a
    // part fails on the row named after it. The last row keeps the marker "$A" and changes only
    // the kind of restore.
    Case cases[] = {
        {"equal", declaring("a", {{"x"}, {"y"}}, RestoreDescription::own_markers_of({"$A"})), true},
        {"name", declaring("b", {{"x"}, {"y"}}, RestoreDescription::own_markers_of({"$A"})), false},
        {"exact literal", declaring("a", {{"z"}, {"y"}}, RestoreDescription::own_markers_of({"$A"})), false},
        {"any-case literal", declaring("a", {{"x"}, {}}, RestoreDescription::own_markers_of({"$A"})), false},
        {"marker", declaring("a", {{"x"}, {"y"}}, RestoreDescription::own_markers_of({"$B"})), false},
        {"restore kind", declaring("a", {{"x"}, {"y"}}, RestoreDescription::tagged_lines_with({"$A"})), false},
    };
    for (const Case& c : cases) EXPECT_EQ(declares_the_same(*base, *c.other), c.same) << c.what;
}

TEST(CallPlugins, IndexFindsNamesAndKeepsTheLaterOfTwoSameNamedRestores) {
    PluginList list;
    list.push_back(declaring("b", {}, RestoreDescription::own_markers_of({"$B1"})));
    list.push_back(declaring("a"));
    list.push_back(declaring("c", {}, RestoreDescription::shared_expansion()));
    // This is position 3. It takes the slot that position 0 would have had among the restore
    // steps, giving {3, 2}; "a" at position 1 has a default restore description and gets no step.
    list.push_back(declaring("b", {}, RestoreDescription::own_markers_of({"$B2"})));
    const CallPlugins plugins(std::move(list));
    const PluginListIndex& index = *plugins.index;
    std::vector<std::pair<std::string, std::size_t>> by_name(index.by_name.begin(), index.by_name.end());
    // Names come sorted, and both entries named "b" stay, the lower list position first.
    EXPECT_EQ(by_name, (std::vector<std::pair<std::string, std::size_t>>{{"a", 1}, {"b", 0}, {"b", 3}, {"c", 2}}));
    // The second "b" restores in the place of the first.
    EXPECT_EQ(index.restore_steps, (std::vector<std::size_t>{3, 2}));
    ASSERT_EQ(plugins.plugins.size(), 4u);
    EXPECT_EQ(plugins.plugins[3], plugins.owned[3].get());
}

TEST(CallPlugins, BuiltinListSharesEveryPluginButThoseBuiltPerCall) {
    const PluginList fresh = builtin_plugins();
    const CallPlugins first = builtin_call_plugins();
    const CallPlugins second = builtin_call_plugins();
    // The loop below indexes all three lists by the same i, so unequal sizes must end the test
    // here.
    ASSERT_EQ(first.plugins.size(), fresh.size());
    ASSERT_EQ(second.plugins.size(), fresh.size());
    EXPECT_EQ(first.index, second.index) << "the index is made once";
    std::vector<std::string_view> built_per_call;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_EQ(first.plugins[i]->name(), fresh[i]->name()) << "registration order";
        EXPECT_TRUE(declares_the_same(*first.plugins[i], *fresh[i])) << fresh[i]->name();
        // Both lists are alive here, so a plugin built anew for the second call cannot reuse the
        // first one's address: unequal pointers mean it was built per call.
        if (first.plugins[i] != second.plugins[i]) built_per_call.push_back(first.plugins[i]->name());
    }
    // The version-control plugin reads its override files on every call.
    EXPECT_EQ(built_per_call, std::vector<std::string_view>{"vcs"});
    // A call owns only what was built for it; the other plugins are reached through pointers it
    // does not own.
    ASSERT_EQ(first.owned.size(), 1u);
    EXPECT_EQ(first.owned[0]->name(), "vcs");
}

// The factories are plain function pointers and can capture nothing, so the count lives outside
// them.
int per_call_builds = 0;

std::unique_ptr<Plugin> make_shared_row() { return declaring("shared", {{"s"}, {}}); }
// Left uncounted, so that the counter shows only builds of the real per-call plugin.
std::unique_ptr<Plugin> make_stand_in() { return declaring("per_call", {{"p"}, {}}); }
std::unique_ptr<Plugin> make_alike() {
    ++per_call_builds;
    return declaring("per_call", {{"p"}, {}});
}
std::unique_ptr<Plugin> make_unlike() {
    ++per_call_builds;
    return declaring("per_call", {{"q"}, {}});
}

TEST(CallPlugins, PerCallPluginDeclaringOtherwiseThanItsStandInGetsAListOfItsOwn) {
    struct Case {
        std::string what;
        std::unique_ptr<Plugin> (*make_per_call)();
        bool shares;
    };
    const Case cases[] = {{"alike", make_alike, true}, {"unlike", make_unlike, false}};
    for (const Case& c : cases) {
        const PluginRegistration rows[] = {{"shared", 1, make_shared_row, false, nullptr},
                                           {"per_call", 1, c.make_per_call, false, make_stand_in}};
        const SharedPluginTable table(rows);
        // Reset after the table is made, so that only builds by the two calls are counted.
        per_call_builds = 0;
        const CallPlugins first = table.plugins_for_call();
        const CallPlugins second = table.plugins_for_call();
        // The count is 2 in the unlike case too: the plugin already built to be compared goes into
        // the call's own list.
        EXPECT_EQ(per_call_builds, 2) << c.what << ": the per-call plugin is built once per call";
        EXPECT_EQ(first.index == second.index, c.shares) << c.what;
        EXPECT_EQ(first.plugins[0] == second.plugins[0], c.shares) << c.what;
        // An unlike call also owns its own copy of the "shared" plugin, hence two; the per-call
        // plugin is the last owned in both cases.
        ASSERT_EQ(first.owned.size(), c.shares ? 1u : 2u) << c.what;
        EXPECT_EQ(first.plugins[1], first.owned.back().get()) << c.what;
        // The answer has one flag per plugin in list order. "shared" declares "s" and is not
        // asked; for "q" the second flag is true only if the index was made from the plugin
        // actually built.
        const auto prefilter_asks = first.index->prefilter->plugins_to_ask(c.shares ? "p" : "q");
        EXPECT_EQ(prefilter_asks, (std::vector<bool>{false, true})) << c.what << ": indexed for its own literals";
    }
}

}  // namespace
}  // namespace zantibrel
