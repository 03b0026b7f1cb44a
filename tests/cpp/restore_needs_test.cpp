/*
 * Checks what restore_needs derives from an input: the call plugins it declines, whether the
 * pipeline tag is kept, and which restore steps it lists. Each case puts one input through it and
 * compares all three, looking inside the list only when the input is expected to produce one.
 */
#include "core/compression_pipeline/restore_needs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plugins/registry.hpp"

namespace zantibrel {
namespace {

// Order counts when the names are compared: for the input with $PY before $JST the expected order
// is still java_stack, then python_traceback.
std::vector<std::string> declined_names(const RestoreNeeds& needs) {
    std::vector<std::string> names;
    for (const Plugin* plugin : needs.declined) names.emplace_back(plugin->name());
    return names;
}

// Also false when there is no list at all, so a false answer means "not listed" only after
// has_value has been checked.
bool lists(const RestoreNeeds& needs, std::string_view step) {
    return needs.restores && std::ranges::find(*needs.restores, step) != needs.restores->end();
}

// The input alone decides which plugins stand aside and which restores the
// result lists; placeholder-like words are the dictionary's care, not this.
TEST(RestoreNeeds, DeclinesThePluginsWhoseMarkersTheInputHolds) {
    const CallPlugins plugins = builtin_call_plugins();
    struct Case {
        std::string input;
        std::vector<std::string> declined;
        bool keeps_pipeline_tag;
        bool listed;
    };
    const Case cases[] = {
        {"plain text\n", {}, false, false},
        {"cost $5 and $P1 and $M2 and $PK1\n", {}, false, false},
        {"cost $S|3 here\n", {"smart_code"}, false, true},
        {"$PY|EX|x\n$JST|a\n", {"java_stack", "python_traceback"}, false, true},
        {"$JSON|{}\n$YAML|\n$W|A|x\n", {"json", "web_log", "yaml"}, false, true},
        {"echo $PL\n", {}, true, true},
        {"x // [FUZZY_DUP] base=$P1\n", {}, false, true},
    };
    for (const auto& c : cases) {
        const RestoreNeeds needs = restore_needs(c.input, plugins);
        EXPECT_EQ(declined_names(needs), c.declined) << c.input;
        EXPECT_EQ(needs.keeps_pipeline_tag, c.keeps_pipeline_tag) << c.input;
        ASSERT_EQ(needs.restores.has_value(), c.listed) << c.input;
        if (!c.listed) continue;
        for (const std::string& name : c.declined) EXPECT_FALSE(lists(needs, name)) << c.input << " " << name;
        EXPECT_TRUE(lists(needs, "ansible")) << c.input;
        EXPECT_EQ(lists(needs, kPipelineMarkersRestore), !c.keeps_pipeline_tag) << c.input;
        // Holds for the [FUZZY_DUP] input too: its marker declines no plugin, yet it makes a list
        // exist that leaves this step out.
        EXPECT_FALSE(lists(needs, kNearDuplicatesRestore)) << c.input;
    }
}

}  // namespace
}  // namespace zantibrel
