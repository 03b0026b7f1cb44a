#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/dictionary_engine/dictionary_expansion.hpp"
#include "core/dictionary_manager/dictionary_manager.hpp"
#include "base/utils/ansi.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugin_harness.hpp"
#include "core/text_slicer/diff_hunk_tracker.hpp"
#include "plugins/vcs/plugin/command_recognition.hpp"
#include "plugins/vcs/plugin/thread_switches.hpp"
#include "plugins/vcs/plugin/vcs_plugin.hpp"
#include "plugins/vcs/shared/document/hunk_line_tracker.hpp"
#include "sample_files.hpp"
#include "vcs_trouble_survival.hpp"

namespace zantibrel {
namespace {

const std::filesystem::path kReal = std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "real";

// Each real version-control sample with the command that printed it, as
// the samples' README lists them.
std::vector<std::pair<std::string, std::string>> samples_with_commands() {
    static const std::vector<std::string> kTools = {"git", "hg", "svn", "cvs", "bzr", "darcs", "fossil"};
    const std::string readme = testing::read_file(kReal / "README.md");
    const std::regex row(R"(\| `([a-z]+)/([a-z_]+\.txt)` \| [^|]+ \| `([^`]+)` \|)");
    std::vector<std::pair<std::string, std::string>> samples;
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), row); it != std::sregex_iterator(); ++it) {
        const std::string tool = (*it)[1];
        if (std::find(kTools.begin(), kTools.end(), tool) == kTools.end()) continue;
        samples.emplace_back(tool + "/" + std::string((*it)[2]), (*it)[3]);
    }
    return samples;
}

std::string ascii_lowered(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The trouble a line reports: "error", "conflict" or "fail", as it stands
// in the line in any case; none for a line of advice in parentheses.
std::vector<std::string> trouble_words(std::string_view line) {
    const std::string trimmed(trim_unicode_space(line));
    if (trimmed.starts_with("(")) return {};
    const std::string lower = ascii_lowered(trimmed);
    std::vector<std::string> words;
    for (const char* word : {"error", "conflict", "fail"}) {
        if (lower.find(word) != std::string::npos) words.emplace_back(word);
    }
    return words;
}

// The names a trouble line is about: its words holding a '.' or a '/'
// inside them (files, paths, versions), without the quotes and the
// punctuation around them.
std::vector<std::string> named_things(std::string_view line) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t end = line.find_first_of(" \t", start);
        if (end == std::string_view::npos) end = line.size();
        std::string_view word = line.substr(start, end - start);
        while (!word.empty() && std::string_view("'\"`(),;:.").find(word.front()) != std::string_view::npos) {
            word.remove_prefix(1);
        }
        while (!word.empty() && std::string_view("'\"`(),;:.").find(word.back()) != std::string_view::npos) {
            word.remove_suffix(1);
        }
        if (word.find_first_of("./") != std::string_view::npos) names.emplace_back(word);
        start = end + 1;
    }
    return names;
}

// Every real sample of every tool, under its echoed command, on every road:
// the road returns, never writes more than it read, and every line that
// reports an error, a conflict or a failure still says so, with the files
// it names.
TEST(VcsAiRoadsRealOutput, EveryRoadKeepsTheTroubleItReads) {
    static const VcsCommandSource source =
        vcs_command_source_of(std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "route_capabilities" / "vcs_tools");
    const VcsPlugin plugin(default_vcs_overridable_settings(), source);
    const auto samples = samples_with_commands();
    ASSERT_GE(samples.size(), 40U);
    for (const auto& [sample, command] : samples) {
        const std::string text = command + "\n" + testing::read_file(kReal / sample);
        for (std::uint8_t family = 0; family <= 4; ++family) {
            const ScopedVcsThreadSwitches switches(true, family);
            testing::PluginHarness harness;
            const PluginOutput out = harness.run(plugin, text);
            const std::string compacted = testing::only_text(out);
            const std::string where = sample + " family " + std::to_string(family);
            ASSERT_TRUE(out.metadata.has_value() && out.metadata->contains("mode")) << where;
            EXPECT_LE(compacted.size(), text.size()) << where;
            const std::string restored = expand(harness.manager->build_dictionary(), compacted);
            const std::string lowered = ascii_lowered(restored);
            std::size_t start = 0;
            while (start < text.size()) {
                const std::size_t end = std::min(text.find('\n', start), text.size());
                const std::string line = strip_ansi_codes(std::string_view(text).substr(start, end - start));
                const std::vector<std::string> troubles = trouble_words(line);
                for (const std::string& word : troubles) {
                    EXPECT_NE(lowered.find(word), std::string::npos)
                        << where << ": \"" << line << "\" no longer says " << word << ":\n"
                        << compacted;
                }
                for (const std::string& name : troubles.empty() ? std::vector<std::string>{} : named_things(line)) {
                    EXPECT_NE(restored.find(name), std::string::npos)
                        << where << ": \"" << line << "\" no longer names " << name << ":\n"
                        << compacted;
                }
                start = end + 1;
            }
        }
    }
}

// Every real sample of every tool, under its echoed command, with a report
// of trouble after the command and at its end, in its tool's shape and in
// another program's naming a quoted file: every road and forced family
// keeps the report, whatever its parser reads.
TEST(VcsAiRoadsRealOutput, EveryRoadKeepsAReportOfTrouble) {
    static const VcsCommandSource source =
        vcs_command_source_of(std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "route_capabilities" / "vcs_tools");
    const VcsPlugin plugin(default_vcs_overridable_settings(), source);
    for (const auto& [sample, command] : samples_with_commands()) {
        const std::string tool = sample.substr(0, sample.find('/'));
        const std::string text = command + "\n" + testing::read_file(kReal / sample);
        for (const std::string_view report : {testing::tool_report_of_trouble(tool),
                                              std::string_view("x-helper: error: cannot open 'x.dat': denied")}) {
            testing::expect_report_survives_every_family(plugin, sample, testing::with_report_around(text, report),
                                                         report);
        }
    }
}

bool holds_line(std::string_view text, std::string_view line) {
    return ("\n" + std::string(text) + "\n").find("\n" + std::string(line) + "\n") != std::string::npos;
}

// The lines of every hunk in the text, as written.
std::vector<std::string> hunk_lines_of(std::string_view text) {
    std::vector<std::string> lines;
    DiffHunkTracker hunks;
    for_each_line_piece(text, [&](const LinePiece& piece) {
        if (hunks.step(piece.content)) lines.emplace_back(piece.content);
    });
    return lines;
}

// The text of the first group of every line outside hunks that the
// sample's shape matches whole, where that text is not empty; none for a
// sample without a shape.
std::vector<std::string> first_groups_of_lines(const std::map<std::string, std::regex>& shapes,
                                               const std::string& sample, std::string_view text) {
    const auto found = shapes.find(sample);
    std::vector<std::string> groups;
    if (found == shapes.end()) return groups;
    HunkLines hunks;
    for_each_line_piece(text, [&](const LinePiece& piece) {
        if (hunks.step(piece.content)) return;
        std::smatch match;
        const std::string line(piece.content);
        if (std::regex_match(line, match, found->second) && !match[1].str().empty()) groups.push_back(match[1]);
    });
    return groups;
}

// The source text of every line of an annotate sample: what stands after
// the tool's own columns.
std::vector<std::string> annotated_source_texts(const std::string& sample, std::string_view text) {
    static const std::map<std::string, std::regex> kSourceAfter = {
        {"hg/annotate.txt", std::regex(R"(^\S+ \d+: (.*)$)")},
        {"svn/annotate.txt", std::regex(R"(^\s*\d+\s+\S+ (.*)$)")},
        {"cvs/annotate.txt", std::regex(R"(^\S+\s+\([^)]*\): (.*)$)")},
        {"bzr/annotate.txt", std::regex(R"(^\d+\s+\S+ \| (.*)$)")},
        // darcs writes a blank after each line it quotes.
        {"darcs/annotate.txt", std::regex(R"(^\d+: .* \| (.*) $)")},
        {"fossil/annotate.txt", std::regex(R"(^\S+ \S+\s+\d+: (.*)$)")},
    };
    return first_groups_of_lines(kSourceAfter, sample, text);
}

// The lines of every commit message of a log sample, as the tool indents
// them, each without that indentation: what stands after each tool's own
// fields, line by line (hunk lines aside).
std::vector<std::string> message_lines(const std::string& sample, std::string_view text) {
    static const std::regex kGitMessage(R"(^    (\S.*)$)");
    static const std::map<std::string, std::regex> kMessageOf = {
        {"git/log_patches.txt", kGitMessage},
        {"git/docs_log.txt", kGitMessage},
        {"git/docs_log_patches.txt", kGitMessage},
        {"hg/log.txt", std::regex(R"(^summary:\s+(.*)$)")},
        {"svn/log.txt", std::regex(R"(^(?!-{8})(?!r\d+ \| )(\S.*)$)")},
        // cvs: the lines that are no field, no rule and no revision number.
        {"cvs/log.txt", std::regex(R"(^(?!revision )([^:=\-\t][^:]*)$)")},
        {"bzr/log.txt", std::regex(R"(^  (\S.*)$)")},
        {"darcs/log.txt", std::regex(R"(^  \* (.*)$)")},
        {"fossil/log.txt", std::regex(R"(^\d\d:\d\d:\d\d \[[0-9a-f]+\] (?:\*[A-Z]+\* )*(.*) \(user: [^()]*\)$)")},
    };
    return first_groups_of_lines(kMessageOf, sample, text);
}

// Whether the text holds a character of the private use area (U+E000 …
// U+F8FF), whose three bytes open with EE or EF.
bool holds_private_use(std::string_view text) {
    for (std::size_t at = 0; at + 2 < text.size(); ++at) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const auto second = static_cast<unsigned char>(text[at + 1]);
        if (lead == 0xEE || (lead == 0xEF && second < 0xA4)) return true;
    }
    return false;
}

// Every real sample of every tool and the hand-made log of patches: each
// line of a hunk and the source text of each annotated line come back as
// written on every road, each line of a log's commit messages on the log
// road. No road leaves a mark of its own in what it returns.
TEST(VcsAiRoadsRealOutput, EveryRoadGivesContentBackAsWritten) {
    static const VcsCommandSource source =
        vcs_command_source_of(std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "route_capabilities" / "vcs_tools");
    const VcsPlugin plugin(default_vcs_overridable_settings(), source);
    auto samples = samples_with_commands();
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& [sample, command] : samples) {
        texts.emplace_back(sample, command + "\n" + testing::read_file(kReal / sample));
    }
    const std::filesystem::path patches =
        std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "diff" / "handmade_log_patches_html_table.txt";
    texts.emplace_back("handmade log of patches", "git log -p\n" + testing::read_file(patches));
    std::size_t logs_read = 0;
    for (const auto& [sample, text] : texts) {
        const std::vector<std::string> hunk_lines = hunk_lines_of(strip_ansi_codes(text));
        const std::vector<std::string> source_texts = annotated_source_texts(sample, text);
        const std::vector<std::string> messages = message_lines(sample, text);
        if (!messages.empty()) ++logs_read;
        ASSERT_FALSE(holds_private_use(text)) << sample;
        for (std::uint8_t family = 0; family <= 4; ++family) {
            const ScopedVcsThreadSwitches switches(true, family);
            testing::PluginHarness harness;
            const std::string compacted = testing::only_text(harness.run(plugin, text));
            // Colour codes are the terminal's, not the content's.
            const std::string restored = strip_ansi_codes(expand(harness.manager->build_dictionary(), compacted));
            const std::string where = sample + " family " + std::to_string(family);
            for (const std::string& line : hunk_lines) {
                EXPECT_TRUE(holds_line(restored, line)) << where << ": no line \"" << line << "\" in:\n" << restored;
            }
            EXPECT_FALSE(holds_private_use(restored)) << where << ":\n" << restored;
            if (family == 0 || family == 2) {
                for (const std::string& message : messages) {
                    EXPECT_NE(restored.find(message), std::string::npos)
                        << where << ": no message \"" << message << "\" in:\n"
                        << restored;
                }
            }
            for (const std::string& source_text : source_texts) {
                EXPECT_NE(restored.find(source_text), std::string::npos)
                    << where << ": no \"" << source_text << "\" in:\n"
                    << restored;
            }
        }
    }
    // Every log sample the messages are read from held some.
    EXPECT_EQ(logs_read, 9U);
}

// git's real runs with colour forced and without, under their echoed
// command and without one: every road reads the coloured run as a terminal
// shows it, so it gives what it gives the plain run.
TEST(VcsAiRoadsRealOutput, ARunInColourTakesEveryRoadAsItsPlainTwin) {
    static const VcsCommandSource source =
        vcs_command_source_of(std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "route_capabilities" / "vcs_tools");
    const VcsPlugin plugin(default_vcs_overridable_settings(), source);
    const std::filesystem::path twins = std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "colour_twins" / "git";
    const std::pair<std::string, std::string> runs[] = {
        {"diff", "git diff"}, {"log", "git log -p --stat"}, {"log_graph", "git log --graph"}, {"status", "git status"}};
    for (const auto& [name, command] : runs) {
        const std::string plain = testing::read_file(twins / (name + ".plain.txt"));
        const std::string coloured = testing::read_file(twins / (name + ".colour.txt"));
        ASSERT_NE(plain, coloured) << name;
        for (const std::string& echoed : {std::string(), command + "\n"}) {
            for (std::uint8_t family = 0; family <= 4; ++family) {
                const ScopedVcsThreadSwitches switches(true, family);
                testing::PluginHarness plain_harness;
                testing::PluginHarness coloured_harness;
                const std::string plain_restore = expand(plain_harness.manager->build_dictionary(),
                                                         testing::only_text(plain_harness.run(plugin, echoed + plain)));
                const std::string coloured_restore =
                    expand(coloured_harness.manager->build_dictionary(),
                           testing::only_text(coloured_harness.run(plugin, echoed + coloured)));
                EXPECT_EQ(coloured_restore, plain_restore) << name << " family " << int{family} << " " << echoed;
            }
        }
    }
}

}  // namespace
}  // namespace zantibrel
