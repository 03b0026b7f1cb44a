"""Test reports and traces as their tools print them today state true counts and name what failed:
ansible's failing task named whatever stands before its header (a command line, another tool's
output, no blank line); a JUnit case with two failures (pytest 9's subtests); PHPUnit's nested
suites; a SARIF result whose level and id come from its rule; a Java trace with causes and
suppressed exceptions; a jest-junit report's own totals and the characters its escapes stand for; a
JUnit report's build properties, each kept once or counted."""
import json
import re
from collections import Counter
from pathlib import Path

import pytest
import zantibrel

from tool_runs import PLACES, placed, uncounted
from report_elements_sweep import account
from yaml_loading import restored

STARS = "*" * 56
FATAL = 'fatal: [web1]: FAILED! => {"changed": false, "msg": "No package matching foo found"}'
# ansible-core 2.19's run of a local play whose third task fails, as it printed it.
ANSIBLE_CORE_RUN = [
    "", "PLAY [Configure web] " + "*" * 59, "", "TASK [Gathering Facts] " + "*" * 57, "ok: [localhost]", "",
    "TASK [Create app directory] " + "*" * 52, "changed: [localhost]", "", "TASK [Write config] " + "*" * 60,
    "changed: [localhost]", "", "TASK [Check service health] " + "*" * 52,
    "[ERROR]: Task failed: Module failed: non-zero return code", "Origin: /srv/deploy/site.yml:14:7", "",
    '12         content: "port=8080\\n"', "13         dest: /srv/app/app.conf", "14     - name: Check service health",
    "         ^ column 7", "",
    'fatal: [localhost]: FAILED! => {"changed": true, "cmd": ["/bin/false"], "msg": "non-zero return code", "rc": 1, '
    '"stderr": "", "stderr_lines": [], "stdout": "", "stdout_lines": []}', "",
    "PLAY RECAP " + "*" * 69,
    "localhost                  : ok=3    changed=2    unreachable=0    failed=1    skipped=0    rescued=0    ignored=0   ",
]
# The same run with -v: ansible-core 2.19 writes each result's values after it.
VERBOSE_RESULTS = {
    "ok: [localhost]": 'ok: [localhost] => {"ansible_facts": {"discovered_interpreter_python": "/usr/bin/python3"}}',
    "changed: [localhost]": 'changed: [localhost] => {"changed": true, "gid": 0, "group": "root", "mode": "0755", '
                            '"owner": "root", "path": "/srv/app", "size": 4096, "state": "directory", "uid": 0}'}
ANSIBLE_CORE_VERBOSE_RUN = ["No config file found; using defaults"] + [VERBOSE_RESULTS.get(line, line)
                                                                       for line in ANSIBLE_CORE_RUN]
# (what stands around the TASK line, the run's lines, the failing task's name)
ANSIBLE = [
    ("right after its command line", [f"TASK [install packages] {STARS}", FATAL], "install packages"),
    ("with no blank lines", [line for line in ANSIBLE_CORE_RUN if line], "Check service health"),
    ("after another tool's output", ["Deploying to cluster prod-eu-1", "+ ./deploy.sh", f"TASK [install packages] {STARS}",
                                     "ok: [web2]", FATAL], "install packages"),
    ("as ansible prints it", ANSIBLE_CORE_RUN, "Check service health"),
    ("with -v", ANSIBLE_CORE_VERBOSE_RUN, "Check service health"),
]
# A CI runner's step restores without its time stamps, which the sweep's reading of a line's words
# does not take off: there only the task's name is asked.
COUNTED_PLACES = [place for place in PLACES if place != "in a GitHub Actions step"]


# A code frame's lines under a failure ("14     - name: …", "         ^ column 7").
CODE_FRAME = re.compile(r"^\s*\d+ {2,}\S|^\s+\^ column \d+$")


def test_a_failing_ansible_task_is_named_and_every_line_back_or_counted():
    wrong = []
    for around, lines, task in ANSIBLE:
        for place in PLACES:
            text = placed(lines, place, "ansible-playbook -i hosts site.yml")
            back = restored(text)
            left_out = uncounted(text, back) if place in COUNTED_PLACES else []
            # Uncoloured, a code frame comes back with its indentation, its caret under its column.
            bent = [line for line in lines if CODE_FRAME.match(line) and line not in back.split("\n")
                    and place in PLACES[:2]]
            if f"TASK [{task}]" not in back or left_out or bent:
                wrong.append((around, place, left_out, bent, back))
    assert wrong == []


# pytest 9's report of a unittest test failing in two subtests.
SUBTESTS = ('<?xml version="1.0" encoding="utf-8"?><testsuites><testsuite name="pytest" errors="0" failures="2" skipped="0" '
            'tests="2" time="0.010">\n<testcase classname="tests.test_unit.T" name="test_ok" time="0.001" />\n'
            '<testcase classname="tests.test_unit.T" name="test_e" time="0.003"><failure message="AssertionError: 1 not less '
            'than 1">i = 1</failure><failure message="AssertionError: 2 not less than 1">i = 2</failure></testcase>\n'
            "</testsuite></testsuites>\n")


def phpunit_case(name, time, failure=None):
    attributes = f'name="{name}" class="Tests\\CalcTest" classname="Tests.CalcTest" assertions="1" time="{time}"'
    if failure is None:
        return f"<testcase {attributes}/>"
    return f'<testcase {attributes}><failure type="PHPUnit\\Framework\\ExpectationFailedException">{failure}</failure></testcase>'


def phpunit_suite(name, tests, failures, time, inner):
    return (f'<testsuite name="{name}" tests="{tests}" assertions="{tests}" errors="0" failures="{failures}" skipped="0" '
            f'time="{time}">\n' + "\n".join(inner) + "\n</testsuite>")


# PHPUnit 11's report: the configured suite holds a suite per class, which holds one per data provider.
PHPUNIT = ('<?xml version="1.0" encoding="UTF-8"?>\n<testsuites>\n' + phpunit_suite("default", 5, 2, "0.050000", [
    phpunit_suite("Tests\\CalcTest", 5, 2, "0.050000", [
        phpunit_case("testSub", "0.010000"),
        phpunit_suite("Tests\\CalcTest::testAdd", 4, 2, "0.040000", [
            phpunit_case(f"testAdd with data set #{j}", "0.010000",
                         f"Failed asserting that {j} is identical to 3." if j % 2 else None) for j in range(4)])])])
    + "\n</testsuites>\n")


def test_a_junit_case_with_two_failures_keeps_both():
    subtests = restored(SUBTESTS)
    assert "1 not less than 1" in subtests and "2 not less than 1" in subtests, subtests
    assert re.search(r'failures="?2\b', subtests), subtests
    assert uncounted(SUBTESTS, subtests) == []


def test_nested_junit_suites_count_each_test_once():
    phpunit = restored(PHPUNIT)
    assert "tests=5 failures=2 errors=0 skipped=0 time=0.050s" in phpunit, phpunit
    assert phpunit.count("!JUNIT|FAIL|") == 2, phpunit


def sarif_result(number, reference):
    return dict(reference, message={"text": f"Query result number {number} for this code path"},
                locations=[{"physicalLocation": {"artifactLocation": {"uri": f"src/routes/r{number}.js"},
                                                 "region": {"startLine": number}}}])


# As CodeQL writes them: no level of the result's own; its rule's default configuration gives it.
SARIF = json.dumps({"$schema": "https://json.schemastore.org/sarif-2.1.0.json", "version": "2.1.0", "runs": [{
    "tool": {"driver": {"name": "CodeQL", "rules": []}, "extensions": [{"name": "codeql/javascript-queries", "rules": [
        {"id": "js/sql-injection", "defaultConfiguration": {"level": "error"}},
        {"id": "js/unused-local-variable", "defaultConfiguration": {"level": "note"}}]}]},
    "results": [sarif_result(1, {"ruleId": "js/sql-injection", "rule": {"index": 0, "toolComponent": {"index": 0}}}),
                sarif_result(2, {"rule": {"id": "js/unused-local-variable", "index": 1, "toolComponent": {"index": 0}}}),
                sarif_result(3, {"ruleId": "js/other"})]}]}, indent=2) + "\n"


def test_a_sarif_result_takes_its_rules_level_and_id():
    back = restored(SARIF)
    assert "results=3 error=1 warning=1 note=1 none=0" in back, back
    for result in ["level=error rule=js/sql-injection loc=src/routes/r1.js:1",
                   "level=note rule=js/unused-local-variable loc=src/routes/r2.js:2",
                   "level=warning rule=js/other loc=src/routes/r3.js:3"]:
        assert result in back, back


def frames(cls, count, indent="\t"):
    return [f"{indent}at com.acme.jobs.{cls}.step{j}({cls}.java:{10 + j})" for j in range(count)]


JAVA = ['Exception in thread "main" java.lang.RuntimeException: export job failed', *frames("Runner", 24),
        "Caused by: java.io.UncheckedIOException: cannot write out.csv", *frames("Export", 3), "\t... 24 more",
        "\tSuppressed: java.lang.IllegalStateException: close of writer failed", *frames("Writer", 2, "\t\t"),
        "\t\t... 26 more", "Caused by: java.nio.file.AccessDeniedException: /var/export/out.csv", *frames("Files", 2),
        "\t... 27 more"]


def test_a_java_traces_summary_counts_each_cause_and_suppressed_exception():
    text = "\n".join(JAVA) + "\n"
    back = restored(text)
    assert ("[BLOCK SUMMARY] 4 exceptions: 1 RuntimeException, 1 UncheckedIOException, 1 IllegalStateException, "
            "1 AccessDeniedException") in back, back
    assert uncounted(text, back) == []


TOOL_OUTPUT = Path(__file__).resolve().parents[1] / "fixtures" / "tool_output"
# OpenJDK 17's traces of two suppressed exceptions (a try-with-resources block closing two resources)
# over one to three causes: held by the trace's own exception or by its first cause, the second
# suppressed exception with a cause of its own.
JAVA17_SUPPRESSED = ["java17_suppressed_one_cause.txt", "java17_suppressed_two_causes_printed.txt",
                     "java17_suppressed_three_causes.txt"]
SUPPRESSED_NOTE = re.compile(r"^\[SUPPRESSED\] \d+ exceptions \((\d+) lines omitted\)$", re.M)


@pytest.mark.parametrize("place", PLACES)
@pytest.mark.parametrize("name", JAVA17_SUPPRESSED)
def test_a_java_trace_with_two_suppressed_exceptions_keeps_its_causes_and_counts_what_it_leaves_out(name, place):
    lines = (TOOL_OUTPUT / name).read_text().splitlines()
    text = placed(lines, place, "java -jar app.jar")
    back = restored(text)
    assert uncounted(text, back) == []
    if place in PLACES[:2]:
        # The root cause stands whole, and the note counts exactly the lines that do not come back.
        root = lines[max(at for at, line in enumerate(lines) if line.startswith("Caused by:")):]
        back_lines = back.split("\n")
        assert [line for line in root if line not in back_lines] == [], back
        missing = Counter(lines) - Counter(back_lines)
        assert [int(count) for count in SUPPRESSED_NOTE.findall(back)] == [sum(missing.values())], back


def jest_case(title, time, failure=None):
    """A test case as jest-junit 16 writes it by default: the describe block and title as its class
    name and its name, a failure as the element's text, escaped."""
    head = f'    <testcase classname="{title}" name="{title}" time="{time}">'
    return [head, "    </testcase>"] if failure is None else [head, f"      <failure>{failure}</failure>", "    </testcase>"]


# jest-junit 16's report of a jest 29 run of two files: the run's own totals and time on
# <testsuites> (the suites ran side by side: their times add up to 3.059), each failure's text with
# jest's message and stack, every "<", ">", "&" and quote escaped.
JEST_JUNIT = "\n".join([
    '<?xml version="1.0" encoding="UTF-8"?>',
    '<testsuites name="jest tests" tests="5" failures="2" errors="0" time="3.214">',
    '  <testsuite name="cart totals" errors="0" failures="2" skipped="1" timestamp="2024-06-10T12:00:01" '
    'time="2.871" tests="4">',
    *jest_case("cart totals adds line items", "0.004"),
    *jest_case("cart totals applies a discount", "0.012",
               "Error: expect(received).toBe(expected) // Object.is equality\n\nExpected: 27\nReceived: 30\n"
               "    at Object.&lt;anonymous&gt; (/home/runner/work/shop/shop/src/cart.test.js:14:32)\n"
               "    at Promise.then.completed (/home/runner/work/shop/shop/node_modules/jest-circus/build/utils.js:298:28)"),
    *jest_case("cart totals names the tax", "0.006",
               "Error: expect(received).toEqual(expected) // deep equality\n\nExpected: &quot;VAT &amp; duty&quot;\n"
               "Received: &quot;VAT&quot;\n    at Object.&lt;anonymous&gt; (/home/runner/work/shop/shop/src/cart.test.js:21:24)"),
    '    <testcase classname="cart totals rounds" name="cart totals rounds" time="0">', "      <skipped/>",
    "    </testcase>", "  </testsuite>",
    '  <testsuite name="api client" errors="0" failures="0" skipped="0" timestamp="2024-06-10T12:00:01" '
    'time="0.188" tests="1">',
    *jest_case("api client gets orders", "0.051"), "  </testsuite>", "</testsuites>"]) + "\n"
JEST_JUNIT_READ = {
    "the run's totals": "JUNIT|SUMMARY|suites=2 tests=5 failures=2 errors=0 skipped=1 time=3.214s",
    "a frame's brackets": "at Object.<anonymous> (/home/runner/work/shop/shop/src/cart.test.js:14:32)",
    "quotes and ampersands": 'Expected: "VAT & duty" Received: "VAT" at Object.<anonymous> '
                             "(/home/runner/work/shop/shop/src/cart.test.js:21:24)"}


@pytest.mark.parametrize("place", PLACES)
@pytest.mark.parametrize("wanted", JEST_JUNIT_READ.values(), ids=JEST_JUNIT_READ.keys())
def test_a_jest_junit_report_states_its_runs_time_and_its_failures_characters(wanted, place):
    back = restored(placed(JEST_JUNIT.splitlines(), place, "cat reports/junit.xml"))
    assert wanted in back, back


def go_suite(package, hostname, commit):
    """A package's suite as go-junit-report v2 writes it with `-prop ci.commit=…`, its host, its properties."""
    return [f'  <testsuite name="{package}" tests="1" failures="0" errors="0" hostname="{hostname}" time="0.004">',
            "    <properties>", '      <property name="go.version" value="go1.22.1 linux/amd64"></property>',
            f'      <property name="ci.commit" value="{commit}"></property>',
            f'      <property name="commit" value="{commit}"></property>', "    </properties>",
            f'    <testcase name="TestParse" classname="{package}" time="0.001"></testcase>', "  </testsuite>"]


def go_report(*suites):
    return ['<?xml version="1.0" encoding="UTF-8"?>', "<testsuites>", *[line for suite in suites for line in suite],
            "</testsuites>"]


# (what its two suites state, the report, the properties JUNIT|PROPS states)
PROPERTIES = [
    ("the same values", go_report(go_suite("shop/cart", "ci", "9f1c2e7"), go_suite("shop/api", "ci", "9f1c2e7")),
     ["hostname=ci", "commit=9f1c2e7"]),
    ("different values", go_report(go_suite("shop/cart", "ci-1", "9f1c2e7"), go_suite("shop/api", "ci-2", "77ab310")),
     ["hostname=ci-1", "commit=9f1c2e7", "hostname=ci-2", "commit=77ab310"]),
]
REPORT_PLACES = ("alone", "after its command", "in a GitHub Actions step")


@pytest.mark.parametrize("place", REPORT_PLACES)
@pytest.mark.parametrize("states,report,kept", PROPERTIES, ids=[case[0] for case in PROPERTIES])
def test_a_junit_reports_properties_are_each_stated_once_or_counted(states, report, kept, place):
    text = placed(report, place, "cat report.xml")
    back = restored(text)
    stated = [line for line in back.split("\n") if line.startswith("JUNIT|PROPS|")]
    assert len(stated) == 1, back
    pairs = stated[0].removeprefix("JUNIT|PROPS|").split(" (")[0].split(" ")
    assert pairs == kept, back
    # Every property element of every suite is kept or counted, the count saying exactly how many.
    properties = account(report, back)["property"]
    assert (properties["unsaid"], properties["kept"] + properties["counted"]) == (0, properties["elements"]), back
    assert f"({properties['elements'] - properties['kept']} properties omitted)" in stated[0], back
    # A result written before properties were stated once restores its line as it holds it.
    document = json.loads(zantibrel.compress(text))
    earlier = "JUNIT|PROPS|" + " ".join(f"hostname={host}" for host in re.findall(r'hostname="([^"]+)"', text))
    for token in document["tokens"]:
        if "Text" in token:
            token["Text"] = token["Text"].replace(stated[0], earlier)
    assert earlier in zantibrel.decompress(json.dumps(document)).split("\n")
