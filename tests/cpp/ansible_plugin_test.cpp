/*
 * Holds the condensing of ansible-playbook output to exact text: results grouped by status on a
 * line for their task, failures kept as written, host counters joined on one recap line and folded
 * lines counted. Two tests run the whole plugin through a harness and one asks it for detection,
 * while the rest call the parser directly. The lowest layer, the line readers, decides which lines
 * count as headers, results and counters. Those readers are checked by hand-picked lines and then
 * against regular expressions on random text. Expected strings are compared whole, so a change in
 * order, spacing or counting shows up here.
 */
#include "plugins/ansible_plugin/ansible_plugin.hpp"

#include <gtest/gtest.h>

#include "base/utils/unicode_pattern.hpp"
#include "plugin_harness.hpp"
#include "plugins/ansible_plugin/parser.hpp"
#include "random_text.hpp"

namespace zantibrel {
namespace {

// Runs the plugin end to end on a small, clean play. The task's own header disappears because its
// summary line carries the name, and changed comes before ok although the ok line was read first.
TEST(AnsiblePlugin, CompressSummarisesTasksAndRecap) {
    const std::string input =
        "PLAY [web] *****\n"
        "TASK [Install nginx] *****\n"
        "ok: [web1]\n"
        "changed: [web2]\n"
        "PLAY RECAP *****\n"
        "web1 : ok=1 changed=0 unreachable=0 failed=0\n"
        "web2 : ok=1 changed=1 unreachable=0 failed=0\n";
    testing::PluginHarness harness;
    const AnsiblePlugin plugin;
    const PluginOutput out = harness.run(plugin, input);
    // Counters for two hosts share one RECAP line, split by " | ", and the colon after each host
    // name is dropped. The input ends in a line feed but the summary does not, a difference that
    // the other expectations for summarised text rely on too.
    EXPECT_EQ(testing::only_text(out),
              "PLAY [web] *****\n"
              "TASK [Install nginx] changed:web2 ok:web1\n"
              "PLAY RECAP *****\n"
              "RECAP: web1 ok=1 changed=0 unreachable=0 failed=0 | web2 ok=1 changed=1 unreachable=0 failed=0");
    EXPECT_EQ(out.plugin_name, "ansible");
}

// A result read before any task header has no task to be filed under, so it is summed on a RESULTS
// line. The compiler error and its location sit between the last result and the recap, and must
// come back in that place, as must the line after the counters.
TEST(AnsiblePlugin, KeepsOtherToolsErrorsAndResultsBeforeAnyTask) {
    const std::string input =
        "PLAY [web] *****\n"
        "failed: [web1] => {\"msg\": \"Permission denied\"}\n"
        "TASK [Build] *****\n"
        "changed: [web1]\n"
        "ok: [web2]\n"
        "ok: [web3]\n"
        "ok: [web4]\n"
        "ok: [web5]\n"
        "ok: [web6]\n"
        "ok: [web7]\n"
        "ok: [web8]\n"
        "ok: [web9]\n"
        "ok: [web10]\n"
        "ok: [web11]\n"
        "ok: [web12]\n"
        "error[E0308]: mismatched types\n"
        "  --> src/main.rs:12:18\n"
        "PLAY RECAP *****\n"
        "web1 : ok=1 changed=1 unreachable=0 failed=1\n"
        "open /etc/shadow: permission denied\n";
    testing::PluginHarness harness;
    // All eleven ok hosts are listed, with no cut at ten, and in the order they were read: sorting
    // the names as text would put web10 ahead of web2. The failing line itself stays in full above
    // its RESULTS line, so web1 appears both as written and in the summary.
    EXPECT_EQ(testing::only_text(harness.run(AnsiblePlugin{}, input)),
              "PLAY [web] *****\n"
              "failed: [web1] => {\"msg\": \"Permission denied\"}\n"
              "RESULTS: failed:web1\n"
              "TASK [Build] *****\n"
              "TASK [Build] changed:web1 ok:web2,web3,web4,web5,web6,web7,web8,web9,web10,web11,web12\n"
              "error[E0308]: mismatched types\n"
              "  --> src/main.rs:12:18\n"
              "PLAY RECAP *****\n"
              "RECAP: web1 ok=1 changed=1 unreachable=0 failed=1\n"
              "open /etc/shadow: permission denied");
}

// Detection ignores case for the command name and allows blanks before a TASK header, yet the
// words "task [3]" in the middle of a sentence must not count. An empty slice gives no match.
TEST(AnsiblePlugin, DetectsPlayInCapitalsAndNothingInAnEmptySlice) {
    const AnsiblePlugin plugin;
    const std::pair<std::string_view, bool> cases[] = {{"PLAY [all] ***", true},
                                                       {"$ ANSIBLE-PLAYBOOK site.yml", true},
                                                       {"Plan: 1 to add", false},
                                                       {"", false},
                                                       {"waiting for task [3] to finish", false},
                                                       {"  TASK [Install nginx] ****", true}};
    for (const auto& [text, matched] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        // The whole Detection is compared, so a miss must carry the same 0.9 as a match. The f
        // suffix keeps the expected value a float, since 0.9 as a double is a different number.
        EXPECT_EQ(plugin.detect(slice), (Detection{matched, 0.9f})) << text;
    }
}

// The run ends with its recap's counters: no line past them is read as a
// result or a task, and each comes back after the recap as written.
TEST(CompactAnsible, GroupsLoopItemsKeepsFailuresAndStopsReadingResultsAtTheRecap) {
    // The lines mix the forms a result can take: one host looping over two items, a plain host, a
    // failure with detail, an ok with detail, and a fatal line, whose word is not among the
    // statuses the result reader knows. The runs of blanks are deliberate input: they must survive
    // in the failure's message but be squeezed out of the recap counters.
    const std::string input =
        "$ ansible-playbook site.yml\n"
        "TASK [Install packages] ***\n"
        "ok: [web2] => (item=nginx)\n"
        "ok: [web1]\n"
        "changed: [db1]\n"
        "ok: [web2] => (item=redis)\n"
        "failed: [db2] => {\"changed\": false, \"msg\": \"No package   matching foo\"}\n"
        "ok: [web3] => {\"stdout\": \"fine\"}\n"
        "fatal: [web4]: UNREACHABLE! => {}\n"
        "   details   follow here  \n"
        "\n"
        "RUNNING HANDLER [restart nginx] ***\n"
        "changed: [web1]\n"
        "after handler, another tool's line stays where it stood\n"
        "PLAY RECAP ***\n"
        "web1   :   ok=2    changed=1\n"
        "fatal: [web9]: a failure after the recap is no host's counters, and comes back\n"
        "ok: [web9]\n"
        "TASK [Late task] ***\n"
        "ok: [web9]\n";
    // A failure splits its task's summary. The results for web2, web1 and db1 are written out
    // before the failed line, then db2 and web3, still pending, are summed when the fatal line
    // arrives. That gives two lines for one task and keeps the failure in its place. The fatal
    // host web4 gets no summary entry, and the handler's name is prefixed with HANDLER so that it
    // cannot be taken for a task.
    EXPECT_EQ(compact_ansible(input),
              "$ ansible-playbook site.yml\n"
              "TASK [Install packages] ***\n"
              "TASK [Install packages] changed:db1 ok:web1,web2[nginx,redis]\n"
              "failed: [db2] => {\"changed\": false, \"msg\": \"No package   matching foo\"}\n"
              "TASK [Install packages] failed:db2 ok:web3\n"
              "fatal: [web4]: UNREACHABLE! => {}\n"
              "   details   follow here\n"
              "TASK [HANDLER restart nginx] changed:web1\n"
              "after handler, another tool's line stays where it stood\n"
              // web3's detail, which the summary leaves out, is counted.
              "(1 folded playbook lines suppressed)\n"
              "PLAY RECAP ***\n"
              "RECAP: web1 ok=2 changed=1\n"
              "fatal: [web9]: a failure after the recap is no host's counters, and comes back\n"
              "ok: [web9]\nTASK [Late task] ***\nok: [web9]");
}

// A run ends with its recap: a later run's lines are not counted into it nor
// its recap written after them. Past the recap the text goes on as written up
// to a command line, after which the next run is summed up on its own.
TEST(CompactAnsible, ARunEndsWithItsRecap) {
    // Both runs use the same hosts and counters and differ in the task name alone, so a line
    // credited to the wrong run would change one of the expected texts.
    const std::string first = "TASK [a] ***\nok: [web1]\nok: [web2]\nPLAY RECAP ***\nweb1 : ok=1 changed=0\n";
    const std::string second = "TASK [b] ***\nok: [web1]\nok: [web2]\nPLAY RECAP ***\nweb1 : ok=1 changed=0\n";
    // Ends with a line feed because more text follows it in both cases. The second run's expected
    // text has none, since it closes the output.
    const std::string first_summed =
        "TASK [a] ***\nTASK [a] ok:web1,web2\nPLAY RECAP ***\nRECAP: web1 ok=1 changed=0\n";
    // The two inputs differ by one command line. Without it the second run is copied through, its
    // TASK header and results included; with it the same lines are grouped again into "TASK [b]
    // ok:web1,web2".
    const std::pair<std::string, std::string> cases[] = {
        {first + second, first_summed + "TASK [b] ***\nok: [web1]\nok: [web2]\nPLAY RECAP ***\nweb1 : ok=1 changed=0"},
        {first + "$ ansible-playbook site.yml\n" + second,
         first_summed + "$ ansible-playbook site.yml\nTASK [b] ***\nTASK [b] ok:web1,web2\nPLAY RECAP ***\n"
                        "RECAP: web1 ok=1 changed=0"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_ansible(input), expected) << input;
}

TEST(CompactAnsible, OtherToolsLinesStayWhereTheyStoodAndTheRunsOwnAreFolded) {
    struct Case {
        std::string_view name;
        std::string input;
        std::string expected;
    };
    // In the first case the five folded lines are the four of web1's result, from its header to
    // the closing brace, plus the included line. In the third, the details of web2 and web1 make
    // two; the empty {} of db adds nothing, and web3's item is already told in the summary as
    // web3[b].
    const Case cases[] = {
        {"among tasks, beside the run's own framing",
         "PLAY [web] ***\nTASK [install nginx] ***\nok: [web1] => {\n    \"changed\": false,\n"
         "    \"msg\": \"already installed\"\n}\nincluded: /srv/tasks/extra.yml for web1\n"
         "Segmentation fault (core dumped)\nchanged: [web2]\n...ignoring\nPLAY RECAP ***\n"
         "web1 : ok=3 changed=1 failed=0\n",
         // A crash names trouble: what follows it stays as its context. The
         // result written over lines is counted whole, its header with them.
         "PLAY [web] ***\nTASK [install nginx] ***\nTASK [install nginx] ok:web1\nSegmentation fault (core dumped)\n"
         "TASK [install nginx] changed:web2\n...ignoring\n(5 folded playbook lines suppressed)\nPLAY RECAP ***\n"
         "RECAP: web1 ok=3 changed=1 failed=0"},
        {"a recap header no host's counters stand for",
         "warning: unused variable: `x`\nSegmentation fault (core dumped)\nPLAY RECAP *****\n"
         "ERROR 1064 (42000): You have an error in your SQL syntax\n",
         "warning: unused variable: `x`\nSegmentation fault (core dumped)\nPLAY RECAP *****\n"
         "ERROR 1064 (42000): You have an error in your SQL syntax"},
        {"-v's result values, left out of the summary",
         "TASK [write config] ***\nchanged: [web2] => {\"changed\": true, \"dest\": \"/etc/app.conf\"}\n"
         "ok: [web1] => (item=a) => {\"item\": \"a\", \"rc\": 0}\nok: [web3] => (item=b)\nskipping: [db] => {}\n",
         "TASK [write config] ***\nTASK [write config] changed:web2 ok:web1[a],web3[b] skipping:db\n"
         "(2 folded playbook lines suppressed)"},
        {"the first line, written once", "fatal: [web1]: FAILED! => boom\nTASK [a] ***\nok: [web2]\n",
         "fatal: [web1]: FAILED! => boom\nTASK [a] ok:web2"},
    };
    for (const Case& c : cases) EXPECT_EQ(compact_ansible(c.input), c.expected) << c.name;
}

// A failure names its task: the task's header stands before the first
// failure under it, once, whatever stood before the header; a task no
// result was read for is still named in the summary; no line of the run
// goes uncounted.
TEST(CompactAnsible, AFailingTaskIsNamedWhateverStandsAroundItsHeader) {
    // Ends with a line feed so that it can be joined to further lines. Where it closes the
    // expected text, substr takes that last character off, as the summary has no final line feed.
    const std::string fatal = "fatal: [web1]: FAILED! => {\"msg\": \"No package matching foo\"}\n";
    // A handler that fails keeps its RUNNING HANDLER header as written, unlike one that succeeds,
    // which is told as a TASK [HANDLER ...] line. The fatal host is not repeated in a status list,
    // and the task with no results is reduced to its bare name, "TASK [last]".
    const std::pair<std::string, std::string> cases[] = {
        {"$ ansible-playbook site.yml\nTASK [install] ***\n" + fatal,
         "$ ansible-playbook site.yml\nTASK [install] ***\n" + fatal.substr(0, fatal.size() - 1)},
        {"Deploying to prod\nTASK [install] ***\nok: [web2]\n" + fatal + "fatal: [web3]: FAILED! => {}\n",
         "Deploying to prod\nTASK [install] ***\nTASK [install] ok:web2\n" + fatal + "fatal: [web3]: FAILED! => {}"},
        {"TASK [install] ***\n" + fatal, "TASK [install] ***\n" + fatal.substr(0, fatal.size() - 1)},
        {"PLAY [all] ***\nTASK [Gathering Facts] ***\nok: [web1]\nRUNNING HANDLER [restart] ***\n" + fatal +
             "TASK [last] ***\n",
         "PLAY [all] ***\nTASK [Gathering Facts] ok:web1\nRUNNING HANDLER [restart] ***\n" + fatal + "TASK [last]"},
        // A failure's code frame keeps its indentation: its caret points.
        {"TASK [a] ***\n[ERROR]: Task failed: Module failed\nOrigin: /s.yml:5:7\n4   tasks:\n5     - name: a\n"
         "        ^ column 7\n",
         "TASK [a] ***\n[ERROR]: Task failed: Module failed\nOrigin: /s.yml:5:7\n4   tasks:\n5     - name: a\n"
         "        ^ column 7"},
        // With no blank line around them, a play's and the recap's headers stay
        // and the lines folded are counted.
        {"$ ansible-playbook site.yml\nPLAY [all] ***\nTASK [a] ***\nincluded: /t.yml for web1\nok: [web1]\n"
         "PLAY RECAP ***\nweb1 : ok=1 failed=0\n",
         "$ ansible-playbook site.yml\nPLAY [all] ***\nTASK [a] ok:web1\n(1 folded playbook lines suppressed)\n"
         "PLAY RECAP ***\nRECAP: web1 ok=1 failed=0"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_ansible(input), expected) << input;
}

// A result owns the lines indented deeper than its header, whatever the
// header ends with (the YAML result format's "=>", the community YAML
// callback's "=> changed=true", a JSON bracket): a failing one, or one whose
// lines name trouble, stands as written, its header over its body; any other
// is told by its task's line, its header and body counted where they stood.
TEST(CompactAnsible, AResultsBodyStandsUnderItsHeaderOrIsCounted) {
    // Five lines, header included, which is where the count of 5 below comes from. When this text
    // opens the input, its header stays as the first line and the count falls to 4.
    const std::string changed = "changed: [web1] => (item=1) => \n    changed: true\n    cmd:\n    - echo\n    rc: 0\n";
    const std::string failing =
        "failed: [web1] (item=cache) => \n    cmd:\n    - test\n    msg: The command exited with a non-zero return "
        "code.\n    rc: 1\n";
    // The same five lines as the failing input, less the blank after the arrow and the final line
    // feed. The indentation has to stay, because it marks the lines as the result's body.
    const std::string failing_kept =
        "failed: [web1] (item=cache) =>\n    cmd:\n    - test\n    msg: The command exited with a non-zero return "
        "code.\n    rc: 1";
    // Blank lines inside a body belong to it but are not counted: web2's msg result spans five
    // lines, one of them empty, and is reported as 4. Failures that follow one another do not
    // split the summary, so items 3 and 4 end up together as failed:web1[3,4]. In that case the
    // one folded line is "...ignoring". An ok result whose stderr names an error is kept in full
    // and still listed as ok.
    const std::pair<std::string, std::string> cases[] = {
        {"TASK [probe] ***\n" + changed + failing + "PLAY RECAP ***\nweb1 : ok=1 failed=1\n",
         "TASK [probe] ***\nTASK [probe] changed:web1[1]\n" + failing_kept +
             "\nTASK [probe] failed:web1[cache]\n"
             "(5 folded playbook lines suppressed)\nPLAY RECAP ***\nRECAP: web1 ok=1 failed=1"},
        // The failing item names its task, whatever stood before it.
        {"Deploying\nTASK [probe] ***\n" + failing + changed, "Deploying\nTASK [probe] ***\n" + failing_kept +
                                                                  "\nTASK [probe] changed:web1[1] failed:web1[cache]\n"
                                                                  "(5 folded playbook lines suppressed)"},
        // A body's blank line is its own; a line at the header's margin ends it.
        {"TASK [probe] ***\nok: [web2] =>\n    msg: |-\n        first\n\n        second\nrsync: connection reset\n",
         "TASK [probe] ***\nTASK [probe] ok:web2\nrsync: connection reset\n(4 folded playbook lines suppressed)"},
        {"TASK [probe] ***\nok: [web2] =>\n    stderr: 'error: disk quota exceeded'\n    rc: 0\n",
         "TASK [probe] ***\nok: [web2] =>\n    stderr: 'error: disk quota exceeded'\n    rc: 0\nTASK [probe] ok:web2"},
        // An excerpt that opens at a result: its header is the first line already.
        {changed + "TASK [next] ***\nok: [web1]\n",
         "changed: [web1] => (item=1) =>\nRESULTS: changed:web1[1]\nTASK [next] ok:web1\n(4 folded playbook lines "
         "suppressed)"},
        // A JSON detail over lines ends at its closing bracket.
        {"TASK [probe] ***\nfailed: [web3] => {\n    \"msg\": \"boom\"\n}\n  indented, another tool's\n",
         "TASK [probe] ***\nfailed: [web3] => {\n    \"msg\": \"boom\"\n}\n  indented, another tool's\n"
         "TASK [probe] failed:web3"},
        // On one line, a failing item stands as written as it does over lines.
        {"TASK [probe] ***\nfailed: [web1] (item=cache) => {\"msg\": \"boom\", \"rc\": 1}\nok: [web2]\n",
         "TASK [probe] ***\nfailed: [web1] (item=cache) => {\"msg\": \"boom\", \"rc\": 1}\n"
         "TASK [probe] failed:web1[cache] ok:web2"},
        // The community YAML callback says part of a result on its header.
        {"TASK [loop] ***\nchanged: [web1] => (item=1)\nfailed: [web1] (item=3) => changed=true \n  cmd:\n  - test\n"
         "  - '3'\n  msg: non-zero return code\n  rc: 1\nfailed: [web1] (item=4) => changed=true \n  rc: 1\n"
         "...ignoring\nPLAY RECAP ***\nweb1 : ok=1 changed=1 failed=0 ignored=1\n",
         "TASK [loop] ***\nTASK [loop] changed:web1[1]\nfailed: [web1] (item=3) => changed=true\n  cmd:\n  - test\n"
         "  - '3'\n  msg: non-zero return code\n  rc: 1\nfailed: [web1] (item=4) => changed=true\n  rc: 1\n"
         "TASK [loop] failed:web1[3,4]\n(1 folded playbook lines suppressed)\nPLAY RECAP ***\n"
         "RECAP: web1 ok=1 changed=1 failed=0 ignored=1"},
        {"TASK [loop] ***\nchanged: [web1] => (item=1) => changed=true \n  cmd:\n  - echo\n  rc: 0\nok: [web2]\n",
         "TASK [loop] ***\nTASK [loop] changed:web1[1] ok:web2\n(4 folded playbook lines suppressed)"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_ansible(input), expected) << input;
}

TEST(CompactAnsible, SyntaxErrorBecomesOneLine) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"$ ansible-playbook bad.yml\n"
         "ERROR! Syntax Error while loading YAML.\n"
         "  mapping values are not allowed   here\n"
         "The error appears to be in '/srv/play.yml': line 5, column 3, but may\n",
         "$ ansible-playbook bad.yml\n"
         "ERROR! YAML syntax: mapping values are not allowed here @/srv/play.yml:5:3"},
        {"ERROR! Syntax Error while loading YAML.\n\nThe offending line appears to be:\n",
         "ERROR! Syntax Error while loading YAML.\nERROR! YAML syntax: unknown syntax problem\n"
         "(1 syntax error lines suppressed)"},
        // What stood before the report stays; the report's lines the one line
        // does not hold are counted, up to the next command line.
        {"Deploying release 88\n  to prod-eu\nERROR! Syntax Error while loading YAML.\n  did not find expected key\n\n"
         "The error appears to be in '/srv/site.yml': line 5, column 7, but may\nbe elsewhere in the file.\n\n"
         "The offending line appears to be:\n\n    - name: x\n     debug: msg=y\n     ^ here\n$ make rollback\n"
         "rolling back release 88\n",
         "Deploying release 88\n  to prod-eu\nERROR! YAML syntax: did not find expected key @/srv/site.yml:5:7\n"
         "(5 syntax error lines suppressed)\n$ make rollback\nrolling back release 88"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(compact_ansible(input), expected) << input;
}

TEST(CompactAnsible, DetailKeepsMessagesFailuresAndErrorsOnly) {
    struct Case {
        std::string_view status;
        std::string_view detail;
        // Empty when the detail is to be left out altogether, which is a different answer from an
        // empty string.
        std::optional<std::string> expected;
    };
    // A failure with a msg is cut down to that message; one without it keeps its whole detail,
    // with runs of blanks squeezed to one. Success does not by itself discard a detail: the
    // changed result is kept because it has stderr, while the ok one with plain stdout is dropped.
    const Case cases[] = {
        {"failed", " {\"msg\" : \"boom  now\"} ", "msg=boom now"},
        {"unreachable", "{\"reason\":  \"timeout\"}", "{\"reason\": \"timeout\"}"},
        {"ok", "{\"stdout\": \"fine\"}", std::nullopt},
        {"changed", "{\"stderr\":  \"warn\"}", "{\"stderr\": \"warn\"}"},
        {"failed", "   ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(compact_ansible_detail(c.status, c.detail), c.expected) << c.detail;
}

TEST(CompactAnsible, HostsAndLoopItems) {
    // Hosts without an item come first and duplicates stay, hence web1 twice. Hosts with items
    // follow, db ahead of web2 although it was given last, and web2's items are merged in the
    // order given, b before a.
    EXPECT_EQ(compact_ansible_hosts({"web2[b]", "web1", "web2[a]", "web1", "db[x]"}), "web1,web1,db[x],web2[b,a]");
    EXPECT_EQ(compact_ansible_loop_item(" (item=nginx  1) => {\"x\": 1}"), "nginx 1");
    // The label is taken from the "(item=...)" form; an "item" key inside JSON is not read as one.
    EXPECT_EQ(compact_ansible_loop_item("{\"item\": 1}"), std::nullopt);
}

// What each line reader finds: the first group of its match, if any.
std::optional<std::string> first_group(const std::optional<RegexMatch>& match) {
    if (!match) return std::nullopt;
    // Group 0 is the whole match, so the first captured group is at index 1. It is dereferenced
    // unchecked, which holds for readers whose first group takes part in every match, as it does
    // in the patterns listed further down.
    return std::string(*match->groups[1]);
}

TEST(AnsibleLines, HostItemLabelsAndRecapLines) {
    // Both a host and a non-empty item are needed, and the closing bracket must be the last
    // character: a trailing blank or a second bracket, as in "a[b]c]", rules the label out.
    const std::pair<std::string_view, std::optional<std::string>> items[] = {
        {"web2[nginx]", "web2"}, {"web2[a] ", {}}, {"web1", {}}, {"[a]", {}}, {"web[]", {}}, {"a[b]c]", {}},
    };
    for (const auto& [label, host] : items) EXPECT_EQ(first_group(ansible::find_host_item(label)), host) << label;
    // A blank is required before the colon and none before the host. "web1 :  " still matches,
    // because the blanks after the colon can be shared: one separates, the other is the value. In
    // "web1 : \n" the second one is a line feed, which cannot be a value, so nothing is found.
    const std::pair<std::string_view, std::optional<std::string>> recaps[] = {
        {"web1   :   ok=2    changed=1", "web1"},
        {"web1 : ok=2\n", {}},
        {"web1: ok=2", {}},
        {" web1 : ok=2", {}},
        {"web1 :  ", "web1"},
        {"web1 : \n", {}},
    };
    for (const auto& [line, host] : recaps) EXPECT_EQ(first_group(ansible::find_recap(line)), host) << line;
}

TEST(AnsibleLines, AResultsDetailFollowsItsArrowOrOpensWithAFailingItem) {
    // An arrow with nothing after it gives no detail, the same as no arrow. Without an arrow, text
    // in brackets counts as a detail if it opens with "(item=", and the detail then runs on to the
    // end of the line, a later arrow included.
    const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
        {"ok: [web1]", {}},
        {"ok: [web1] =>", {}},
        {"ok: [web1] => {\"x\": 1}", "{\"x\": 1}"},
        {"changed: [web1] => (item=1) =>", "(item=1) =>"},
        {"failed: [web1] (item=cache) => {}", "(item=cache) => {}"},
        {"failed: [web1] (not an item)", {}},
    };
    for (const auto& [line, detail] : cases) {
        const auto result = ansible::find_result(line);
        // Must be an ASSERT, as the next check dereferences the result.
        ASSERT_TRUE(result) << line;
        EXPECT_EQ(ansible::result_detail(*result, line), detail) << line;
    }
}

TEST(AnsibleLines, HeadersAndResultsOpenWithTheirWords) {
    struct Case {
        std::string_view line;
        std::optional<std::string> task, handler, result;
    };
    // Each line goes to all three readers, so a row also states which of them must stay silent.
    // Names end at the first closing bracket, giving "a" for "TASK [a] [b]". Text after a result's
    // bracket does no harm, but the status word must open the line and be followed by a colon and
    // a blank.
    const Case cases[] = {
        {"TASK [Install packages] ***", "Install packages", {}, {}},
        {"TASK [a] [b]", "a", {}, {}},
        {"TASK[x]", {}, {}, {}},
        {"TASK [", {}, {}, {}},
        {"RUNNING HANDLER [restart nginx] ***", {}, "restart nginx", {}},
        {"RUNNING HANDLER[x]", {}, {}, {}},
        {"ok: [web1]", {}, {}, "ok"},
        {"skipping: [db] => {}", {}, {}, "skipping"},
        {"unreachable: [x]y", {}, {}, "unreachable"},
        {"unreachable: []", {}, {}, {}},
        {"okay: [web1]", {}, {}, {}},
        {"ok:[web1]", {}, {}, {}},
        {"fatal: [web4]: UNREACHABLE! => {}", {}, {}, {}},
        {"note: TASK [x] ok: [y]", {}, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(first_group(ansible::find_task(c.line)), c.task) << c.line;
        EXPECT_EQ(first_group(ansible::find_handler(c.line)), c.handler) << c.line;
        EXPECT_EQ(first_group(ansible::find_result(c.line)), c.result) << c.line;
    }
}

// Every group of a reader's match as its pattern's match has it.
void expect_as_pattern(const std::optional<RegexMatch>& read, const std::optional<RegexMatch>& matched,
                       std::string_view line) {
    // A failed ASSERT returns from this helper alone, so the calling loop goes on to its next
    // reader and line.
    ASSERT_EQ(read.has_value(), matched.has_value()) << line;
    if (!read) return;
    // Sizes are settled first so that the loop can index both lists by the same number.
    ASSERT_EQ(read->groups.size(), matched->groups.size()) << line;
    for (std::size_t group = 0; group < read->groups.size(); ++group) {
        // Groups are compared as optionals, so one that took no part in the match differs from one
        // that matched nothing. This matters for a result's detail, its third group, which is
        // absent when there is no arrow.
        EXPECT_EQ(read->groups[group], matched->groups[group]) << line << " group " << group;
    }
}

// The readers are hand-written equivalents of these five patterns, and a change to a reader must
// be matched by its pattern here. Random lines reach combinations that the tables above do not
// list.
TEST(AnsibleLines, ReadersFindWhatTheirPatternsFind) {
    const Regex task("^TASK \\[(.+?)\\]");
    const Regex handler("^RUNNING HANDLER \\[(.+?)\\]");
    // unicode_pattern is applied to the two patterns that use \s or \S; the other three have no
    // such class.
    const Regex result(
        unicode_pattern("^(ok|changed|failed|unreachable|skipping): \\[([^\\]]+)\\](?:\\s*=>\\s*(.+))?"));
    const Regex recap(unicode_pattern("^(\\S+)\\s+:\\s+(.+)$"));
    const Regex host_item("^([^\\[]+)\\[([^\\]]+)\\]$");
    // Whole openings and their parts, blanks and line feeds, a Unicode blank
    // (left to the patterns) and class-free quotes (read by hand).
    const std::vector<std::string> pieces = {"TASK [",      "RUNNING HANDLER [",
                                             "ok: [",       "skipping: [",
                                             "TASK",        "ok",
                                             "changed",     ":",
                                             " ",           "[",
                                             "]",           "x",
                                             "x]",          "=>",
                                             "\n",          "\t",
                                             "ok=2",        " : ",
                                             "\xC2\xA0",    "\xE2\x80\x98",
                                             "\xE2\x80\x99"};
    // A fixed seed starts the generator in the same state on each run, so a failure does not
    // depend on chance.
    std::mt19937 random(17);
    int found = 0;
    for (int round = 0; round < 40000; ++round) {
        const std::string line = testing::random_text(random, pieces, 7);
        expect_as_pattern(ansible::find_task(line), task.find(line), line);
        expect_as_pattern(ansible::find_handler(line), handler.find(line), line);
        expect_as_pattern(ansible::find_result(line), result.find(line), line);
        expect_as_pattern(ansible::find_recap(line), recap.find(line), line);
        expect_as_pattern(ansible::find_host_item(line), host_item.find(line), line);
        // Counts a line once however many readers take it; handler matches are not part of the
        // count. Without this tally the loop would also pass if reader and pattern agreed on
        // finding nothing.
        found += ansible::find_task(line) || ansible::find_result(line) || ansible::find_recap(line) ||
                         ansible::find_host_item(line)
                     ? 1
                     : 0;
    }
    // The draw reaches lines the patterns take often enough to compare.
    EXPECT_GT(found, 2000) << found;
}

// With no task, result or recap to sum up, the input is returned whole, its final line feed
// included, whereas a summary drops it. A play header alone is not enough to start one.
TEST(CompactAnsible, OutputWithNothingToSummariseComesBackUnchanged) {
    const std::string_view cases[] = {"$ ansible-playbook site.yml\n", "PLAY [web] ***\nplain words\n", ""};
    for (const std::string_view input : cases) EXPECT_EQ(compact_ansible(input), input);
}

}  // namespace
}  // namespace zantibrel
