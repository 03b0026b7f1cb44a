"""Gradle 8's console output (`--console=plain`, as CI prints it) through the module, alone, after
`$ ./gradlew build`, coloured and inside a GitHub Actions step: every line comes back or is counted
where it stood, the verdict stands with its time, a tool's warning or error stands with its code
line and caret as written, and the "[GRADLE]" line counts the run's tasks, each once, with those
that failed: a task's outcome printed after a blank line, after javac's errors or after the test
task's report is the run's too."""
import re

import pytest

from tool_runs import PLACES, placed, uncounted
from yaml_loading import restored

UP_TO_DATE = [f"> Task :m{i}:compileJava UP-TO-DATE" for i in range(5)]
PASSING_WITH_WARNINGS = UP_TO_DATE + [
    "> Task :app:compileJava",
    "/w/A.java:5: warning: [deprecation] getFoo() in Bar has been deprecated",
    "        bar.getFoo();",
    "           ^",
    "Note: Some input files use unchecked or unsafe operations.",
    "1 warning",
    "",
    "BUILD SUCCESSFUL in 9s",
    "6 actionable tasks: 1 executed, 5 up-to-date",
]
FAILING = UP_TO_DATE + [
    "> Task :app:compileJava FAILED",
    "/w/app/src/main/java/com/acme/Cart.java:17: error: cannot find symbol",
    "        Discount d = Discounts.forCode(code);",
    "        ^",
    "  symbol:   class Discount",
    "  location: class Cart",
    "1 error",
    "",
    "FAILURE: Build failed with an exception.",
    "",
    "* What went wrong:",
    "Execution failed for task ':app:compileJava'.",
    "> Compilation failed; see the compiler error output for details.",
    "",
    "* Try:",
    "> Run with --stacktrace option to get the stack trace.",
    "> Run with --info or --debug option to get more log output.",
    "",
    "BUILD FAILED in 3s",
    "6 actionable tasks: 1 executed, 5 up-to-date",
]
FAILING_KOTLIN = UP_TO_DATE + [
    "> Task :app:compileKotlin FAILED",
    "w: file:///w/app/src/main/kotlin/com/acme/Routes.kt:8:9 Variable 'unused' is never used",
    "e: file:///w/app/src/main/kotlin/com/acme/Routes.kt:12:5 Unresolved reference: discount",
    "",
    "FAILURE: Build failed with an exception.",
    "",
    "* What went wrong:",
    "Execution failed for task ':app:compileKotlin'.",
    "> A failure occurred while executing org.jetbrains.kotlin.compilerRunner.GradleCompilerRunnerWithWorkers$"
    "GradleKotlinCompilerWorkAction",
    "   > Compilation error. See log for more details",
    "",
    "BUILD FAILED in 5s",
    "6 actionable tasks: 1 executed, 5 up-to-date",
]
# (lines, the verdict, the lines of a tool's diagnostic that stand as written, one after the other)
BUILDS = {
    "passing with warnings": (PASSING_WITH_WARNINGS, "BUILD SUCCESSFUL in 9s", PASSING_WITH_WARNINGS[6:11]),
    "failing": (FAILING, "BUILD FAILED in 3s", FAILING[5:12]),
    "failing with Kotlin's warnings": (FAILING_KOTLIN, "BUILD FAILED in 5s", FAILING_KOTLIN[5:8]),
}
SUMMARY = re.compile(r"^\[GRADLE\] tasks=(\d+)((?: \w+=\d+)*)$")


@pytest.mark.parametrize("place", PLACES)
@pytest.mark.parametrize("build", BUILDS)
def test_gradle_8_comes_back_or_counted_with_its_verdict_and_diagnostics(build, place):
    lines, verdict, diagnostic = BUILDS[build]
    text = placed(lines, place, "./gradlew build")
    back = restored(text)
    assert uncounted(text, back) == [], back
    shown = re.sub(r"\x1b\[[0-9;]*m", "", back).split("\n")
    assert verdict in shown, back
    at = shown.index(diagnostic[0])
    assert shown[at:at + len(diagnostic)] == diagnostic, back
    for line in shown:
        if summary := SUMMARY.match(line):
            outcomes = sum(int(count) for count in re.findall(r"=(\d+)", summary.group(2)))
            assert outcomes == int(summary.group(1)) <= sum(line.startswith("> Task ") for line in lines), back


CORE = ["> Task :core:compileJava UP-TO-DATE", "> Task :core:processResources NO-SOURCE",
        "> Task :core:classes UP-TO-DATE", "> Task :core:jar UP-TO-DATE"]
FAILURE = ["", "FAILURE: Build failed with an exception.", "", "* What went wrong:"]
# Gradle 8 runs whose failed task's outcome stands apart from the task lines before it, and the
# "[GRADLE]" line of each: every task of the run once, the failed one among them.
OUTCOME_APART = {
    "after a blank line": (
        ["> Task :a:compileJava", "> Task :a:processResources NO-SOURCE", "> Task :a:classes",
         "> Task :a:compileTestJava", "> Task :a:testClasses", "", "> Task :a:test FAILED", "", "BUILD FAILED in 6s"],
        "[GRADLE] tasks=6 executed=4 no_source=1 failed=1"),
    "after javac's errors": (
        CORE + ["> Task :app:compileJava", "/w/app/src/main/java/com/acme/Cart.java:17: error: cannot find symbol",
                "        Discount d = Discounts.forCode(code);", "        ^", "  symbol:   class Discount",
                "  location: class Cart", "1 error", "", "> Task :app:compileJava FAILED"] + FAILURE
        + ["Execution failed for task ':app:compileJava'.", "", "BUILD FAILED in 3s"],
        "[GRADLE] tasks=5 executed=0 up_to_date=3 no_source=1 failed=1"),
    "after the test task's report": (
        CORE + ["> Task :app:compileJava", "> Task :app:classes", "> Task :app:compileTestJava",
                "> Task :app:testClasses", "> Task :app:test", "", "ShopTest > total() FAILED",
                "    java.lang.AssertionError at ShopTest.java:12", "", "3 tests completed, 1 failed", "",
                "> Task :app:test FAILED"] + FAILURE + ["Execution failed for task ':app:test'.", "", "BUILD FAILED in 8s"],
        "[GRADLE] tasks=9 executed=4 up_to_date=3 no_source=1 failed=1"),
}


@pytest.mark.parametrize("place", ["alone", "after its command"])
@pytest.mark.parametrize("run", OUTCOME_APART)
def test_gradle_8_summary_counts_every_task_of_the_run_once_with_its_failure(run, place):
    lines, summary = OUTCOME_APART[run]
    back = restored(placed(lines, place, "./gradlew build"))
    assert [line for line in back.split("\n") if SUMMARY.match(line)] == [summary], back
    # The failed task's outcome stays where it stood, under the lines it came after.
    assert next(line for line in lines if line.startswith("> Task") and line.endswith(" FAILED")) in back.split("\n")
