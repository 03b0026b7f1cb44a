/*
 * Builds one synthetic git log of at least eight mebibytes and sends it through run_vcs_ai_road
 * once per table entry, so that a road that returns nothing or grows its input shows up at scale.
 * The parsed command, the block input, the view and the settings are made once and shared by all
 * runs. The dictionary manager and the metadata map are new for each run, so no road sees
 * another's entries.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/dictionary_manager/dictionary_manager.hpp"
#include "plugins/vcs/plugin/ai_roads.hpp"
#include "plugins/vcs/plugin/command_recognition.hpp"

namespace zantibrel {
namespace {

// A git log of about `target` bytes in its full, stat and patch forms, with
// decorations, reflog lines, thousands of distinct paths and one line of
// two megabytes.
std::string generated_git_log(std::size_t target) {
    std::string log = "git log -p --stat\n";
    // The size is tested before an entry is added, so the log ends on a whole entry, at or just
    // past the target.
    for (std::size_t n = 0; log.size() < target; ++n) {
        const std::string id = std::to_string(1000000000 + n) + "abcdef0123456789abcdef0123456789";
        const std::string path = "src/module" + std::to_string(n % 4000) + "/file" + std::to_string(n) + ".c";
        // Entry 0 passes this test, so the first commit is decorated, and the summary checked on
        // the log road relies on that.
        log += "commit " + id + (n % 7 == 0 ? " (HEAD -> main, origin/main)\n" : "\n");
        log += "Author: Dev " + std::to_string(n % 13) + " <dev" + std::to_string(n % 13) + "@example.com>\n";
        log += "Date:   Mon Jan 5 14:03:09 2024 +0100\n\n    Fix parser number " + std::to_string(n) + "\n";
        if (n == 3) log += "    " + std::string(2 << 20, 'x') + "\n";
        log += "\n " + path + " | 2 +-\n 1 file changed, 1 insertion(+), 1 deletion(-)\n\n";
        log += "diff --git a/" + path + " b/" + path + "\n--- a/" + path + "\n+++ b/" + path +
               "\n@@ -1,2 +1,2 @@\n-int a;\n+int b;\n context\n";
        if (n % 50 == 0) log += id.substr(0, 7) + " HEAD@{" + std::to_string(n) + "}: checkout: moving from a to b\n";
    }
    return log;
}

// Every road over a large generated log returns, never writes more than
// it read, and the log road keeps the first commit's summary.
TEST(VcsAiRoadsLarge, EveryRoadReturnsOnALargeLog) {
    const std::string log = generated_git_log(8u << 20);
    const std::optional<VcsCommandLine> echoed = parse_vcs_command_line(log);
    const VcsBlockInput block = read_vcs_block_input(log);
    const VcsText view(log);
    const VcsLosslessSettings settings;
    struct Road {
        VcsRoad road;
        VcsKind tool;
        bool show;
    };
    const Road roads[] = {{VcsRoad::Status, VcsKind::Git, false}, {VcsRoad::Diff, VcsKind::Git, false},
                          {VcsRoad::Log, VcsKind::Git, false},    {VcsRoad::Log, VcsKind::Git, true},
                          {VcsRoad::Other, VcsKind::Git, false},  {VcsRoad::CvsHistory, VcsKind::Cvs, false},
                          {VcsRoad::Generic, VcsKind::Git, false}};
    for (const Road& road : roads) {
        const auto manager = std::make_shared<DictionaryManager>();
        const PluginContext context{manager};
        // The input takes the tool before the road, the reverse of the field order in Road.
        const VcsAiRoadInput input{road.tool, road.road, road.show, echoed, block, view, settings, context};
        std::map<std::string, std::string> metadata;
        const std::string result = run_vcs_ai_road(input, metadata);
        const std::string where = metadata["mode"];
        EXPECT_LE(result.size(), log.size()) << where;
        EXPECT_FALSE(result.empty()) << where;
        if (road.road == VcsRoad::Log && !road.show) {
            // Entry 0 in short form: the first ten characters of its id, dev0 from the mail
            // address, the date without seconds and zone, and origin/main cut to o/main.
            EXPECT_NE(result.find("1000000000 @dev0 20240105 14:03 [HEAD -> main, o/main] Fix parser number 0"),
                      std::string::npos)
                << result.substr(0, 300);
        }
    }
}

}  // namespace
}  // namespace zantibrel
