// A plugin claims a slice by its structure, not by a word or a mark that
// another tool's output holds too: each text below is one tool's output in
// the shape it prints, and the plugin named must take no slice of it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/plugin_dispatcher/plugin_dispatcher.hpp"
#include "plugins/registry.hpp"
#include "sample_slices.hpp"

namespace zantibrel {
namespace {

// The plugin each slice of the text goes to, as the sequential road cuts them.
std::vector<std::string> taking_plugins(const std::string& text) {
    // Every call builds its own dispatcher over the whole built-in set, so a text's answer cannot
    // depend on a text run before it, and the named plugin is judged among the others, as in a
    // real dispatch, rather than by asking it alone.
    const PluginDispatcher dispatcher(builtin_plugins());
    std::vector<std::string> plugins;
    for (const SliceInput& slice : testing::paragraph_slices(text)) {
        // One entry is pushed for each slice, in slice order, so the vector's length is the number
        // of slices. The string "(none)" equals no plugin name in the tables below, so it cannot
        // be mistaken for one of them.
        plugins.push_back(testing::taking_plugin(dispatcher, slice, "(none)"));
    }
    return plugins;
}

// One row of the first test: a text, the plugin that must keep off it and, where there is one, the
// plugin that must take it.
struct ForeignText {
    // Only a label for the failure message; nothing is matched against it.
    std::string tool;
    std::string text;
    // Compared with the dispatcher's answer as an exact string, so it must be spelled as the
    // plugin names itself: with a name no plugin bears, the row would pass whatever happened.
    std::string not_taken_by;
    std::string taken_by;  // where the text has a plugin of its own; empty otherwise
};

// Each text carries something the named plugin's own input also has. The go vet row opens with "#
// " as a markdown heading does, but path:line:column records follow it; the sqlite3 and xmllint
// rows hold real statements and tags, but indented under error lines with a caret beneath.
TEST(ToolOutputClaims, NoPluginTakesAnotherToolsTextByOneMark) {
    // Only the JSON log row fills taken_by. Its traceback sits inside a string value with escaped
    // line feeds, so the text is still three lines of one JSON object each, and those belong to
    // ndjson.
    const ForeignText cases[] = {
        {"go vet: a package header over its records",
         "# example.com/orders/report\n"
         "report/report.go:6:9: fmt.Sprintf format %s has arg len(lines) of wrong type int\n"
         "report/report.go:17:2: unreachable code\n",
         "markdown", ""},
        {"prove: TAP diagnostics",
         "#   Failed test 'never goes below zero'\n"
         "#   at t/stock.t line 8.\n"
         "#          got: '-1'\n"
         "#     expected: '0'\n"
         "# Looks like you failed 1 test of 4.\n",
         "markdown", ""},
        {"a JSON log whose record holds a traceback",
         "{\"level\": \"INFO\", \"message\": \"GET /orders/43 200\"}\n"
         "{\"level\": \"ERROR\", \"message\": \"GET /orders/44 failed\", \"exception\": \"Traceback (most recent call "
         "last):\\n  File \\\"/srv/api/service.py\\\", line 26, in <module>\\n    lookup(44)\\nKeyError: "
         "'customer'\\n\"}\n"
         "{\"level\": \"WARNING\", \"message\": \"slow response for /orders/45: 2300 ms\"}\n",
         "python_traceback", "ndjson"},
        {"php -l",
         "PHP Parse error:  syntax error, unexpected token \"}\" in Cart.php on line 6\n"
         "Errors parsing Cart.php\n",
         "gcc_log", ""},
        {"make over gcc -fdiagnostics-format=json",
         "cc -Wall -fdiagnostics-format=json   -c -o stock.o stock.c\n"
         "[{\"kind\": \"error\", \"locations\": [{\"caret\": {\"line\": 15, \"file\": \"stock.c\", \"column\": 12}}], "
         "\"option_url\": \"https://gcc.gnu.org/onlinedocs/gcc/Warning-Options.html\", \"children\": [], "
         "\"message\": \"'missing_total' undeclared (first use in this function)\"}]\n"
         "make: *** [<builtin>: stock.o] Error 1\n",
         "gcc_log", ""},
        {"sqlite3: statements quoted under their errors",
         "Parse error near line 5: no such column: x\n"
         "  SELECT total / 0, x FROM orders;\n"
         "                    ^--- error here\n"
         "Parse error near line 6: near \"SELEC\": syntax error\n"
         "  SELEC customer FROM orders;\n"
         "  ^--- error here\n",
         "sql", ""},
        {"xmllint: markup quoted under its errors",
         "catalog.xml:8: parser error : xmlParseEntityRef: no name\n"
         "    <name>Nut & washer</name>\n"
         "               ^\n"
         "catalog.xml:9: parser error : Opening and ending tag mismatch: price line 9 and pric\n"
         "    <price>0.05</pric>\n"
         "                      ^\n",
         "xml_html", ""},
        {"a server's log that could not bind its port",
         "2026-12-15 09:00:01 INFO starting the orders service on 127.0.0.1:8080\n"
         "2026-12-15 09:00:01 ERROR bind failed: Address already in use\n"
         "2026-12-15 09:00:02 INFO shutting down\n",
         "webpack_vite", ""},
        {"configure's config.log: the platform probe",
         "uname -m = x86_64\n"
         "uname -r = 6.1.0-18-amd64\n"
         "uname -s = Linux\n"
         "/usr/bin/uname -p = unknown\n"
         "/bin/uname -X     = unknown\n",
         "xcode_log", ""},
    };
    for (const ForeignText& c : cases) {
        const std::vector<std::string> plugins = taking_plugins(c.text);
        // Every slice is checked, since a text may be cut into several and a single one going to
        // the wrong plugin is enough to spoil the result.
        for (const std::string& plugin : plugins) EXPECT_NE(plugin, c.not_taken_by) << c.tool;
        if (!c.taken_by.empty()) {
            // Comparing whole vectors also pins the cut: the text must stay one slice. Two slices
            // that both went to ndjson would fail here.
            EXPECT_EQ(plugins, std::vector<std::string>{c.taken_by}) << c.tool;
        }
    }
}

// The same plugins still take their own text, where the marks stand as their
// tools print them.
TEST(ToolOutputClaims, EachPluginStillTakesItsOwnText) {
    // Pairs of a text and the plugin that must take it. The second python_traceback row has no
    // "Traceback" header, only the File line, the caret and the SyntaxError, so a rule that
    // insisted on the header would fail it. The sql and xml_html rows start at the first column,
    // unlike the quoted statements and markup above.
    const std::pair<std::string, std::string> cases[] = {
        {"# Release checklist\nBuild the wheels on every platform before tagging.\n", "markdown"},
        {"Traceback (most recent call last):\n  File \"/srv/api/service.py\", line 26, in <module>\n    lookup(44)\n"
         "KeyError: 'customer'\n",
         "python_traceback"},
        {"  File \"/srv/api/settings.py\", line 3\n    port = = 80\n           ^\nSyntaxError: invalid syntax\n",
         "python_traceback"},
        {"  VITE v5.0.12  ready in 320 ms\n", "webpack_vite"},
        {"SELECT id, total FROM orders WHERE total > 10;\nUPDATE orders SET total = 0 WHERE id = 4;\n", "sql"},
        {"<catalog>\n  <item sku=\"bolt-12\">\n    <name>Bolt</name>\n  </item>\n</catalog>\n", "xml_html"},
        {"CompileC /tmp/build/a.o /src/app/a.m normal x86_64 objective-c (in target 'App' from project 'App')\n"
         "    cd /src/app\n"
         "    /usr/bin/clang -x objective-c -c /src/app/a.m -o /tmp/build/a.o\n",
         "xcode_log"},
    };
    for (const auto& [text, plugin] : cases) {
        // Each slice must go to the named plugin, so a text that is split and only partly taken
        // fails as well.
        for (const std::string& taken : taking_plugins(text)) EXPECT_EQ(taken, plugin) << text;
    }
}

}  // namespace
}  // namespace zantibrel
