#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <oneapi/tbb/task_arena.h>

#include "core/compression_pipeline/chunk_worker.hpp"
#include "core/compression_pipeline/compression_pipeline.hpp"
#include "core/compression_pipeline/pipeline_config.hpp"
#include "core/rehydration_pipeline/rehydration_pipeline.hpp"
#include "base/yaml/yaml_data.hpp"
#include "counting_stop.hpp"
#include "plugins/registry.hpp"
#include "result/result_json_writer.hpp"

namespace zantibrel {
namespace {

// The tokens as one text: Text as it is, a reference as "<" + its dictionary
// text + ">", so that a test sees order, line breaks and entries at once.
std::string render(const std::vector<Token>& tokens, const Dictionary& dictionary) {
    std::string out;
    for (const Token& token : tokens) {
        if (token.is_text()) {
            out += token.text_value();
        } else if (const auto* ref = std::get_if<Token::DictRef>(&token.value)) {
            const std::string* entry = dictionary.macros.find(ref->token);
            out += "<" + (entry ? *entry : "?" + ref->token) + ">";
        } else {
            out += "[other token]";
        }
    }
    return out;
}

// One chunk's tokens rendered, and how many entries it held of its own.
struct OneChunk {
    std::string rendered;
    std::size_t own_entries;
};

// One chunk holding the whole text, compacted by a worker whose dispatcher
// has no plugins, so every slice comes back as it went in.
OneChunk compress_one_chunk(const std::string& text, std::uint8_t slicer_mode, bool interns_into_call = false) {
    const PipelineConfig config = PipelineConfig::defaults();
    const PluginDispatcher dispatcher{PluginList{}};
    const auto call_manager = std::make_shared<DictionaryManager>();
    const ChunkInputs inputs{call_manager, config.scratch, true,
                             slicer_mode,  dispatcher,     slicer_mode == PipelineConfig::kLineMode,
                             true,         false,          interns_into_call};
    const InputChunk chunk{MaybeOwnedText(std::string_view(text)), 0, 1, nullptr};
    std::vector<PreparedChunk> prepared;
    prepared.push_back(prepare_chunk(chunk, dispatcher));
    decide_repeats(prepared);
    const ChunkResult result = compress_chunk(chunk, prepared.front(), inputs);
    return {render(result.tokens, call_manager->build_dictionary()), result.own_entries};
}

TEST(ChunkWorker, RepeatedLinesBecomeReferencesInTheirPlace) {
    struct Case {
        const char* name;
        std::uint8_t mode;
        std::string text;
        std::string rendered;
    };
    const Case cases[] = {
        {"reference after the open paragraph", PipelineConfig::kParagraphMode,
         "first line here\nrepeated line!!\nmiddle\nrepeated line!!\nlast\n",
         "first line here\nrepeated line!!\nmiddle\n<repeated line!!\n>last"},
        {"carriage return dropped from the key", PipelineConfig::kParagraphMode,
         "crlf line text\r\ncrlf line text\nend\r\n", "crlf line text\n<crlf line text\n>end"},
        {"last line without line feed has its own key", PipelineConfig::kParagraphMode, "tail line 12\ntail line 12\r",
         "tail line 12\ntail line 12"},
        {"eleven bytes and a line feed are enough", PipelineConfig::kParagraphMode,
         "eleven byte\neleven byte\neleven byte", "eleven byte\n<eleven byte\n>eleven byte"},
        {"short lines are never references", PipelineConfig::kParagraphMode, "ten bytes\nten bytes\n",
         "ten bytes\nten bytes"},
        {"references in a row", PipelineConfig::kParagraphMode, "again and again\nagain and again\nagain and again\nx",
         "again and again\n<again and again\n><again and again\n>x"},
        {"blank line closes a paragraph", PipelineConfig::kParagraphMode, "para one line\n\npara one line\n",
         "para one line\n<para one line\n>"},
        {"line mode keeps its line-feed tokens", PipelineConfig::kLineMode,
         "short\nrepeat me please\nrepeat me please\nend", "short\nrepeat me please\n<repeat me please\n>end"},
        {"empty line in line mode", PipelineConfig::kLineMode, "\n", "\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compress_one_chunk(c.text, c.mode).rendered, c.rendered) << c.name;
    }
}

// A chunk interning straight into the call's manager, one that has handed
// out no id, makes the tokens and entries a manager of its own would, and
// holds no entry of its own.
TEST(ChunkWorker, AChunkInterningIntoTheCallsManagerMakesWhatItsOwnWould) {
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        text += "line " + std::to_string(i % 700) + " of the chunk, said again\n";
        if (i % 11 == 0) text += "\n";
    }
    for (const std::uint8_t mode : {PipelineConfig::kParagraphMode, PipelineConfig::kLineMode}) {
        const OneChunk own = compress_one_chunk(text, mode);
        const OneChunk into_call = compress_one_chunk(text, mode, true);
        EXPECT_TRUE(into_call.rendered == own.rendered) << int{mode};
        EXPECT_EQ(own.own_entries, 700u) << int{mode};
        EXPECT_EQ(into_call.own_entries, 0u) << int{mode};
    }
}

// Numbered distinct lines with a few lines that repeat all over the input,
// about 2.4 MB: eight workers get chunks of their own. No line is a stack
// frame: the plugins that know frames shorten them on purpose.
std::string numbered_lines_with_repeats() {
    std::string text;
    for (int i = 0; i < 60000; ++i) {
        if (i > 0) text += '\n';
        if (i % 97 == 5) {
            text += "heartbeat: service alive and well";
        } else if (i % 1013 == 7) {
            text += "    retrying com.example.Worker on pool 42";
        } else {
            text += "line " + std::to_string(i) + ": request handled with status " + std::to_string(200 + i % 7);
        }
    }
    return text;
}

CompressionOutput compress_with_workers(const std::string& text, int workers,
                                        PipelineConfig config = PipelineConfig::defaults()) {
    oneapi::tbb::task_arena arena(workers);
    return arena.execute([&] {
        CompressionPipeline pipeline(std::move(config), builtin_plugins(), PipelineMetrics(MetricsSettings{}));
        return pipeline.compress(text).value();
    });
}

std::string restore(const CompressionOutput& output) {
    const RehydrationPipeline rehydration(output.dictionary, builtin_plugins());
    return rehydration.rehydrate(output).value();
}

TEST(ParallelRoad, EveryWorkerCountRestoresEveryLineInPlace) {
    const std::string text = numbered_lines_with_repeats();
    for (const int workers : {1, 2, 8}) {
        const CompressionOutput output = compress_with_workers(text, workers);
        EXPECT_EQ(output.metadata.slice_count, 0u) << workers;
        EXPECT_EQ(output.metadata.original_size, text.size()) << workers;
        EXPECT_FALSE(output.dictionary.macros.size() == 0) << workers << " workers made no reference";
        // The code restore ends the last line with a line feed, as every line.
        EXPECT_TRUE(restore(output) == text + "\n") << workers << " workers";
    }
}

// Tool output of many kinds with lines that repeat all over, about 2 MB.
std::string mixed_tool_output() {
    std::string text;
    for (int i = 0; text.size() < 2'000'000; ++i) {
        text += "[" + std::to_string(i % 200 + 1) + "/200] /usr/bin/g++ -O2 -Iinclude -c src/mod" +
                std::to_string(i % 37) + "/file" + std::to_string(i % 11) + ".cpp -o build/obj/file.o\n";
        text += "src/mod" + std::to_string(i % 37) + "/file.cpp:" + std::to_string(i % 900) +
                ":5: warning: unused variable 'x' [-Wunused-variable]\n";
        text += "\x1b[32mINFO\x1b[0m step " + std::to_string(i % 3000) + ": done\n";
        text += "2024-03-14T10:" + std::to_string(10 + i % 50) + ":00Z GET /api/v1/users/" + std::to_string(i % 500) +
                " 200 com.example.service.Handler\n";
        if (i % 7 == 0) text += "\n";
    }
    return text;
}

// The written result without the one figure that is a measured time.
std::string written_without_time(CompressionOutput output) {
    output.metadata.processing_time_ms = 0;
    return write_compression_output(output);
}

TEST(ParallelRoad, SameInputGivesTheSameResultOnEveryRunAndWorkerCount) {
    const std::string text = mixed_tool_output();
    const CompressionOutput first = compress_with_workers(text, 8);
    EXPECT_FALSE(first.dictionary.macros.size() == 0) << "no line became a reference";
    const std::string expected = written_without_time(first);
    for (const int workers : {1, 2, 8}) {
        for (int run = 0; run < 5; ++run) {
            EXPECT_TRUE(written_without_time(compress_with_workers(text, workers)) == expected)
                << workers << " workers, run " << run;
        }
    }
}

// With the chunks' least size lowered, the input is cut into as many chunks
// as the road makes; it is joined back at every cut the same way whichever
// worker finished which chunk, and restores in full.
TEST(ParallelRoad, EveryCutJoinsTheSameOnEveryWorkerCount) {
    PipelineConfig config = PipelineConfig::defaults();
    config.min_chunk_bytes = 4096;
    const std::string text = numbered_lines_with_repeats();
    const std::string expected = written_without_time(compress_with_workers(text, 1, config));
    for (const int workers : {1, 2, 8}) {
        const CompressionOutput output = compress_with_workers(text, workers, config);
        EXPECT_TRUE(written_without_time(output) == expected) << workers << " workers";
        EXPECT_TRUE(restore(output) == text + "\n") << workers << " workers";
    }
}

// The module writes a result from the lists its chunks made, never gathered
// into one: it reads as the gathered result, texts of neighbouring lists
// written as one Text token where the lists' cut falls inside a run of them.
TEST(ParallelRoad, AResultLeftInItsChunksListsWritesAsTheGatheredOne) {
    PipelineConfig config = PipelineConfig::defaults();
    config.min_chunk_bytes = 4096;
    config.merges_text_runs = false;
    const auto shared = std::make_shared<const PipelineConfig>(config);
    const std::string text = mixed_tool_output();
    auto gathered = CompressionPipeline(shared, builtin_plugins(), PipelineMetrics(MetricsSettings{})).compress(text);
    auto in_runs = CompressionPipeline(shared, builtin_plugins(), PipelineMetrics(MetricsSettings{}))
                       .compress_valid_utf8_in_runs(text);
    ASSERT_TRUE(gathered.ok());
    ASSERT_TRUE(in_runs.ok());
    EXPECT_GT(in_runs.value().tokens.runs().size(), 10u);
    in_runs.value().metadata.processing_time_ms = 0;
    EXPECT_TRUE(write_compression_output_releasing(in_runs.value()) == written_without_time(gathered.value()));
}

// A pipeline keeps its entries from one call to the next. The room that
// finds a text's entry is let go once a call's dictionary is built, and is
// made again when the next call interns: that call finds every text the
// first one interned, so the same input gives the same result again, on
// both roads.
TEST(ParallelRoad, APipelineUsedAgainFindsTheTextsItsFirstCallInterned) {
    std::string text;
    for (int i = 0; i < 40000; ++i) {
        text += "/srv/app/module_" + std::to_string(i) + "/file_" + std::to_string(i) + ".py\n";
    }
    for (const std::uint64_t parallel_threshold : {std::uint64_t{1} << 40, std::uint64_t{1}}) {
        PipelineConfig config = PipelineConfig::defaults();
        config.min_chunk_bytes = 4096;
        config.parallel_threshold = parallel_threshold;
        CompressionPipeline pipeline(std::move(config), builtin_plugins(), PipelineMetrics(MetricsSettings{}));
        const CompressionOutput first = pipeline.compress(text).value();
        EXPECT_EQ(first.dictionary.paths.size(), 40000u);
        const std::string expected = written_without_time(first);
        EXPECT_TRUE(written_without_time(pipeline.compress(text).value()) == expected) << parallel_threshold;
    }
}

// One line is the call's only chunk: on a pipeline's first call it interns
// straight into the call's manager, on a later call (the manager has handed
// out ids) into its own, whose entries the call's manager adopts. Both give
// the result the line gives on a pipeline of its own, also where a longer
// placeholder would not have paid (an object of one short key).
TEST(ParallelRoad, TheOnlyChunkGivesOneResultWhereverItInterns) {
    PipelineConfig config = PipelineConfig::defaults();
    config.parallel_threshold = 1;
    const auto shared = std::make_shared<const PipelineConfig>(config);
    // An object of many members, whose keys become entries, or many paths.
    const auto one_line = [](const std::string& word, bool object) {
        std::string line = object ? "{" : "";
        for (int i = 0; i < 20000; ++i) {
            const std::string number = std::to_string(1000000 + i);
            if (i > 0) line += object ? "," : " ";
            line +=
                object ? "\"" + word + number + "\":" + std::to_string(i) : "/usr/" + word + "/x" + number + "/a.so";
        }
        return object ? line + "}" : line;
    };
    const std::string earlier = one_line("other_key_", true);
    for (const std::string& line :
         {one_line("key_name_", true), one_line("lib", false), std::string("{\"a_short_key\":1}")}) {
        const std::string shown = line.substr(0, 20);
        const CompressionOutput first =
            CompressionPipeline(shared, builtin_plugins(), PipelineMetrics(MetricsSettings{})).compress(line).value();
        EXPECT_NE(first.dictionary.macros.size() + first.dictionary.paths.size(), 0u) << shown;
        CompressionPipeline used(shared, builtin_plugins(), PipelineMetrics(MetricsSettings{}));
        static_cast<void>(used.compress(earlier).value());
        EXPECT_TRUE(written_without_time(used.compress(line).value()) == written_without_time(first)) << shown;
        EXPECT_TRUE(restore(first) == line + "\n") << shown;
    }
}

// Fails on every chunk, from the worker thread.
class ThrowingPlugin : public Plugin {
public:
    std::string_view name() const override { return "throwing"; }
    std::uint8_t priority() const override { return 0; }
    Detection detect(const SliceInput&) const override { return {}; }
    std::optional<PluginOutput> compress(const SliceInput&, PluginContext&, PluginScratch&, Arena&) const override {
        return std::nullopt;
    }
    std::optional<std::string> preprocess(std::string_view) const override {
        throw std::runtime_error("worker failed");
    }
};

// A document of `lines` lines of words under `head`, the line that opens the
// value they stand in, with runs of one or two blank lines among them; `last`
// ends the value's last line.
std::string document_with_value_over_lines(const std::string& head, const std::string& last, int lines) {
    std::string text = "name: long\ndata:\n  before: 1\n" + head + "\n";
    for (int i = 0; i < lines; ++i) {
        text += "    words of line " + std::to_string(i % 97) + (i % 13 == 0 ? " and more" : "");
        if (i + 1 == lines) text += last;
        text += i % 5 == 0 ? "\n\n\n" : (i % 2 == 0 ? "\n\n" : "\n");
    }
    return text + "  after: 2\nkind: end\n";
}

// A stream of Services holding one ConfigMap, `before` Services into the
// stream, whose script holds blank lines among its 3,000 lines.
std::string services_with_config_map(int before, int services) {
    std::string script;
    for (int i = 0; i < 3000; ++i) {
        script += i % 7 == 6 ? std::string("\n")
                             : "    INSERT INTO t" + std::to_string(i % 40) + " VALUES (" + std::to_string(i) + ");\n";
    }
    std::string text;
    for (int i = 0; i < services; ++i) {
        if (i == before) text += "---\napiVersion: v1\nkind: ConfigMap\ndata:\n  init.sql: |\n" + script;
        text += "---\napiVersion: v1\nkind: Service\nmetadata:\n  name: svc-" + std::to_string(i) +
                "\nspec:\n  ports:\n    - port: 80\n      targetPort: " + std::to_string(8000 + i) + "\n";
    }
    return text;
}

// Past 1 MiB a chunk cut may fall inside a value longer than a chunk, and a
// document may open with a key in any shape: a reader reads the restored
// text to the same data, one chunk or many, on one worker or eight. The
// chunks' least size is lowered so that a value of tens of kilobytes spans
// several chunks, as one of megabytes does at the module's sizes.
TEST(ParallelRoad, ADocumentsDataHoldsAcrossEveryChunkCut) {
    const std::pair<std::string, std::string> cases[] = {
        {"literal", document_with_value_over_lines("  body: |", "", 2400)},
        {"folded", document_with_value_over_lines("  body: >", "", 2400)},
        {"folded strip", document_with_value_over_lines("  body: >-", "", 2400)},
        {"plain", document_with_value_over_lines("  body: first words", "", 2400)},
        {"double-quoted", document_with_value_over_lines("  body: \"first words", "\"", 2400)},
        {"config map first", services_with_config_map(0, 600)},
        {"config map at a quarter", services_with_config_map(150, 600)},
        {"config map in the middle", services_with_config_map(300, 600)},
        {"config map at three quarters", services_with_config_map(450, 600)},
        {"config map last", services_with_config_map(599, 600)},
        {"first key holding a blank", "my key: 1\nsummary: one\n\n  two\n"},
        {"first key holding a blank, trailing blank", "my key: 1\nk: |\n  lead \n  x\n"},
        {"first key holding blanks, a value over blank lines", "my first key: one\n\n  two\nk: v\n"},
        {"first key holding blanks, its value going on past a blank line", "my key: one\n  two\n\n  three\nk: v\n"},
        {"first key holding blanks, the entry after a blank line", "my key: one\n  two\n\n  three\n\nk: v\n"},
        {"quoted first key", "'my key': 1\nsummary: one\n\n  two\n"},
        {"complex first key", "? my key\n: 1\nk: |\n  lead \n  x\n"},
    };
    PipelineConfig lowered = PipelineConfig::defaults();
    lowered.parallel_threshold = 1;
    lowered.min_chunk_bytes = 4096;
    for (const auto& [name, text] : cases) {
        for (const auto& [config, workers] :
             {std::pair{lowered, 1}, std::pair{lowered, 8}, std::pair{PipelineConfig::defaults(), 1}}) {
            const std::string back = restore(compress_with_workers(text, workers, config));
            EXPECT_EQ(judge_yaml_data(text, back, YamlDataSought::any), YamlJudgement::same_data)
                << name << ", " << workers << " workers, threshold " << config.parallel_threshold;
        }
    }
}

TEST(ParallelRoad, AnExceptionOnAWorkerReachesTheCaller) {
    const std::string text(3 * 1048576, 'x');
    oneapi::tbb::task_arena arena(4);
    arena.execute([&] {
        PluginList plugins;
        plugins.push_back(std::make_unique<ThrowingPlugin>());
        CompressionPipeline pipeline(PipelineConfig::defaults(), std::move(plugins),
                                     PipelineMetrics(MetricsSettings{}));
        try {
            static_cast<void>(pipeline.compress(text));
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "worker failed");
        }
    });
}

using testing::CountingStop;

// Compresses in the chunks the lowered least size makes, asking `stop`.
CompressionOutput compress_asking(const std::string& text, int workers, StopCheck& stop) {
    PipelineConfig config = PipelineConfig::defaults();
    config.min_chunk_bytes = 4096;
    oneapi::tbb::task_arena arena(workers);
    return arena.execute([&] {
        CompressionPipeline pipeline(std::move(config), builtin_plugins(), PipelineMetrics(MetricsSettings{}));
        pipeline.stop_when(stop);
        return pipeline.compress(text).value();
    });
}

TEST(ParallelRoad, AStopCheckThatNeverAsksLeavesTheResultAsItIs) {
    PipelineConfig config = PipelineConfig::defaults();
    config.min_chunk_bytes = 4096;
    const std::string text = mixed_tool_output();
    const std::string expected = written_without_time(compress_with_workers(text, 4, config));
    CountingStop never(0);
    EXPECT_TRUE(written_without_time(compress_asking(text, 4, never)) == expected);
    // Before each chunk of both loops and after each loop.
    EXPECT_GT(never.questions(), 60);
}

// Asked first before the chunks are prepared, last before the dictionary is
// built, and now and then within long work: a stop answered at any question
// ends the call, whatever the worker count. How often long work asks
// depends on which thread runs its pieces, so a question near the end of
// one call may not come in the next: a call that was never asked that
// question ends as usual.
TEST(ParallelRoad, AStopAskedAtAnyPointEndsTheCall) {
    const std::string text = mixed_tool_output();
    CountingStop never(0);
    static_cast<void>(compress_asking(text, 4, never));
    const int asked = never.questions();
    for (const int workers : {1, 4}) {
        for (const int stop_from : {1, 2, asked / 2}) {
            CountingStop stop(stop_from);
            EXPECT_THROW(static_cast<void>(compress_asking(text, workers, stop)), CallStopped)
                << workers << " workers, stopped from question " << stop_from;
        }
        for (const int stop_from : {asked - 1, asked}) {
            CountingStop stop(stop_from);
            bool stopped = false;
            try {
                static_cast<void>(compress_asking(text, workers, stop));
            } catch (const CallStopped&) {
                stopped = true;
            }
            EXPECT_EQ(stopped, stop.questions() >= stop_from)
                << workers << " workers, stopped from question " << stop_from << ", asked " << stop.questions();
        }
    }
}

// One line whose work is long: the stage checks alone ask a handful of
// times, whatever the line's length.
struct OneLongLine {
    const char* name;
    std::string text;
};

std::vector<OneLongLine> one_long_lines() {
    std::string object = "{";
    std::string paths;
    for (int i = 0; i < 60'000; ++i) {
        object += (i > 0 ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
        paths += "/usr/lib/x" + std::to_string(1'000'000 + i) + "/a.so ";
    }
    object += "}";
    std::string short_paths;
    for (int i = 0; i < 100'000; ++i) short_paths += "a/b:";
    // No plugin takes it: its work is the detects' scans.
    std::string words;
    for (int i = 0; i < 300'000; ++i) words += "w" + std::to_string(i) + " ";
    return {{"short paths", short_paths},
            {"an object of many members", object},
            {"distinct paths", paths},
            {"words", words}};
}

// A line's matches, a document's values and the entries it makes are asked
// about as they go, so a stop wanted midway ends the call there; asking
// changes no result.
TEST(ParallelRoad, AStopAskedWithinOneLongLinesWorkEndsTheCall) {
    for (const auto& [name, text] : one_long_lines()) {
        const std::string expected = written_without_time(compress_with_workers(text, 2));
        CountingStop never(0);
        EXPECT_TRUE(written_without_time(compress_asking(text, 2, never)) == expected) << name;
        EXPECT_GT(never.questions(), 12) << name;
        CountingStop stop(never.questions() / 2);
        EXPECT_THROW(static_cast<void>(compress_asking(text, 2, stop)), CallStopped) << name;
    }
}

}  // namespace
}  // namespace zantibrel
