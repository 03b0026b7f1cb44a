#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/compression_pipeline/compression_pipeline.hpp"
#include "core/rehydration_pipeline/rehydration_pipeline.hpp"
#include "plugins/registry.hpp"
#include "sample_files.hpp"

namespace zantibrel {
namespace {

// Stands in for a plugin, counting how often its restore step is asked. In
// broadcast mode it declares no marker, so the rehydration asks it for every
// text, as it asked every plugin before restores were described as data.
class CountingRestore final : public Plugin {
public:
    CountingRestore(std::unique_ptr<Plugin> inner, bool broadcast) : inner_(std::move(inner)), broadcast_(broadcast) {}
    std::string_view name() const override { return inner_->name(); }
    std::uint8_t priority() const override { return inner_->priority(); }
    Detection detect(const SliceInput& slice) const override { return inner_->detect(slice); }
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context, PluginScratch& scratch,
                                         Arena& arena) const override {
        return inner_->compress(slice, context, scratch, arena);
    }
    RestoreDescription restore_description() const override {
        return broadcast_ ? RestoreDescription::always_asked() : inner_->restore_description();
    }
    std::optional<std::string> decompress(std::string_view text, const Dictionary& dict) const override {
        ++*asked_;
        return inner_->decompress(text, dict);
    }
    int asked() const { return *asked_; }

private:
    std::unique_ptr<Plugin> inner_;
    bool broadcast_;
    std::shared_ptr<std::atomic<int>> asked_ = std::make_shared<std::atomic<int>>(0);
};

struct CountedPlugins {
    PluginList plugins;
    std::vector<const CountingRestore*> counters;
};

CountedPlugins counted_builtin_plugins(bool broadcast) {
    CountedPlugins counted;
    for (auto& plugin : builtin_plugins()) {
        auto counter = std::make_unique<CountingRestore>(std::move(plugin), broadcast);
        counted.counters.push_back(counter.get());
        counted.plugins.push_back(std::move(counter));
    }
    return counted;
}

std::string outcome(const Result<std::string, RehydrationError>& restored) {
    return restored.ok() ? "restored:" + restored.value() : "failed:" + restored.error().display();
}

std::string restored_by(const CompressionOutput& output, bool broadcast) {
    const RehydrationPipeline pipeline(output.dictionary, counted_builtin_plugins(broadcast).plugins);
    return outcome(pipeline.rehydrate(output));
}

CompressionOutput text_result(std::string text, Dictionary dict = {}) {
    CompressionOutput output;
    output.tokens = {Token::text(std::move(text))};
    output.dictionary = std::move(dict);
    return output;
}

// The restore described as data gives every result the bytes the broadcast
// gave: compressed fixtures and generated tool output, and hand-made texts
// holding each plugin's markers, line-ending quirks and placeholders.
TEST(RestorePass, GivesTheBytesOfTheBroadcastRestore) {
    std::vector<std::pair<std::string, CompressionOutput>> results;
    for (const auto& [name, text] : testing::fixture_and_generated_samples()) {
        CompressionPipeline pipeline(PipelineConfig::defaults(), builtin_plugins(), PipelineMetrics(MetricsSettings{}));
        results.emplace_back(name, pipeline.compress(text).value());
    }
    Dictionary dict;
    dict.paths.insert_or_assign("$P1", "/srv/app/main.py");
    dict.macros.insert_or_assign("$M1", "repeated words");
    dict.packages.insert_or_assign("$PK1", "com.example.app");
    const char* const texts[] = {
        "plain text\n",
        "no final line feed",
        "crlf\r\nlines\r\n",
        "lone \r return\n",
        "",
        "$P1 and $M1 and $PK1\n",
        "$PL echo\n$FL $P1\n",
        "x // [FUZZY_DUP] base=$M1, patch=0:repeated->many\n",
        "$PY|EX|ValueError|bad\n$PY|FL|$P1|12|main\n",
        "$JEX|java.lang.Error|boom\n$JST|$PK1.Main|run|Main.java|3\n$JCB|java.io.IOException|x\n",
        "$ND|FL|$P1|3|4\n",
        "$XC|E|$P1|1|2|broken\n",
        "$SYS|host|app|msg\r\n",
        "$DB|a|b\n",
        "$W|A|1.2.3.4|-|x\n",
        "$JSON|{\"a\":\"$P1\"}",
        "$YAML|\nkey: $P1\n",
        "int x;$S|3y\n$PK1 call\n",
        "$S|99999999999\n",
    };
    for (const char* text : texts) results.emplace_back(text, text_result(text, dict));
    for (const auto& [name, output] : results) {
        EXPECT_EQ(restored_by(output, false), restored_by(output, true)) << name;
    }
}

// decompress asks a plugin's restore step only where the text, as the
// earlier steps left it, holds what its description declares: a restore
// that rewrites its markers away spares every later step. Where all a
// restore that ends every line with a line feed would do is end the last
// line, the rehydration appends the line feed itself and asks no one.
TEST(RestorePass, AsksOnlyTheRestoresWhoseMarkersOccur) {
    // The steps that want a "$", in registry order, up to helm and on.
    const std::vector<std::string> dollar_to_helm = {"ansible",        "artifact_summary", "bazel",
                                                     "cloudformation", "ci_log",           "helm"};
    const auto with = [](std::vector<std::string> names, std::vector<std::string> more) {
        names.insert(names.end(), more.begin(), more.end());
        return names;
    };
    const auto dollar_to_pytest = with(dollar_to_helm, {"protobuf", "pulumi", "pytest"});
    const auto every_dollar = with(dollar_to_pytest, {"rust_go", "smart_path", "terraform"});
    struct Case {
        std::string text;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {"plain text without markers\n", {}},
        {"", {}},
        {"no final line feed", {}},
        {"carriage return\r\n", {}},
        {"lone\rcarriage returns\r", {}},
        {"cost $5\n", every_dollar},
        {"$JSON|{}", with(dollar_to_helm, {"json"})},
        {"$PY|EX|ValueError|bad\n", with(dollar_to_pytest, {"ndjson", "python_traceback"})},
        {"$JST|a|b|c|1\n", with(dollar_to_helm, {"java_stack"})},
        {"$S|3\n", with(dollar_to_pytest, {"rust_go", "smart_code"})},
    };
    for (const auto& c : cases) {
        auto counted = counted_builtin_plugins(false);
        const auto counters = counted.counters;
        const RehydrationPipeline pipeline(Dictionary{}, std::move(counted.plugins));
        ASSERT_TRUE(pipeline.rehydrate(text_result(c.text)).ok()) << c.text;
        std::map<std::string, int> asked;
        for (const CountingRestore* counter : counters) {
            if (counter->asked() > 0) asked[std::string(counter->name())] = counter->asked();
        }
        std::map<std::string, int> expected;
        for (const std::string& name : c.asked) expected[name] = 1;
        EXPECT_EQ(asked, expected) << c.text;
    }
}

}  // namespace
}  // namespace zantibrel
