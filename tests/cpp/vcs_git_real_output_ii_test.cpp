#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "plugins/vcs_git_plugin/methods.hpp"
#include "plugins/vcs_git_plugin/parsers.hpp"
#include "plugins/vcs_git_plugin/process_parser.hpp"
#include "sample_files.hpp"
#include "vcs_block_test_support.hpp"

namespace zantibrel::vcs_git {
namespace {

using testing::kVcsToolRoutes;

// Real git status and merge output under the command that printed it, as
// the AI road's git entries and parsers compact it.
TEST(GitRealOutput, StatusAndMergeCompactRealOutput) {
    struct Case {
        std::string_view sample;
        std::string_view command;
        std::string (*entry)(const VcsBlockInput&);
        std::string_view compacted;
    };
    const Case cases[] = {
        {"status.txt", "git status", compact_git_status_for_ai,
         "git status\nBR:main\nD README.md\nM retry.py\n? README.md\n? todo.txt"},
        {"docs_status.txt", "git status", compact_git_status_for_ai, "git status\nBR:main\nM index.html\n? notes.txt"},
        // The conflicted path under "Unmerged paths:" stays.
        {"conflict_status.txt", "git status", compact_git_status_for_ai, "git status\nBR:main\nM settings.ini"},
        {"merge_conflict.txt", "git merge feature",
         [](const VcsBlockInput& in) { return process_parser(kGitMergeParser, in.text); },
         "git merge feature\nAuto-merging settings.ini\n!CONFLICT:settings.ini\n"
         "Automatic merge failed; fix conflicts and then commit the result."},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(c.command) + "\n" +
                                 testing::read_file(std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "real" / "git" / c.sample);
        EXPECT_EQ(c.entry(read_vcs_block_input(text, kVcsToolRoutes)), c.compacted) << c.sample;
    }
}

}  // namespace
}  // namespace zantibrel::vcs_git
