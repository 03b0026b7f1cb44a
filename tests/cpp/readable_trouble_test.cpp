/*
 * Checks when a compressed form may stand in for its slice: lines that report trouble must stay
 * readable in it, while ordinary lines may vanish. Each table row gives a slice, a form and a
 * restore function; the form is wrapped in text tokens and passed to keeps_trouble_readable, whose
 * answer must equal the row's verdict. Several rows come in pairs that differ in one respect, and
 * so mark where the limit lies.
 */
#include "core/plugin_dispatcher/readable_trouble.hpp"

#include "plugins/plugin_support/text_helpers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zantibrel {
namespace {

// For forms with nothing to expand: they are judged by the very words they are written in.
std::string unchanged(std::string_view compact) { return std::string(compact); }

// Stands for a restore that expands "$P1" to the path it names.
std::string path_restore(std::string_view compact) { return replace_every(compact, "$P1", "/usr/lib/libfoo.so"); }

// Words decide, not layout: a moved location, dropped colour codes or changed punctuation pass as
// long as the message survives. A general word of failure does not make up for a lost message, as
// the npm, lint and pytest rows show.
TEST(ReadableTrouble, EveryLineOfTroubleStaysReadableInTheForm) {
    struct Case {
        // Printed when a row fails, so it names the rule that was broken.
        std::string_view why;
        std::string slice;
        // The pieces of the result in order, each becoming a token of its own. A kept line may
        // stand in a later piece than the note on what was folded.
        std::vector<std::string> form;
        // Placeholders count as what this turns them into. With path_restore, $P1 reads as
        // /usr/lib/libfoo.so and the row passes; with unchanged the same form fails, because the
        // path's words are missing.
        RestoreForReading restore;
        bool readable;
    };
    // One failure among fourteen tests makes the middle line trouble, although it also says
    // "Errors: 0". A tally whose counts of failures and errors are both 0 is no trouble, as a
    // later row shows.
    const std::string maven =
        "[INFO] ----\n[ERROR] Tests run: 14, Failures: 1, Errors: 0, Skipped: 0\nrunning 3 tests\n";
    // Two rows cover words that stand in the form for something else. The server's "File not
    // found" is lost even though the form gives "Not Found" as a reason. Of the cut frame, com,
    // acme and Ledger still appear for the first frame, but Error_Policy and failFast are gone, so
    // it does not count as kept.
    const Case cases[] = {
        {"a slice without trouble says nothing of its form",
         "compiling unit 1\ncompiling unit 2\n",
         {""},
         unchanged,
         true},
        {"a summary over a dropped failure", maven, {"CI|BLOCK SUMMARY|status=success errors=0"}, unchanged, false},
        {"the line kept as written, the rest folded",
         maven,
         {"(1 line suppressed)\n", "[ERROR] Tests run: 14, Failures: 1, Errors: 0, Skipped: 0\nrunning 3 tests"},
         unchanged,
         true},
        {"a go verdict folded into a count",
         "=== RUN   TestA\n--- PASS: TestA (0.00s)\nFAIL\n",
         {"[GO TEST] 1 passed, 0 failed in this block\n"},
         unchanged,
         false},
        {"a traceback's head dropped",
         "Traceback (most recent call last):\n  File \"a.py\", line 1\nValueError: x\n",
         {"!CI|ERROR|msg=ValueError: x"},
         unchanged,
         false},
        {"a compiler line rewritten, its message kept",
         "src/a.c:3:5: error: expected ';' before '}' token\n",
         {"$GCC src/a.c:3:5 error expected ';' before '}' token"},
         unchanged,
         true},
        {"a location moved after the message, every word kept",
         "[ERROR] /src/Cart.java:[18,16] incompatible types: long to int\n",
         {"[JAVAC] Error: incompatible types: long to int in /src/Cart.java:18:16"},
         unchanged,
         true},
        {"colour codes and a time stamp the form leaves out",
         "2024-01-01 10:00:00 \x1b[31mERROR\x1b[0m: disk quota exceeded on volume data\n",
         {"[T+0ms] ERROR disk quota exceeded on volume data"},
         unchanged,
         true},
        {"a record's member names are no words of its form",
         "{\"level\":\"error\",\"msg\":\"disk full on volume data\"}\n",
         {"LOG|E|error|disk full on volume data"},
         unchanged,
         true},
        {"a placeholder its restore expands",
         "fatal: cannot open /usr/lib/libfoo.so\n",
         {"fatal: cannot open $P1"},
         path_restore,
         true},
        {"a placeholder no restore expands",
         "fatal: cannot open /usr/lib/libfoo.so\n",
         {"fatal: cannot open $P1"},
         unchanged,
         false},
        {"a tally of no failures names no trouble",
         "Tests run: 5, Failures: 0, Errors: 0\n",
         {"5 tests passed"},
         unchanged,
         true},
        {"a step summary over npm's reasons",
         "Run npm ci\nnpm ERR! code ERESOLVE\nnpm ERR! ERESOLVE unable to resolve dependency tree\n"
         "##[error]Process completed with exit code 1.\n",
         {"CI|STEP|n=Run npm ci st=failed l=4 e=1 w=0\n!CI|ERROR|s=Run npm ci msg=Process completed with exit code 1."},
         unchanged,
         false},
        {"npm's reasons kept as written",
         "Run npm ci\nnpm ERR! code ERESOLVE\nnpm ERR! ERESOLVE unable to resolve dependency tree\n"
         "##[error]Process completed with exit code 1.\n",
         {"CI|STEP|n=Run npm ci st=failed\nnpm ERR! code ERESOLVE\nnpm ERR! ERESOLVE unable to resolve dependency "
          "tree\n!CI|ERROR|s=Run npm ci msg=Process completed with exit code 1."},
         unchanged,
         true},
        {"apt's line dropped",
         "Reading package lists...\nE: Unable to locate package libqt6-dev\n",
         {"Reading package lists..."},
         unchanged,
         false},
        {"pytest's assertion dropped",
         "    def test_total():\n>       assert total() == 4\nE       assert 3 == 4\n",
         {"[PYTEST] test_total"},
         unchanged,
         false},
        {"a lint finding dropped beside the runner's close",
         "src/billing.py:14:16: F821 undefined name 'undefined_default'\nERROR: script returned exit code 1\n",
         {"CI|STEP|n=job st=failed\n!CI|ERROR|msg=script returned exit code 1"},
         unchanged,
         false},
        {"the same finding rewritten, its message kept",
         "src/billing.py:14:16: F821 undefined name 'undefined_default'\n",
         {"$LINT src/billing.py:14:16 F821 undefined name 'undefined_default'"},
         unchanged,
         true},
        {"a server's own line of trouble, its words standing only in the records' reasons",
         "127.0.0.1 - - [15/Dec/2026 08:59:32] \"GET /.env HTTP/1.1\" 404 -\n"
         "127.0.0.1 - - [15/Dec/2026 08:59:32] code 404, message File not found\n",
         {"!$W|ANOMALY|404 GET /.env|hits=1|r=Not Found"},
         unchanged,
         false},
        {"a frame cut, most of its words standing for other lines",
         "\tat com.acme.Ledger.total(Ledger.java:12)\n\tat com.acme.Error_Policy.failFast(Ledger.java:22)\n"
         "Error: The command exited with status 2\n",
         {"$JST|com.acme|Ledger.total|(Ledger.java:12)\n[STACK] 2 frames (first 1 shown, 1 omitted)\n"
          "Error: The command exited with status 2"},
         unchanged,
         false},
        {"a timeout told by whose it is, kept",
         "ssh: connect to host db1 port 22: Connection timed out\n",
         {"ssh: db1 port 22 Connection timed out (x2)"},
         unchanged,
         true},
        {"a page's tags and attribute names are no words of its form",
         "<html><title>Whoops! There was an error.</title><div class=\"exception_title\">RuntimeException</div>"
         "<div>Quota 5 < 10 exceeded</div></html>\n",
         {"\nWhoops! There was an error.\nRuntimeException\nQuota 5 < 10 exceeded\n"},
         unchanged,
         true},
    };
    for (const Case& c : cases) {
        std::vector<Token> tokens;
        for (const std::string& text : c.form) tokens.push_back(Token::text(text));
        // A failed row does not stop the loop, so one run shows the verdict on the remaining rows
        // too.
        EXPECT_EQ(keeps_trouble_readable(c.slice, tokens, c.restore), c.readable) << c.why;
    }
}

}  // namespace
}  // namespace zantibrel
