"""JUnit XML reports as the tools that write them lay them out, made up with a seed: each with the build
properties its tool writes (surefire's system properties, go-junit-report's and gotestsum's `go.version`,
pytest's `hostname` and `record_testsuite_property` values), in several suites that state the same and
different values, and with the captured output and results of a failing run. `SHAPES` names them by
tool; bench/report_elements_sweep.py reads them beside the reports of bench/tool_failures.py.

    .venv/bin/python bench/junit_reports.py surefire --seed 3
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from infra_shapes import show_shape  # noqa: E402

# Some of the system properties surefire writes into every suite of a run, as the JVM states them.
SUREFIRE_PROPERTIES = [("java.version", "17.0.10"), ("java.vendor", "Eclipse Adoptium"), ("os.name", "Linux"),
                       ("os.arch", "amd64"), ("user.name", "runner"), ("file.encoding", "UTF-8"),
                       ("line.separator", "&#10;"), ("path.separator", ":"), ("basedir", "/home/runner/work/shop/shop"),
                       ("java.home", "/usr/lib/jvm/temurin-17-jdk-amd64"), ("maven.version", "3.9.6")]


def _property_lines(pairs, indent):
    return ([f"{indent}<properties>"] + [f'{indent}  <property name="{name}" value="{value}"/>' for name, value in pairs]
            + [f"{indent}</properties>"])


def surefire(rng):
    """maven-surefire 3.2's TEST-*.xml files of two test classes, printed one after the other (`cat
    target/surefire-reports/*.xml`): the same properties in each, a failure's trace and the captured output
    in CDATA, a skipped test."""
    lines = []
    for cls, failing in (("OrdersTest", rng.randint(1, 2)), ("CartTest", 0)):
        pairs = SUREFIRE_PROPERTIES + [("commit", "9f1c2e7"), ("surefire.test.class.path", f"/home/runner/{cls}.jar")]
        lines += ['<?xml version="1.0" encoding="UTF-8"?>',
                  '<testsuite xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation='
                  '"https://maven.apache.org/surefire/maven-surefire-plugin/xsd/surefire-test-report-3.0.xsd" version="3.0.2" '
                  f'name="com.acme.{cls}" time="0.{rng.randint(100, 900)}" tests="{failing + 2}" errors="0" skipped="1" '
                  f'failures="{failing}">'] + _property_lines(pairs, "  ")
        lines.append(f'  <testcase name="creates" classname="com.acme.{cls}" time="0.011"/>')
        for j in range(failing):
            lines += [f'  <testcase name="totals{j}" classname="com.acme.{cls}" time="0.02{j}">',
                      f'    <failure message="expected: &lt;{j + 42}&gt; but was: &lt;{j + 41}&gt;" '
                      'type="org.opentest4j.AssertionFailedError"><![CDATA[org.opentest4j.AssertionFailedError: '
                      f"expected: <{j + 42}> but was: <{j + 41}>",
                      f"\tat com.acme.{cls}.totals{j}({cls}.java:{j + 31})", "]]></failure>",
                      f"    <system-out><![CDATA[computing totals for order {j}", "]]></system-out>", "  </testcase>"]
        lines += [f'  <testcase name="refunds" classname="com.acme.{cls}" time="0">',
                  '    <skipped message="refunds are not ready"/>', "  </testcase>", "</testsuite>"]
    return lines


def _go_suite(rng, package, failing, head, failure):
    """A package's suite as the go tools write it: its go.version property, a test per case."""
    lines = [f"\t<testsuite {head(package, failing)}>", "\t\t<properties>",
             '\t\t\t<property name="go.version" value="go1.22.1 linux/amd64"></property>', "\t\t</properties>",
             f'\t\t<testcase name="TestParse" classname="{package}" time="0.000"></testcase>']
    for j in range(failing):
        lines += [f'\t\t<testcase name="TestTotal{j}" classname="{package}" time="0.00{j + 1}">',
                  "\t\t\t" + failure(j), "\t\t</testcase>"]
    return lines


def go_junit_report(rng):
    """go-junit-report v2's report of `go test -v ./...` with `-prop ci.commit=…` on two packages built at
    different commits: a suite per package, its hostname, its properties, the test's output in the failure."""
    failing = rng.randint(1, 2)
    head = lambda package, count: (f'name="{package}" tests="{count + 1}" failures="{count}" errors="0" id="0" '  # noqa: E731
                                   f'hostname="runner-{rng.randint(1, 9)}" time="0.00{count + 1}" timestamp="2024-06-10T12:00:01Z"')
    failure = lambda j: (f'<failure message="Failed"><![CDATA[    cart_test.go:{j + 14}: expected {j + 42}, '  # noqa: E731
                         f"got {j + 41}]]></failure>")
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', f'<testsuites tests="{failing + 2}" failures="{failing}">']
    for package, count, commit in (("github.com/acme/shop/cart", failing, "9f1c2e7"), ("github.com/acme/shop/api", 0, "77ab310")):
        suite = _go_suite(rng, package, count, head, failure)
        suite[3:3] = [f'\t\t\t<property name="ci.commit" value="{commit}"></property>']
        lines += suite + ["\t</testsuite>"]
    return lines + ["</testsuites>"]


def gotestsum(rng):
    """gotestsum 1.11's `--junitfile` report: a suite per package stating go.version, each failure's text
    the test's output with its line breaks as references."""
    failing = rng.randint(1, 3)
    head = lambda package, count: (f'tests="{count + 1}" failures="{count}" time="0.01{count}" name="{package}" '  # noqa: E731
                                   'timestamp="2024-06-10T12:00:01Z"')
    failure = lambda j: (f'<failure message="Failed" type="">=== RUN   TestTotal{j}&#xA;    cart_test.go:{j + 14}: '  # noqa: E731
                         f"expected {j + 42}, got {j + 41}&#xA;--- FAIL: TestTotal{j} (0.00s)&#xA;</failure>")
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', f'<testsuites tests="{failing + 2}" failures="{failing}" errors="0" time="0.812">']
    for package, count in (("github.com/acme/shop/cart", failing), ("github.com/acme/shop/api", 0)):
        lines += _go_suite(rng, package, count, head, failure) + ["\t</testsuite>"]
    return lines + ["</testsuites>"]


def pytest_properties(rng):
    """pytest 8's `--junitxml` report on one line, its suite's hostname, the values a conftest records with
    `record_testsuite_property` and `record_property`, and the output `-o junit_logging=all` captures."""
    failing = rng.randint(1, 2)
    cases = "".join(
        f'<testcase classname="tests.test_cart" name="test_total_{j}" time="0.00{j + 2}"><properties><property name="ticket" '
        f'value="SHOP-{j + 10}" /></properties><failure message="assert {j + 41} == {j + 42}">def test_total_{j}():\n'
        f"&gt;       assert total() == {j + 42}\nE       assert {j + 41} == {j + 42}\n\ntests/test_cart.py:{j + 9}: "
        f"AssertionError</failure><system-out>--------------------------------- Captured Log ---------------------------------\n"
        f"INFO     cart:cart.py:12 computing total {j}\n</system-out></testcase>" for j in range(failing))
    text = ('<?xml version="1.0" encoding="utf-8"?><testsuites name="pytest tests"><testsuite name="pytest" errors="0" '
            f'failures="{failing}" skipped="0" tests="{failing + 1}" time="0.0{rng.randint(10, 99)}" '
            'timestamp="2024-06-10T12:00:01.207511+00:00" hostname="ci-7"><properties><property name="commit" value="9f1c2e7" />'
            '<property name="python" value="3.12.3" /><property name="ci.run" value="9301" /></properties>'
            '<testcase classname="tests.test_cart" name="test_parse" time="0.001" />' + cases + "</testsuite></testsuites>")
    return text.split("\n")


SHAPES = {"surefire": surefire, "go_junit_report": go_junit_report, "gotestsum": gotestsum,
          "pytest_properties": pytest_properties}

if __name__ == "__main__":
    show_shape(__doc__, SHAPES)
