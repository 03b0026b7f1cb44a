/*
 * Checks how a message reaches the user: a language is chosen from environment variables or the
 * system, its catalogue is searched for a key, and the "{}" marks in the text found are filled
 * with values in order. A key missing in the chosen language is looked up in English, and if it is
 * missing there too the key itself is shown. The environment, the system language and the lookup
 * can be passed in as functions, so these tests can replace them and do not depend on the machine
 * they run on.
 */
#include "core/messages/message_catalog.hpp"
#include "core/messages/message_language.hpp"
#include "core/messages/translate.hpp"
#include "base/utils/fill_marks.hpp"
#include "base/utils/utf8.hpp"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zantibrel {
namespace {

// Written out by hand and used by both loops over the catalogues: a language that is not listed
// here is not checked by them.
constexpr MessageLanguage kAllLanguages[] = {
    MessageLanguage::English,  MessageLanguage::SimplifiedChinese,
    MessageLanguage::Arabic,   MessageLanguage::German,
    MessageLanguage::Spanish,  MessageLanguage::French,
    MessageLanguage::Japanese, MessageLanguage::Korean,
    MessageLanguage::Russian,  MessageLanguage::TraditionalChinese,
};

// Counts exact "{}" pairs, moving on by 2 after each so that none is counted twice: "Loaded
// config: {} ({})" gives 2. A mark with something inside, such as "{:.2}", is not counted, just as
// it is not filled.
std::size_t count_marks(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = text.find("{}"); pos != std::string_view::npos; pos = text.find("{}", pos + 2)) ++count;
    return count;
}

TEST(MessageCatalogs, EveryLanguageHoldsTheEnglishKeysWithTheSameMarks) {
    const MessageCatalog& english = load_message_catalog(MessageLanguage::English);
    // A fixed number, so adding or removing a message means changing it here. It also catches a
    // source that could not be parsed, which would give an empty catalogue and leave the loops
    // below nothing to compare.
    ASSERT_EQ(english.size(), 375u);
    for (const MessageLanguage language : kAllLanguages) {
        const MessageCatalog& catalog = load_message_catalog(language);
        const auto index = message_language_index(language);
        // Equal sizes together with the search for each English key rule out extra keys as well as
        // missing ones.
        ASSERT_EQ(catalog.size(), english.size()) << "language " << index;
        for (const auto& [key, text] : english) {
            const auto found = catalog.find(key);
            // Has to stop the test on a missing key, because the next two checks read through the
            // iterator.
            ASSERT_NE(found, catalog.end()) << "language " << index << " lacks " << key;
            // Compares the number of marks, not their meaning. Values are filled in by position,
            // so a translation has to mention them in the same order as the English text.
            EXPECT_EQ(count_marks(found->second), count_marks(text)) << "language " << index << " " << key;
            EXPECT_TRUE(is_valid_utf8(found->second)) << key;
        }
    }
}

TEST(MessageCatalogs, CataloguesAreTranslatedNotCopies) {
    const MessageCatalog& english = load_message_catalog(MessageLanguage::English);
    for (const MessageLanguage language : kAllLanguages) {
        // English compared with itself would give 0 differing texts and fail the limit below.
        if (language == MessageLanguage::English) continue;
        const MessageCatalog& catalog = load_message_catalog(language);
        // More than 250 of the 375 texts must differ, so at most 124 may be the same as in
        // English.
        std::size_t differing = 0;
        for (const auto& [key, text] : english) differing += catalog.at(key) != text ? 1 : 0;
        // Tool names and shell commands stay as they are; everything else is translated.
        EXPECT_GT(differing, 250u) << "language " << message_language_index(language);
    }
}

TEST(MessageCatalogs, KeysOfTheDiagnosticsCarryTheirEnglishTexts) {
    // These texts are fixed word for word, marks included. "Ratio: {:.2}" holds no plain "{}", so
    // filling leaves it as it is; a later test relies on that.
    const std::map<std::string, std::string> expected = {
        {"core_framework_config_summary_failed", "Failed to load framework configs: {}, using empty config"},
        {"core_framework_config_summary_loaded", "Loaded {} framework configs"},
        {"core_framework_config_loaded", "Loaded config: {} ({})"},
        {"core_framework_config_load_failed", "Failed to load config file {}: {}"},
        {"vcs_unknown_tool_whitelist", "[zantibrel:vcs] unknown VCS tool key in command_whitelists: {}"},
        {"vcs_unknown_tool_signatures", "[zantibrel:vcs] unknown VCS tool key in signatures: {}"},
        {"vcs_invalid_env_config", "[zantibrel:vcs] invalid ZANTIBREL_VCS_CONFIG: {}"},
        {"vcs_no_valid_layer_config",
         "[zantibrel:vcs] no valid {} vcs_plugin config found; using previous defaults/overrides"},
        {"vcs_invalid_layer_config", "[zantibrel:vcs] invalid {} config {}: {}"},
        {"plugin_desc_ansi_cleaner", "ANSI escape sequence cleaner"},
        {"dict_size", "Dictionary size: {} items"},
        {"plugin_detect", "Plugin {} detected match with confidence {}"},
        {"core_regex_invalid_pattern", "Invalid regex pattern '{}': {}"},
        {"stats_ratio", "Ratio: {:.2}"},
    };
    for (const auto& [key, text] : expected) {
        EXPECT_EQ(lookup_message(MessageLanguage::English, key), std::optional<std::string_view>(text)) << key;
    }
    // A missing key gives no value rather than an empty text. That difference is what lets the
    // translation step go on to its next choice.
    EXPECT_EQ(lookup_message(MessageLanguage::German, "no_such_key"), std::nullopt);
}

TEST(MessageCatalogs, UnreadableSourceGivesAnEmptyCatalogue) {
    // Parsing is all or nothing: in the third case the valid entry "a" is lost too because "b" is
    // a number. Text after the closing brace, a missing brace or an array instead of an object has
    // the same result.
    const struct {
        std::string_view source;
        std::size_t size;
    } cases[] = {
        {R"({"a": "x", "b": "y {}"})", 2},
        {R"({"a": "x"} trailing)", 0},
        {R"({"a": "x", "b": 3})", 0},
        {R"({"a": "x")", 0},
        {R"(["a"])", 0},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_message_catalog(c.source).size(), c.size) << c.source;
}

TEST(MessageLanguageChoice, FirstSetVariableDecides) {
    using Env = std::map<std::string, std::string, std::less<>>;
    // Encoding and "@" parts are ignored, "fr:en" gives its first entry, and case and the choice
    // of "-" or "_" do not matter. For Chinese, the region or script picks the catalogue: TW, HK
    // and Hant the traditional one, CN, SG and Hans the simplified one. A language without a
    // catalogue, such as "pt_BR", gives English.
    const struct {
        Env env;
        std::optional<std::string> system;
        MessageLanguage expected;
    } cases[] = {
        {{{"KORVELIN_LOCALE", "zh_TW.UTF-8"}}, {}, MessageLanguage::TraditionalChinese},
        {{{"KORVELIN_LOCALE", "ZH_HANT"}}, {}, MessageLanguage::TraditionalChinese},
        {{{"KORVELIN_LOCALE", "zh-HK"}}, {}, MessageLanguage::TraditionalChinese},
        {{{"KORVELIN_LOCALE", "zh_CN.UTF-8"}}, {}, MessageLanguage::SimplifiedChinese},
        {{{"KORVELIN_LOCALE", "zh-SG"}}, {}, MessageLanguage::SimplifiedChinese},
        {{{"KORVELIN_LOCALE", "zh_Hans"}}, {}, MessageLanguage::SimplifiedChinese},
        {{{"LANG", "de_DE@euro"}}, {}, MessageLanguage::German},
        {{{"LANG", "de_DE.UTF-8@euro"}}, {}, MessageLanguage::German},
        {{{"LANGUAGE", "fr:en"}, {"LANG", "de_DE"}}, {}, MessageLanguage::French},
        {{{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "ko_KR"}}, {}, MessageLanguage::Japanese},
        {{{"LC_MESSAGES", "ru_RU"}, {"LANG", "es_ES"}}, {}, MessageLanguage::Russian},
        {{{"LANG", "ar_EG"}}, {}, MessageLanguage::Arabic},
        {{{"LANG", "C"}}, {}, MessageLanguage::English},
        {{{"LANG", "POSIX"}}, {}, MessageLanguage::English},
        {{{"LANG", "C.UTF-8"}}, {}, MessageLanguage::English},
        {{{"LANG", "pt_BR"}}, {}, MessageLanguage::English},
        {{{"LANG", "d"}}, {}, MessageLanguage::English},
        // A variable set to the empty text still decides: the system is asked.
        {{{"KORVELIN_LOCALE", ""}, {"LANG", "de_DE"}}, {}, MessageLanguage::English},
        {{{"KORVELIN_LOCALE", ""}, {"LANG", "de_DE"}}, "ja-JP", MessageLanguage::Japanese},
        // A value that is not UTF-8 counts as not set.
        {{{"KORVELIN_LOCALE", "fr\xFF"}, {"LANG", "de_DE"}}, {}, MessageLanguage::German},
        {{}, "ja-JP", MessageLanguage::Japanese},
        {{}, "zh-TW", MessageLanguage::TraditionalChinese},
        {{}, {}, MessageLanguage::English},
    };
    for (const auto& c : cases) {
        const auto environment = [&](std::string_view name) -> std::optional<std::string> {
            // The map's transparent comparison lets a view be searched for without first making a
            // string of it.
            const auto found = c.env.find(name);
            // An entry with an empty value is returned as an empty string, not as absent. The
            // cases with an empty first variable depend on this: they must not go on to LANG.
            return found == c.env.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
        const auto system = [&] { return c.system; };
        // The label is shown on failure. An empty map has no first entry to read, hence "(none)".
        // Otherwise the first name in sorted order is shown, not the one that decided: the French
        // case is labelled "LANG=de_DE", since LANG sorts before LANGUAGE.
        EXPECT_EQ(detect_message_language_with(environment, system), c.expected)
            << (c.env.empty() ? std::string("(none)") : c.env.begin()->first + "=" + c.env.begin()->second);
    }
}

TEST(MessageLanguageChoice, VariablesAreReadInOrder) {
    std::vector<std::string> asked;
    // Reports each variable as not set, so the search has to go through the whole list; a value
    // would end it early and hide the names after it.
    const auto environment = [&](std::string_view name) -> std::optional<std::string> {
        asked.emplace_back(name);
        return std::nullopt;
    };
    detect_message_language_with(environment, [] { return std::optional<std::string>(); });
    EXPECT_EQ(asked, (std::vector<std::string>{"KORVELIN_LOCALE", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}));
}

TEST(FillMarks, ReplacesTheTemplateMarksInOrder) {
    // Missing values leave their marks in place and surplus values are dropped. The text is gone
    // through once: the "{}" that comes in with the value "a{}" stays, and "b" goes to the
    // template's own second mark.
    const struct {
        std::string_view text;
        std::vector<std::string_view> values;
        std::string_view expected;
    } cases[] = {
        {"Loaded config: {} ({})", {"a", "b"}, "Loaded config: a (b)"},
        // Marks inside values are data, not further marks.
        {"Loaded config: {} ({})", {"a{}", "b"}, "Loaded config: a{} (b)"},
        {"Loaded config: {} ({})", {"a"}, "Loaded config: a ({})"},
        {"Loaded config: {} ({})", {"a", "b", "c"}, "Loaded config: a (b)"},
        {"Ratio: {:.2}", {"0.5"}, "Ratio: {:.2}"},
        {"{program} {}", {"x"}, "{program} x"},
        {"{}{}", {"%s", "{0}"}, "%s{0}"},
        {"", {"x"}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(fill_marks(c.text, c.values), c.expected) << c.text;
}

// Stands in for the real catalogues with three entries, so each step of the fallback can be
// reached. The table is static because the views returned point into its strings and must stay
// valid after the return.
std::optional<std::string_view> fake_lookup(MessageLanguage language, std::string_view key) {
    static const std::map<std::pair<MessageLanguage, std::string>, std::string> table = {
        {{MessageLanguage::English, "both"}, "English {}"},
        {{MessageLanguage::German, "both"}, "Deutsch {}"},
        {{MessageLanguage::English, "english_only"}, "only {} here"},
    };
    const auto found = table.find({language, std::string(key)});
    if (found == table.end()) return std::nullopt;
    return std::string_view(found->second);
}

TEST(Translate, FallsBackToEnglishThenToTheKey) {
    const std::string_view value[] = {"v"};
    // "both" has different texts in the two languages, so this shows that German is asked first;
    // "english_only" in the next check shows the step to English.
    EXPECT_EQ(translate_in(MessageLanguage::German, "both", value, fake_lookup), "Deutsch v");
    EXPECT_EQ(translate_in(MessageLanguage::German, "english_only", value, fake_lookup), "only v here");
    // The key comes back unchanged and the value is dropped, since the key has no mark to fill.
    EXPECT_EQ(translate_in(MessageLanguage::German, "missing_key", value, fake_lookup), "missing_key");
    EXPECT_EQ(translate_in(MessageLanguage::English, "missing", value, fake_lookup), "missing");
}

TEST(Translate, UsesTheEmbeddedCatalogues) {
    // No lookup is passed here, so the built-in catalogues are used. The values go into the marks
    // in this order: layer, file, reason.
    const std::string_view values[] = {"repo", "config/vcs_plugin.json", "bad"};
    EXPECT_EQ(translate_in(MessageLanguage::English, "vcs_invalid_layer_config", values),
              "[zantibrel:vcs] invalid repo config config/vcs_plugin.json: bad");
    const std::string german = translate_in(MessageLanguage::German, "vcs_invalid_layer_config", values);
    EXPECT_EQ(german, "[zantibrel:vcs] ungültige repo-Konfiguration config/vcs_plugin.json: bad");
    const std::string_view count[] = {"3"};
    // The key is found, but its text has no plain "{}" mark, so the value "3" is not used. The
    // next check uses a key that no catalogue holds and gets the key back.
    EXPECT_EQ(translate_in(MessageLanguage::English, "stats_ratio", count), "Ratio: {:.2}");
    EXPECT_EQ(translate_in(MessageLanguage::Japanese, "no_such_key", count), "no_such_key");
}

}  // namespace
}  // namespace zantibrel
