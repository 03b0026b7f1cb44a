/*
 * Checks the searches that decide whether tool output speaks of trouble: plain error words,
 * phrases that tools print, and exit statuses other than zero. Tables of sample lines pin the
 * answers of each search, from the broad holds_error_word to the stricter says_trouble_in_words,
 * as well as the offsets that find_error_word and error_word_end give. Randomized tests then
 * compare holds_error_word with slow, plain statements of the same rule, on texts glued together
 * from fragments.
 */
#include "base/utils/error_words.hpp"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/utils/text_search.hpp"
#include "random_text.hpp"

namespace zantibrel {
namespace {

TEST(ErrorWords, EveryErrorWordInAnyCaseAndInsideLongerWords) {
    // "FAIL" after fifteen characters starts on the last byte of the first block and runs into the
    // second, so a search confined to single blocks would miss it. The row with a null byte gives
    // its length, 11, because a string_view made from the bare literal would end after "x".
    const std::pair<std::string_view, bool> cases[] = {
        {"ERROR: disk full", true},
        {"job failed", true},
        {"Fatal signal 11", true},
        {"kernel panic", true},
        {"NullPointerException at main", true},
        {"Traceback (most recent call last):", true},
        {"permission Denied", true},
        {"connection REFUSED", true},
        {"ERRORS: 3", true},
        {"an errand, a refusal, a fall", false},
        {"all steps passed", false},
        {"", false},
        // At the edges of sixteen-byte blocks, and in the last bytes.
        {"0123456789abcdeFAIL", true},
        {"0123456789abcdef0123456789abcdEXCEPTION", true},
        {"0123456789abcdef0123456789abcdepanic", true},
        {"0123456789abcdef0123456789abcdefdenie", false},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9refUsed", true},
        {"eRrOr", true},
        {"E R R O R, f-a-i-l, pan ic", false},
        {std::string_view("x\0traceback", 11), true},
    };
    for (const auto& [text, holds] : cases) EXPECT_EQ(holds_error_word(text), holds) << text;
}

// What tools print when they fail names trouble; prose around the same
// words, names in code and tallies of no failures do not.
TEST(ErrorWords, NamesTroubleAsToolsPrintIt) {
    // Small differences decide many rows. "Invalid read" counts but "InvalidArgument" does not,
    // since the word must stand alone; "killed" inside "skilled" does not count either. "Failures:
    // 1" outweighs the "Errors: 0" beside it, while a line whose tallies are all zero names
    // nothing. "E:" needs a blank after it, and its E must be a capital that opens the line.
    const std::pair<std::string_view, bool> lines[] = {
        {"npm ERR! code ERESOLVE", true},
        {"E: Unable to locate package libqt6-dev", true},
        {"E       assert 3 == 4", true},
        {"/usr/bin/ld: cannot find -lssl: No such file or directory", true},
        {"cat: /etc/app.conf: No such file or directory", true},
        {"Can't locate Foo/Bar.pm in @INC", true},
        {"Couldn't open rates.txt", true},
        {"curl: (6) Could not resolve host: example.invalid", true},
        {"unable to access 'https://example.com/repo.git/'", true},
        {"bash: line 1: jq: command not found", true},
        {"src/billing.py:14:16: F821 undefined name 'undefined_default'", true},
        {"undefined reference to `missing_helper'", true},
        {"api/v1/bad31.proto:7:3: \"Foo\" is not defined.", true},
        {"==123== Invalid read of size 4", true},
        {"InvalidArgument: shape mismatch", false},
        {"Out of Memory: Killed process 4242 (java)", true},
        {"Segmentation fault (core dumped)", true},
        {"Aborted", true},
        {"ssh: connect to host db port 22: Connection timed out", true},
        {"CONFLICT (content): Merge conflict in settings.ini", true},
        {"conflicts in 2 files", true},
        {" ! [rejected]        main -> main (fetch first)", true},
        {"HTTP 403 Forbidden", true},
        {"401 Unauthorized", true},
        {"##[error]Process completed with exit code 1.", true},
        {"ERROR: script returned exit code 1", true},
        {"Exited with code exit status 2", true},
        {"The command \"make check\" exited with 2.", true},
        {"##[error]Bash exited with code '2'.", true},
        {"fatal: [web1]: FAILED! => {\"msg\": \"non-zero return code\"}", true},
        {"Tests run: 14, Failures: 1, Errors: 0", true},
        // Prose, names in code and tallies of no failures.
        {"Process completed with exit code 0.", false},
        {"exited with code 0", false},
        {"the exit status tells the caller how it went", false},
        {"Invalidating the cache of 3 modules", false},
        {"a skilled reviewer", false},
        {"    return undefined_total;", false},
        {"isUndefined(value)", false},
        {"Tests run: 5, Failures: 0, Errors: 0", false},
        {"5 passed, 0 failed", false},
        {"Ran 12 tests: 0 errors", false},
        {"E:", false},
        {"EE  text", false},
        {"e: lower case is no apt line", false},
        {"all steps passed", false},
    };
    for (const auto& [line, trouble] : lines) EXPECT_EQ(names_trouble(line), trouble) << line;
}

// A count of no failures before a word that is a key of its own counts
// something else: the key's own count names the trouble.
TEST(ErrorWords, AZeroBeforeAKeyIsNoTallyOfNoFailures) {
    // In "unreachable=0 failed=1" the zero belongs to unreachable, and the "=" after failed gives
    // that word its own count of 1. In "0 failed," no count follows the word, so the zero is its
    // tally.
    const std::pair<std::string_view, bool> lines[] = {
        {"RECAP: web1 ok=3 changed=1 unreachable=0 failed=1", true},
        {"unreachable=0 failed: 2", true},
        {"ran 4, 0 failed, 0 errors", false},
    };
    for (const auto& [line, trouble] : lines) EXPECT_EQ(names_trouble(line), trouble) << line;
}

// A count of error lines counts a line whose word of trouble is a word of
// its own, or opens a part of a CamelCase name; a line holding the letters
// inside another word (a package's name) still names trouble, and stays.
TEST(ErrorWords, SaysTroubleInWordsWhereTheWordStandsAsOne) {
    struct Case {
        std::string_view line;
        // Expected from names_trouble, which also accepts the letters of an error word inside
        // another name.
        bool names;
        // Expected from says_trouble_in_words, the stricter answer: no row is true here without
        // being true for names.
        bool says;
    };
    // One line can hold both kinds of word: in "Setting up liberror-perl (0.17029-2) ... failed"
    // the package name counts for nothing, but the "failed" at the end does. The place within a
    // CamelCase name matters too: "RuntimeError" reports an error, "ErrorHandler" only names a
    // class.
    const Case cases[] = {
        {"ERRORS: 3", true, true},
        {"job failed", true, true},
        {"RuntimeError: boom", true, true},
        {"IOError: closed", true, true},
        {"java.lang.NullPointerException", true, true},
        {"npm ERR! code ELIFECYCLE", true, true},
        {"E: Unable to locate package libqt6-dev", true, true},
        {"##[error]Process completed with exit code 1.", true, true},
        {"2025-06-24 14:36:38 status installed liberror-perl:all 0.17029-2", true, false},
        {"2025-06-24 14:36:38 install liberror-perl:all <none> 0.17029-2", true, false},
        {"tests/test_cart.py::test_total XFAIL", true, false},
        {"Setting up liberror-perl (0.17029-2) ... failed", true, true},
        {"ran 4, 0 failed, 0 errors", false, false},
        // The word inside a file's, a flag's, an identifier's or a package's
        // name: the line stays readable, but reports no error.
        {"cc -o error_utils error_utils.c", true, false},
        {"gcc -Wno-error=unused -c src/error.c", true, false},
        {"rm -f error.log", true, false},
        {"javac -d out src/ErrorHandler.java", true, false},
        {"cp errors.o build/", true, false},
        {"   Compiling error-chain v0.12.4", true, false},
        {"new ErrorHandler(config)", true, false},
        {"run_failed_tests --fail-fast", true, false},
        // A message's own word, beside a name or standing alone.
        {"src/error.c:3:5: error: expected ';'", true, true},
        {"error[E0425]: cannot find value `x` in this scope", true, true},
        {"make: *** [Makefile:3: all] Error 2", true, true},
        {"FAILED tests/test_errors.py::test_total - assert 1 == 2", true, true},
        {"Error: Cannot find module 'error-chain'", true, true},
        {"Caused by: java.lang.IllegalStateException: closed", true, true},
        {"Compiling error-chain failed.", true, true},
    };
    for (const auto& [line, names, says] : cases) {
        EXPECT_EQ(names_trouble(line), names) << line;
        EXPECT_EQ(says_trouble_in_words(line), says) << line;
    }
}

// A mark of a line's opening stands at the text's start or after a line
// feed, and is found where its letter stands.
TEST(ErrorWords, FindsTheLeftmostMarkAndWhereItEnds) {
    struct Case {
        std::string_view text;
        std::size_t at;
        // One past the last byte of the mark, so the mark is the range from at up to but not
        // including end.
        std::size_t end;
    };
    // The mark may be shorter than the word it stands in: in "open failed" it is the four letters
    // "fail", from 5 to 9. An exit status runs through its number: "exit code 137" starts at 11
    // and ends at 24. In the second row the first line takes 17 bytes and its line feed one, which
    // puts the E at 18.
    const Case cases[] = {
        {"E: Unable to locate package libqt6-dev", 0, 1},
        {"collected 3 items\nE       assert 3 == 4", 18, 19},
        {"collected 3 items of the suite in 0.12s\nE: 3 != 4", 40, 41},
        {"ls: cannot access 'x': No such file or directory", 4, 10},
        {"open failed: No such file or directory", 5, 9},
        {"job ended: exit code 137 after 2s", 11, 24},
        {"Exited with code exit status 2", 0, 30},
        {"npm ERR! code ELIFECYCLE", 4, 8},
        {"tests: Segmentation fault here", 7, 25},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(find_error_word(c.text), c.at) << c.text;
        // Given the expected start, not the one just found, so a wrong start and a wrong end are
        // reported separately.
        EXPECT_EQ(error_word_end(c.text, c.at), c.end) << c.text;
    }
}

// Whether the text holds an error word, each word looked for on its own.
bool holds_error_word_one_by_one(std::string_view text) {
    constexpr std::array<std::string_view, 8> kWords = {"error",     "fail",      "fatal",  "panic",
                                                        "exception", "traceback", "denied", "refused"};
    for (const std::string_view word : kWords) {
        // Matches anywhere, even inside a longer word, as holds_error_word does for these eight.
        if (contains_ignoring_ascii_case(text, word)) return true;
    }
    return false;
}

// The word is found where it starts, in every place of a block read at once
// and of the last block, which ends with the text.
TEST(ErrorWords, AFailingExitStatusInEveryRunnersWords) {
    // A status counts when "exit" or "exited" opens a word, is followed by words such as "code",
    // "status" or "with", and leads to a number that is not zero. So "00" does not count, "preexit
    // code 1" has letters in front, "exit is 2" has the wrong word between, and "sys.exit(2)" has
    // none at all.
    const std::pair<std::string_view, bool> cases[] = {
        {"ERROR: script returned exit code 1", true},
        {"##[error]Bash exited with code '2'.", true},
        {"The command \"make test\" exited with 2.", true},
        {"Done. Your build exited with 1.", true},
        {"Exited with code exit status 2", true},
        {"CircleCI received exit code 2", true},
        {"ERROR: Job failed: exit code 137", true},
        {"Process completed with exit code 0.", false},
        {"exit status: 0", false},
        {"Process exited with code 00", false},
        {"the next exit is 2 miles on", false},
        {"sys.exit(2)", false},
        {"preexit code 1", false},
        {"", false},
    };
    for (const auto& [line, failing] : cases) EXPECT_EQ(states_failing_exit_status(line), failing) << line;
}

TEST(ErrorWords, FoundWhereItStartsInEveryPlaceOfTheBlocks) {
    // Mixes plain words with phrases and with both cases, since they are recognized by different
    // rules.
    for (const std::string_view word : {"error", "Refused", "FAIL", "no such file", "ERR!", "Segmentation fault"}) {
        // Sizes run from the bare word to 100 bytes, so texts shorter than one sixteen-byte block
        // and texts of several blocks are both covered.
        for (std::size_t size = word.size(); size <= 100; ++size) {
            for (std::size_t at = 0; at + word.size() <= size; ++at) {
                // The dots are neither letters nor parts of a mark, so a phrase that must open a
                // word can be found at every offset, and nothing matches before it.
                std::string text(size, '.');
                // Overwrites as many bytes as the word has, so the text keeps its size; the last
                // offset puts the word flush with the end.
                text.replace(at, word.size(), word);
                ASSERT_EQ(find_error_word(text), at) << text;
            }
        }
    }
}

TEST(ErrorWords, AgreesWithLookingForEachWord) {
    // The fragments build the eight words only where they happen to meet, often in mixed case.
    // None of the other marks, such as "cannot" or "exit code 1", can be made from them, so on
    // these texts the eight words are the whole rule.
    const std::vector<std::string> pieces = {
        "err",
        "or",
        "ERR",
        "OR",
        "fa",
        "il",
        "tal",
        "FA",
        "IL",
        "pa",
        "nic",
        "PANI",
        "C",
        "exc",
        "ept",
        "ion",
        "EX",
        "tr",
        "ace",
        "back",
        "BA",
        "ck",
        "den",
        "ied",
        "ref",
        "used",
        "FU",
        "r",
        "e",
        "x",
        " ",
        "\n",
        "\xc3\xa9",
        "0123456789abcde",
        std::string(1, '\0'),
        "\x12",
    };
    // The fixed seed makes every run use the same texts, so a failure can be repeated.
    std::mt19937 random(36);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = testing::random_text(random, pieces, 16);
        ASSERT_EQ(holds_error_word(text), holds_error_word_one_by_one(text)) << text;
    }
}

// The rule as a reader states it, one pattern per way a mark stands: the
// block searches must agree with it on text made of the marks' pieces.
bool names_a_mark_by_patterns(const std::string& text) {
    // These count inside longer words as well. The patterns are static because the function runs
    // 20,000 times and building a regex is slow.
    static const std::regex kAnywhere("error|fail|fatal|panic|exception|traceback|denied|refused|err!",
                                      std::regex::icase);
    // No letter may stand before these, but anything may follow: "conflicts" matches through
    // "conflict".
    static const std::regex kOpeningAWord(
        "(^|[^a-z])(cannot|can't|could not|couldn't|unable to|not found|no such file|not defined|"
        "segmentation fault|core dumped|aborted|timed out|conflict|rejected|forbidden|unauthorized|non-zero)",
        std::regex::icase);
    // Closed on both sides, with digits and underscores counted as part of the word, so
    // "undefined_total" and "invalidate" do not match.
    static const std::regex kAsAWord("(^|[^a-z0-9_])(undefined|invalid|killed)($|[^a-z0-9_])", std::regex::icase);
    // At least one of the linking words must follow "exit", and they may repeat, as in "Exited
    // with code exit status 2". Leading zeros are passed over before a digit from 1 to 9 is
    // required, so "code 00" fails where "code 02" would match.
    static const std::regex kFailingStatus("(^|[^a-z])exit(ed)?([ :'\"=]*(code|status|with|exit))+[ :'\"=]*-?0*[1-9]",
                                           std::regex::icase);
    // The one pattern that minds case: a small "e: " at the start of a line is no mark.
    static const std::regex kOpeningALine("(^|\n)E(: |  )");
    for (const std::regex* pattern : {&kAnywhere, &kOpeningAWord, &kAsAWord, &kFailingStatus, &kOpeningALine}) {
        if (std::regex_search(text, *pattern)) return true;
    }
    return false;
}

TEST(ErrorWords, AgreesWithTheRuleStatedAsPatterns) {
    // Marks are split across fragments, as in "cann" and "ot" or "conflic" and "t", so many texts
    // hold near misses. The single "x", "X", "_" and digits land beside marks and test the rules
    // about what may stand next to them.
    const std::vector<std::string> pieces = {
        "cann",     "ot",      "can",    "'t",     "could", " not",    "n't",  " fou",
        "nd",       "unable",  " to",    "no",     " such", " file",   "un",   "defined",
        "inval",    "id",      "ate",    "kill",   "ed",    "s",       "segm", "entation fault",
        "core",     " dumped", "abort",  "time",   "d out", "conflic", "t",    "reject",
        "forb",     "idden",   "unauth", "orized", "exit",  " code ",  "stat", "us",
        "with",     "0",       "2",      "non-",   "zero",  "\n",      "E",    "E:",
        " ",        ":",       "_",      "x",      "err!",  "ERR",     "!",    "fa",
        "il",       "tal",     "den",    "ied",    "'",     "=",       "-",    "X",
        "\xc3\xa9",
    };
    std::mt19937 random(85);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = testing::random_text(random, pieces, 24);
        // Stops at the first disagreement and prints its text, so one faulty rule does not flood
        // the output with thousands of failures.
        ASSERT_EQ(holds_error_word(text), names_a_mark_by_patterns(text)) << text;
    }
}

}  // namespace
}  // namespace zantibrel
