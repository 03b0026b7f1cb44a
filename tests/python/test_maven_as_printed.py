"""Maven as it prints today, through the module: surefire's block (surefire 3) ends where surefire's output
ends, so the plugin goal, the next module's header and its compile error after it are the build's again; a
download written without "[INFO]" (a terminal's run) keeps its verb and repository. Each run alone, after
its command, coloured and inside a GitHub Actions step: every line back or counted, the verdict and its time
readable, the compile error with its location and symbol lines in order, no word cut; and the build's
summary states no count but the run's, its tests surefire's totals over the modules, a test in error
among the failed."""
import re
import sys
from pathlib import Path

import pytest

from tool_runs import PLACES, placed, uncounted, uncounted_sweep
from yaml_loading import restored

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))
import count_readers  # noqa: E402

SUREFIRE_PASSING = [
    "[INFO] Building api 1.0", "[INFO] -------------------------------------------------------", "[INFO]  T E S T S",
    "[INFO] -------------------------------------------------------", "[INFO] Running com.acme.CartTest",
    "[INFO] Tests run: 4, Failures: 0, Errors: 0, Skipped: 0, Time elapsed: 0.05 s -- in com.acme.CartTest",
    "[INFO] Results:", "[INFO] Tests run: 4, Failures: 0, Errors: 0, Skipped: 0",
    "[INFO] --- jar:3.3.0:jar (default-jar) @ api ---", "[INFO] Building jar: /home/ci/api/target/api-1.0.jar",
    "[INFO] BUILD SUCCESS", "[INFO] Total time:  2.101 s",
]
RULE = "[INFO] " + "-" * 72


def module_header(name, step):
    return [f"[INFO] {'-' * 28}< com.acme:{name} >{'-' * 28}", f"[INFO] Building {name} 1.0{' ' * 51}[{step}/2]",
            f"[INFO] {'-' * 32}[ jar ]{'-' * 33}", "[INFO] ",
            f"[INFO] --- resources:3.3.1:resources (default-resources) @ {name} ---",
            f"[INFO] skip non existing resourceDirectory /home/ci/shop/{name}/src/main/resources", "[INFO] ",
            f"[INFO] --- compiler:3.11.0:compile (default-compile) @ {name} ---",
            "[INFO] Changes detected - recompiling the module! :source"]


# A reactor's first module tested, the next failing to compile: a real run's lines (Maven 3.8.7, surefire
# 3.2.5), its goals named as Maven 3.9 names them.
NEXT_MODULE_FAILS = ["[INFO] Scanning for projects...", "[INFO] Reactor Build Order:", "[INFO] ", "[INFO] api",
                     "[INFO] web", "[INFO] "] + module_header("api", 1) + [
    "[INFO] Compiling 4 source files with javac [debug release 17] to target/classes", "[INFO] ",
    "[INFO] --- surefire:3.2.5:test (default-test) @ api ---",
    "[INFO] Using auto detected provider org.apache.maven.surefire.junitplatform.JUnitPlatformProvider", "[INFO] ",
    "[INFO] -------------------------------------------------------", "[INFO]  T E S T S",
    "[INFO] -------------------------------------------------------", "[INFO] Running com.acme.CartTest",
    "[INFO] Tests run: 2, Failures: 0, Errors: 0, Skipped: 0, Time elapsed: 0.048 s -- in com.acme.CartTest",
    "[INFO] Running com.acme.ItemTest",
    "[INFO] Tests run: 3, Failures: 0, Errors: 0, Skipped: 0, Time elapsed: 0.002 s -- in com.acme.ItemTest",
    "[INFO] ", "[INFO] Results:", "[INFO] ", "[INFO] Tests run: 5, Failures: 0, Errors: 0, Skipped: 0", "[INFO] ",
    "[INFO] "] + module_header("web", 2) + [
    "[INFO] Compiling 12 source files with javac [debug release 17] to target/classes",
    "[INFO] -------------------------------------------------------------", "[ERROR] COMPILATION ERROR : ",
    "[INFO] -------------------------------------------------------------",
    "[ERROR] /home/ci/shop/web/src/main/java/com/acme/App.java:[12,9] cannot find symbol",
    "  symbol:   method totl(int,int)", "  location: variable cart of type com.acme.Cart", "[INFO] 1 error",
    "[INFO] -------------------------------------------------------------", RULE, "[INFO] Reactor Summary for shop 1.0:",
    "[INFO] ", "[INFO] api ................................................ SUCCESS [  1.245 s]",
    "[INFO] web ................................................ FAILURE [  0.465 s]", RULE, "[INFO] BUILD FAILURE",
    RULE, "[INFO] Total time:  1.817 s", "[INFO] Finished at: 2024-06-10T12:00:02Z", RULE,
    "[ERROR] Failed to execute goal org.apache.maven.plugins:maven-compiler-plugin:3.11.0:compile (default-compile) "
    "on project web: Compilation failure: Compilation failure: ",
    "[ERROR] /home/ci/shop/web/src/main/java/com/acme/App.java:[12,9] cannot find symbol",
    "[ERROR]   symbol:   method totl(int,int)", "[ERROR]   location: variable cart of type com.acme.Cart",
    "[ERROR] -> [Help 1]",
]
BASE = "https://repo.maven.apache.org/maven2/org/apache/maven/plugins"
DOWNLOADS = ["[INFO] Scanning for projects..."] + [
    line for plugin in ("maven-clean-plugin/3.2.0/maven-clean-plugin-3.2.0", "maven-jar-plugin/3.3.0/maven-jar-plugin-3.3.0")
    for kind in ("pom", "jar")
    for line in (f"Downloading from central: {BASE}/{plugin}.{kind}",
                 f"Downloaded from central: {BASE}/{plugin}.{kind} (7.5 kB at 150 kB/s)")
] + ["[INFO] --- clean:3.2.0:clean (default-clean) @ app ---", "[INFO] BUILD SUCCESS", "[INFO] Total time:  3.004 s"]

RUNS = {
    "surefire 3 passing": (SUREFIRE_PASSING, ["BUILD SUCCESS", "Total time: 2.101 s"]),
    "next module fails to compile": (NEXT_MODULE_FAILS, [
        "Tests run: 5", "Building web 1.0", "Compiling 12 source files", "COMPILATION ERROR", "App.java",
        "symbol: method totl(int,int)", "location: variable cart of type com.acme.Cart", "BUILD FAILURE",
        "Total time: 1.817 s"]),
    "downloads without [INFO]": (DOWNLOADS, [
        f"Downloading from central: {BASE}/maven-clean-plugin/3.2.0/maven-clean-plugin-3.2.0.pom",
        f"Downloaded from central: {BASE}/maven-jar-plugin/3.3.0/maven-jar-plugin-3.3.0.jar (7.5 kB at 150 kB/s)",
        "BUILD SUCCESS", "Total time: 3.004 s"]),
}
WORD = re.compile(r"[A-Za-z]{3,}")


def in_order(lines, wanted):
    """The `wanted` texts not found, each in a line after the one that held the text before it."""
    at = 0
    for text in wanted:
        found = next((k for k in range(at, len(lines)) if text in lines[k]), None)
        if found is None:
            return [text] + wanted[wanted.index(text) + 1:]
        at = found + 1
    return []


@pytest.mark.parametrize("place", PLACES)
@pytest.mark.parametrize("run", RUNS)
def test_maven_run_comes_back_or_counted_with_its_verdict_and_errors_in_order(run, place):
    lines, wanted = RUNS[run]
    text = placed(lines, place, "mvn -B verify")
    back = restored(text)
    assert uncounted(text, back) == [], back
    shown = [" ".join(uncounted_sweep.shown_line(line).split()) for line in back.split("\n")]
    assert in_order(shown, wanted) == [], back
    # A word written back is never a word of the run with its last letters cut off ("Downloadin").
    written = set(WORD.findall(uncounted_sweep.shown(text).lower()))
    cut = {word for word in WORD.findall("\n".join(shown).lower()) if word not in written
           and any(whole.startswith(word) and len(whole) - len(word) <= 3 for whole in written)}
    assert cut == set(), back


# A real reactor of three modules built on past a failing one (Maven 3.8.7, surefire 3.2.5): a failing test,
# one in error and a skipped one in the middle module, each module's total after "Results:".
REACTOR = (Path(__file__).resolve().parents[1] / "fixtures" / "tool_output" / "maven_reactor_tests.txt").read_text()
BUILD_SUMMARY = re.compile(r"^\[MAVEN\] BUILD \w+(?:: (?P<source_files>\d+) (?:source files|classes) compiled)?"
                           r"(?:, (?P<warnings>\d+) warnings)?(?:, (?P<tests>\d+) tests \((?P<failed>\d+) failed"
                           r"(?:, (?P<skipped>\d+) skipped)?\))?")
RUN = count_readers.maven_build([uncounted_sweep.shown_line(line) for line in REACTOR.splitlines()])[None]


@pytest.mark.parametrize("place", PLACES)
def test_a_reactors_summary_states_no_count_but_the_runs(place):
    back = restored(placed(REACTOR.splitlines(), place, "mvn -o -B -fae test"))
    shown = [" ".join(uncounted_sweep.shown_line(line).split()) for line in back.split("\n")]
    stated = [{name: int(value) for name, value in found.groupdict().items() if value}
              for found in map(BUILD_SUMMARY.match, shown) if found]
    assert [{name: RUN[name] for name in counts} for counts in stated] == stated, back
    assert in_order(shown, ["Tests run: 6, Failures: 1, Errors: 1, Skipped: 1", "BUILD FAILURE", "Total time:"]) == []
