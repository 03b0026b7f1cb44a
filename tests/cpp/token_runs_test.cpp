#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/compression_pipeline/compression_pipeline.hpp"
#include "core/rehydration_pipeline/rehydration_pipeline.hpp"
#include "plugins/registry.hpp"
#include "result/result_json_reader.hpp"
#include "result/result_json_writer.hpp"
#include "result/token_runs.hpp"
#include "sample_files.hpp"

namespace zantibrel {
namespace {

// `tokens` cut into runs of the given sizes, the last run taking the rest.
std::vector<std::vector<Token>> cut_into_runs(const std::vector<Token>& tokens, const std::vector<std::size_t>& sizes) {
    std::vector<std::vector<Token>> runs;
    std::size_t from = 0;
    for (const std::size_t size : sizes) {
        const std::size_t to = std::min(tokens.size(), from + size);
        runs.emplace_back(tokens.begin() + static_cast<std::ptrdiff_t>(from),
                          tokens.begin() + static_cast<std::ptrdiff_t>(to));
        from = to;
    }
    runs.emplace_back(tokens.begin() + static_cast<std::ptrdiff_t>(from), tokens.end());
    return runs;
}

std::vector<Token> numbered_texts(std::size_t count) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < count; ++i) tokens.push_back(Token::text(std::to_string(i)));
    return tokens;
}

// Runs are walked in order, empty ones passed over, from the start or from
// any place of the whole stream, as the one list they were cut from.
TEST(TokenRuns, WalksAsTheListTheyWereCutFrom) {
    const std::vector<std::vector<std::size_t>> layouts = {
        {}, {0}, {0, 0, 0}, {1}, {1, 1, 1, 1}, {3, 0, 2, 0}, {0, 5}, {9}, {10}, {4, 4}, {2, 0, 0, 3, 1},
    };
    for (const std::size_t count : {0u, 1u, 7u, 10u}) {
        const std::vector<Token> tokens = numbered_texts(count);
        for (const auto& layout : layouts) {
            const std::vector<std::vector<Token>> runs = cut_into_runs(tokens, layout);
            const TokenRuns walked(runs);
            ASSERT_EQ(walked.size(), tokens.size());
            EXPECT_EQ(walked.empty(), tokens.empty());
            for (std::size_t from = 0; from <= tokens.size(); ++from) {
                std::vector<Token> seen;
                for (auto it = walked.at(from); it != walked.end(); ++it) seen.push_back(*it);
                const std::vector<Token> rest(tokens.begin() + static_cast<std::ptrdiff_t>(from), tokens.end());
                EXPECT_EQ(seen, rest) << count << " tokens from " << from << " in " << layout.size() << " runs";
            }
        }
    }
}

std::string restored(const Result<RestoredText, RehydrationError>& result) {
    return result ? result.value().text : "error: " + result.error().display();
}

// A result read in runs restores to the bytes of the same result read as
// one list: every sample, with its token list cut into small pieces.
TEST(TokenRuns, ResultsReadInRunsRestoreAsOneList) {
    for (const auto& [name, text] : testing::fixture_and_generated_samples()) {
        CompressionPipeline compressor(PipelineConfig::defaults(), builtin_plugins(),
                                       PipelineMetrics(MetricsSettings{}));
        const std::string json = write_compression_output(compressor.compress(text).value());
        const auto one_list = read_compression_output(json, TokenListCut{~std::size_t{0}, 1});
        ASSERT_TRUE(one_list.ok()) << name;
        const RehydrationPipeline whole(one_list.value().dictionary, builtin_call_plugins());
        const std::string expected = restored(whole.rehydrate_measured(one_list.value()));
        for (const std::size_t piece_bytes : {64u, 4096u}) {
            const auto in_runs = read_compression_output_runs(json, TokenListCut{0, piece_bytes});
            ASSERT_TRUE(in_runs.ok()) << name;
            const RehydrationPipeline pipeline(in_runs.value().dictionary, builtin_call_plugins());
            const TokenRuns runs(in_runs.value().tokens.runs());
            EXPECT_EQ(restored(pipeline.rehydrate_measured(runs, in_runs.value().metadata)), expected)
                << name << " in pieces of " << piece_bytes;
        }
    }
}

// A stream long enough to be planned and copied on all cores, in ranges
// that begin inside runs, gives the bytes of the one list: both where the
// walk restores placeholders by pieces and where a repeat makes it write
// token by token.
TEST(TokenRuns, LongStreamsInRunsRestoreAsOneList) {
    Dictionary dict;
    dict.paths.insert_or_assign("$P1", "/srv/app/main.py");
    dict.macros.insert_or_assign("$M1", "repeated words\n");
    const std::vector<Token> kinds = {
        Token::text("at $P1 line\n"), Token::dict_ref("$M1"), Token::marker(MarkerKind::LogLine, "log\n"),
        Token::text("plain "),        Token::dict_ref("$P1"), Token::text("cost $5\n"),
    };
    std::vector<Token> plain;
    for (std::size_t i = 0; i < 70'000; ++i) plain.push_back(kinds[(i * 5) % kinds.size()]);
    std::vector<Token> with_repeat = plain;
    with_repeat[40'000] = Token::repeat(Token::text("again\n"), 3);
    const std::vector<std::vector<std::size_t>> layouts = {{8'191, 1, 0, 20'000, 3}, {1, 33'333, 33'333}};
    for (const auto& tokens : {plain, with_repeat}) {
        CompressionOutput output;
        output.tokens = tokens;
        const RehydrationPipeline pipeline(dict, builtin_call_plugins());
        const auto whole = pipeline.rehydrate_measured(output);
        ASSERT_TRUE(whole) << whole.error().display();
        const std::string& expected = whole.value().text;
        for (const auto& layout : layouts) {
            const std::vector<std::vector<Token>> runs = cut_into_runs(tokens, layout);
            EXPECT_EQ(restored(pipeline.rehydrate_measured(TokenRuns(runs), output.metadata)), expected);
        }
    }
}

}  // namespace
}  // namespace zantibrel
