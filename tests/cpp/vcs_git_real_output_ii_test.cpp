#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "plugins/vcs/tools/git/git_ai_compactors.hpp"
#include "plugins/vcs/tools/git/parsers.hpp"
#include "plugins/vcs/tools/git/process_parser.hpp"
#include "sample_files.hpp"

namespace zantibrel::vcs_git {
namespace {

// A real git sample under the command that printed it.
std::string real_sample(std::string_view command, std::string_view file) {
    return std::string(command) + "\n" +
           testing::read_file(std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "real" / "git" / file);
}

TEST(GitRealOutput, StatusKeepsEveryPath) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"status.txt", "git status\nBR:main\nD README.md\nM retry.py\n? README.md\n? todo.txt"},
        {"docs_status.txt", "git status\nBR:main\nM index.html\n? notes.txt"},
        // The conflicted path under "Unmerged paths:" stays, with its kind of
        // conflict and the state the merge waits in.
        {"conflict_status.txt", "git status\nBR:main\nYou have unmerged paths.\n[both modified] settings.ini"},
    };
    for (const auto& [file, compacted] : cases) {
        EXPECT_EQ(compact_git_status_for_ai(real_sample("git status", file)), compacted) << file;
    }
}

TEST(GitRealOutput, MergeConflictWrittenShort) {
    EXPECT_EQ(process_parser(kGitMergeParser, real_sample("git merge feature", "merge_conflict.txt")),
              "git merge feature\nAuto-merging settings.ini\n!CONFLICT:settings.ini\n"
              "Automatic merge failed; fix conflicts and then commit the result.");
}

}  // namespace
}  // namespace zantibrel::vcs_git
