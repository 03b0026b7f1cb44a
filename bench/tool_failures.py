"""Failing output of the tools the plugins read, as each tool prints it, made up with a seed: one
function per tool giving the lines of one failing run with one or several errors (nested causes,
multi-error lists, continuation lines, tracebacks), and, for a build tool as its current version
prints it, passing runs with warnings and an excerpt from the middle of its output too. `SHAPES` names them by tool; bench/infra_shapes.py
holds the infrastructure tools' own. Used by bench/uncounted_sweep.py and its test.

    .venv/bin/python bench/tool_failures.py gradle --seed 3
"""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from infra_shapes import show_shape  # noqa: E402

NAMES = ["total", "parse", "connect", "render", "flush"]


def _some(rng, make, most=4):
    """One to `most` items, each made from its number."""
    return [line for j in range(rng.randint(1, most)) for line in make(j)]


def gradle(rng):
    lines = ["> Task :app:preBuild UP-TO-DATE", "> Task :app:compileDebugKotlin FAILED"]
    lines += _some(rng, lambda j: [f"e: file:///home/ci/app/src/main/java/com/acme/Main{j}.kt:{j + 12}:5 Unresolved "
                                   f"reference: {rng.choice(NAMES)}"])
    return lines + ["", "FAILURE: Build failed with an exception.", "", "* What went wrong:",
                    "Execution failed for task ':app:compileDebugKotlin'.", "> A failure occurred while executing "
                    "org.jetbrains.kotlin.compilerRunner.GradleCompilerRunnerWithWorkers$GradleKotlinCompilerWorkAction",
                    "   > Compilation error. See log for more details", "", "* Try:",
                    "> Run with --stacktrace option to get the stack trace.", "", "BUILD FAILED in 14s",
                    "23 actionable tasks: 2 executed, 21 up-to-date"]


# Gradle 8's default console output (`--console=plain`, as CI prints it; 8.5 with AGP 8.2 and Kotlin 1.9): a
# task's header, what its tools print under it, a blank line before the next header that follows output.
def _gradle8_tasks(project, names, outcome=""):
    return [f"> Task :{project}:{name}{outcome and ' ' + outcome}" for name in names]


GRADLE8_TRY = ["* Try:", "> Run with --stacktrace option to get the stack trace.",
               "> Run with --info or --debug option to get more log output.", "> Run with --scan to get full insights.",
               "> Get more help at https://help.gradle.org.", ""]


def _javac_diagnostic(rng, level, j):
    name = rng.choice(NAMES)
    return [f"/home/runner/work/shop/shop/app/src/main/java/com/acme/shop/Cart{j}.java:{j + 17}: {level}: "
            + ("cannot find symbol" if level == "error" else f"[deprecation] {name}() in Item has been deprecated"),
            f"        total += item.{name}();", "                     ^"] + (
        [f"  symbol:   method {name}()", "  location: variable item of type Item"] if level == "error" else [])


def gradle8_passing_with_warnings(rng):
    lines = _gradle8_tasks("core", ["compileJava UP-TO-DATE", "processResources NO-SOURCE", "classes UP-TO-DATE",
                                    "jar UP-TO-DATE"]) + ["> Task :app:compileJava"]
    warnings = _some(rng, lambda j: _javac_diagnostic(rng, "warning", j), 3)
    count = sum(line.startswith("/home") for line in warnings)
    lines += warnings + ["Note: Some input files use unchecked or unsafe operations.",
                         "Note: Recompile with -Xlint:unchecked for details.", f"{count} warning{'s' * (count > 1)}", ""]
    lines += _gradle8_tasks("app", ["processResources", "classes", "jar", "startScripts", "distTar", "distZip", "assemble",
                                    "compileTestJava", "processTestResources NO-SOURCE", "testClasses", "test", "check",
                                    "build"])
    return lines + ["", "BUILD SUCCESSFUL in 9s", "13 actionable tasks: 9 executed, 4 up-to-date"]


def gradle8_javac_failure(rng):
    lines = _gradle8_tasks("core", ["compileJava", "classes", "jar", "processResources"], "UP-TO-DATE")
    lines += ["> Task :app:compileJava FAILED"]
    errors = _some(rng, lambda j: _javac_diagnostic(rng, "error", j), 3)
    count = sum(line.startswith("/home") for line in errors)
    return lines + errors + [f"{count} error{'s' * (count > 1)}", "", "FAILURE: Build failed with an exception.", "",
                             "* What went wrong:", "Execution failed for task ':app:compileJava'.",
                             "> Compilation failed; see the compiler error output for details.", ""] + GRADLE8_TRY + [
        "BUILD FAILED in 3s", "4 actionable tasks: 1 executed, 3 up-to-date"]


def gradle8_kotlin_warnings(rng):
    lines = _gradle8_tasks("app", ["checkKotlinGradlePluginConfigurationErrors", "processResources NO-SOURCE",
                                   "kaptGenerateStubsKotlin UP-TO-DATE", "kaptKotlin UP-TO-DATE", "compileKotlin"])
    lines += _some(rng, lambda j: [f"w: file:///home/runner/work/api/api/app/src/main/kotlin/com/acme/api/Routes{j}.kt:"
                                   f"{j + 14}:9 Variable '{rng.choice(NAMES)}' is never used"])
    lines += ["w: file:///home/runner/work/api/api/app/src/main/kotlin/com/acme/api/Json.kt:30:26 'toUpperCase(): String' "
              "is deprecated. Use uppercase() instead.", ""]
    lines += _gradle8_tasks("app", ["compileJava NO-SOURCE", "classes UP-TO-DATE", "jar", "assemble", "compileTestKotlin",
                                    "test", "check", "build"])
    return lines + ["", "BUILD SUCCESSFUL in 21s", "10 actionable tasks: 6 executed, 4 up-to-date"]


def gradle8_android_warnings(rng):
    lines = ["> Configure project :app",
             "WARNING: The option setting 'android.defaults.buildfeatures.buildconfig=true' is deprecated.",
             "The current default is 'false'.", "It will be removed in version 9.0 of the Android Gradle plugin.",
             "To keep using this feature, add the following to your module-level build.gradle files:",
             "    android.buildFeatures.buildConfig = true",
             "or from Android Studio, click: `Refactor` > `Migrate BuildConfig to Gradle Build Files`.", ""]
    lines += _gradle8_tasks("app", ["preBuild UP-TO-DATE", "preDebugBuild UP-TO-DATE",
                                    "mergeDebugNativeDebugMetadata NO-SOURCE", "checkDebugAarMetadata",
                                    "generateDebugResValues", "mapDebugSourceSetPaths", "generateDebugResources",
                                    "mergeDebugResources", "packageDebugResources", "processDebugMainManifest",
                                    "processDebugManifest", "processDebugResources", "compileDebugKotlin"])
    lines += [f"w: file:///home/runner/work/notes/notes/app/src/main/java/com/acme/notes/MainActivity.kt:{rng.randint(20, 90)}:13 "
              "'getter for defaultDisplay: Display!' is deprecated. Deprecated in Java", ""]
    lines += _gradle8_tasks("app", ["javaPreCompileDebug", "compileDebugJavaWithJavac NO-SOURCE", "dexBuilderDebug",
                                    "mergeDebugJavaResource", "mergeProjectDexDebug", "packageDebug",
                                    "createDebugApkListingFileRedirect", "assembleDebug"])
    return lines + ["", "BUILD SUCCESSFUL in 41s", "21 actionable tasks: 21 executed"]


def gradle8_excerpt(rng):
    """A piece of a Gradle 8 log from the middle of a task's output on, with no blank line before it."""
    return (_javac_diagnostic(rng, "warning", 0)[1:] + ["1 warning", ""]
            + _gradle8_tasks("app", ["processResources", "classes", "jar", "assemble", "compileTestJava", "testClasses"])
            + ["> Task :app:test FAILED", "", "CartTest > totalsItems() FAILED",
               "    org.opentest4j.AssertionFailedError at CartTest.java:21", "", "1 test completed, 1 failed", "",
               "FAILURE: Build failed with an exception.", "", "* What went wrong:",
               "Execution failed for task ':app:test'.", "> There were failing tests. See the report at: "
               "file:///home/runner/work/shop/shop/app/build/reports/tests/test/index.html", ""] + GRADLE8_TRY
            + ["BUILD FAILED in 12s", "9 actionable tasks: 7 executed, 2 up-to-date"])


# A task that prints while it runs has its header written before its output, and its outcome on a second header
# once it ends; a blank line stands before a header that follows output, and inside the test task's report.
def _gradle8_test_report(rng, failing, total):
    lines = []
    for j in range(failing):
        lines += ["", f"ShopTest > {NAMES[j]}() FAILED", f"    java.lang.AssertionError at ShopTest.java:{12 + 7 * j}"]
    return lines + ["", f"{total} tests completed, {failing} failed"]


def _gradle8_failure(task, cause):
    return (["", "FAILURE: Build failed with an exception.", "", "* What went wrong:", f"Execution failed for task '{task}'.",
             cause, ""] + GRADLE8_TRY)


def gradle8_test_failure(rng):
    """The test task's outcome on its header, after a blank line, its report under it."""
    lines = _gradle8_tasks("app", ["compileJava", "processResources NO-SOURCE", "classes", "compileTestJava",
                                   "processTestResources NO-SOURCE", "testClasses"])
    failing = rng.randint(1, 3)
    lines += ["", "> Task :app:test FAILED"] + _gradle8_test_report(rng, failing, failing + rng.randint(1, 9))
    return lines + _gradle8_failure(":app:test", "> There were failing tests. See the report at: file:///home/runner/"
                                    "work/shop/shop/app/build/reports/tests/test/index.html") + [
        "BUILD FAILED in 6s", "3 actionable tasks: 3 executed"]


def gradle8_test_failure_after_report(rng):
    """The test task's header before its report, its outcome on a second header after it."""
    lines = ["$ ./gradlew build"] if rng.random() < 0.5 else []
    lines += _gradle8_tasks("core", ["compileJava UP-TO-DATE", "processResources NO-SOURCE", "classes UP-TO-DATE",
                                     "jar UP-TO-DATE"])
    lines += _gradle8_tasks("app", ["compileJava", "classes", "compileTestJava", "testClasses", "test"])
    failing = rng.randint(1, 2)
    lines += _gradle8_test_report(rng, failing, 3) + ["", "> Task :app:test FAILED"]
    return lines + _gradle8_failure(":app:test", "> There were failing tests. See the report at: file:///home/runner/"
                                    "work/shop/shop/app/build/reports/tests/test/index.html") + [
        "BUILD FAILED in 14s", "5 actionable tasks: 3 executed, 2 up-to-date"]


def gradle8_javac_failure_after_errors(rng):
    """javac's errors under the compile task's header, its outcome on a second header after them."""
    lines = _gradle8_tasks("core", ["compileJava", "processResources", "classes", "jar"], "UP-TO-DATE")
    lines += ["> Task :app:compileJava"]
    errors = _some(rng, lambda j: _javac_diagnostic(rng, "error", j), 3)
    count = sum(line.startswith("/home") for line in errors)
    lines += errors + [f"{count} error{'s' * (count > 1)}", "", "> Task :app:compileJava FAILED"]
    return lines + _gradle8_failure(":app:compileJava", "> Compilation failed; see the compiler error output for "
                                    "details.") + ["BUILD FAILED in 3s", "4 actionable tasks: 1 executed, 3 up-to-date"]


def gradle8_android_lint_failure(rng):
    """An Android build on a fresh runner: the wrapper's download, its welcome, the daemon, lint failing."""
    lines = ["Downloading https://services.gradle.org/distributions/gradle-8.7-bin.zip",
             "............10%.............20%.............30%.............40%.............50%............."
             "60%.............70%.............80%.............90%.............100%", "", "Welcome to Gradle 8.7!", "",
             "Here are the highlights of this release:", " - Compiling and testing with Java 22",
             " - Cacheable Groovy script compilation", " - New methods in lazy collection properties", "",
             "For more details see https://docs.gradle.org/8.7/release-notes.html", "",
             "Starting a Gradle Daemon (subsequent builds will be faster)"]
    lines += _gradle8_tasks("app", ["preBuild UP-TO-DATE", "preDebugBuild UP-TO-DATE", "checkDebugAarMetadata",
                                    "generateDebugResValues", "mapDebugSourceSetPaths", "generateDebugResources",
                                    "mergeDebugResources", "processDebugMainManifest", "processDebugManifest",
                                    "processDebugResources", "compileDebugKotlin"])
    lines += [f"w: file:///home/runner/work/notes/notes/app/src/main/java/com/acme/notes/MainActivity.kt:"
              f"{rng.randint(20, 90)}:13 'getter for defaultDisplay: Display!' is deprecated. Deprecated in Java", ""]
    lines += _gradle8_tasks("app", ["javaPreCompileDebug", "compileDebugJavaWithJavac NO-SOURCE", "lintAnalyzeDebug",
                                    "lintReportDebug"])
    lines += ["Wrote HTML report to file:///home/runner/work/notes/notes/app/build/reports/lint-results-debug.html", "",
              "> Task :app:lintDebug FAILED", "Lint found 1 error, 2 warnings. First failure:",
              "/home/runner/work/notes/notes/app/src/main/AndroidManifest.xml:14: Error: Class referenced in the "
              "manifest, com.acme.notes.SettingsActivity, was not found in the project or the libraries [MissingClass]",
              "            android:name=\".SettingsActivity\"", "                          ~~~~~~~~~~~~~~~~~",
              "", "The full lint text report is located at:",
              "  /home/runner/work/notes/notes/app/build/intermediates/lint_intermediate_text_report/debug/"
              "lint-results-debug.txt"]
    return lines + _gradle8_failure(":app:lintDebug", "> Lint found errors in the project; aborting build.") + [
        "BUILD FAILED in 1m 4s", "12 actionable tasks: 12 executed"]


def gradle8_continue_failures(rng):
    """`--continue` over two projects: a test task fails in one, javac in the other, and the build goes on."""
    lines = _gradle8_tasks("core", ["compileJava", "processResources NO-SOURCE", "classes", "compileTestJava",
                                    "testClasses", "test"])
    lines += _gradle8_test_report(rng, 1, 4) + ["", "> Task :core:test FAILED", "", "> Task :web:compileJava"]
    errors = _some(rng, lambda j: _javac_diagnostic(rng, "error", j), 2)
    count = sum(line.startswith("/home") for line in errors)
    lines += errors + [f"{count} error{'s' * (count > 1)}", "", "> Task :web:compileJava FAILED"]
    lines += _gradle8_tasks("core", ["jar", "assemble"])
    report = []
    for j, (task, cause) in enumerate([(":core:test", "> There were failing tests. See the report at: file:///home/"
                                        "runner/work/shop/shop/core/build/reports/tests/test/index.html"),
                                       (":web:compileJava", "> Compilation failed; see the compiler error output for "
                                        "details.")]):
        report += [f"{j + 1}: Task failed with an exception.", "-----------", "* What went wrong:",
                   f"Execution failed for task '{task}'.", cause, "", "* Try:",
                   "> Run with --stacktrace option to get the stack trace.", "> Run with --scan to get full insights.",
                   "=" * 78, ""]
    return lines + ["", "FAILURE: Build completed with 2 failures.", ""] + report + [
        "BUILD FAILED in 9s", "5 actionable tasks: 5 executed"]


def bazel(rng):
    if rng.random() < 0.5:
        return ["$ bazel test //...", "INFO: Analyzed 12 targets (0 packages loaded, 0 targets configured).",
                "INFO: Found 8 targets and 4 test targets...",
                "FAIL: //src:parser_test (see /home/ci/.cache/bazel/_bazel_ci/0f1e/execroot/ws/bazel-out/k8-fastbuild/"
                "testlogs/src/parser_test/test.log)", "INFO: Elapsed time: 4.112s, Critical Path: 3.80s",
                "INFO: 14 processes: 6 internal, 8 linux-sandbox.", "INFO: Build completed, 1 test FAILED, 14 total actions",
                "//src:lexer_test                                                         PASSED in 0.3s",
                "//src:parser_test                                                        FAILED in 0.5s",
                "  /home/ci/.cache/bazel/_bazel_ci/0f1e/execroot/ws/bazel-out/k8-fastbuild/testlogs/src/parser_test/test.log",
                "", "Executed 2 out of 2 tests: 1 test passes and 1 fails locally."]
    lines = ["$ bazel build //src:app", "INFO: Analyzed target //src:app (12 packages loaded, 104 targets configured).",
             "INFO: Found 1 target..."]
    lines += _some(rng, lambda j: [f"ERROR: /home/ci/ws/src/BUILD:{j + 3}:10: Compiling src/{rng.choice(NAMES)}{j}.cc "
                                   "failed: (Exit 1): gcc failed: error executing command /usr/bin/gcc -c src/x.cc",
                                   f"src/{rng.choice(NAMES)}{j}.cc:{j + 7}:3: error: 'foo{j}' was not declared in this scope",
                                   f"   {j + 7} |   foo{j}();", "      |   ^~~~"], 3)
    return lines + ["Target //src:app failed to build", "INFO: Elapsed time: 3.214s, Critical Path: 1.02s",
                    "INFO: 3 processes: 2 internal, 1 linux-sandbox.", "FAILED: Build did NOT complete successfully"]


def dotnet(rng):
    lines = ["  Determining projects to restore...", "  All projects are up-to-date for restore."]
    errors = _some(rng, lambda j: [f"/home/ci/src/Api/Controllers/Orders{j}Controller.cs({j + 20},13): error CS0103: The "
                                   f"name '{rng.choice(NAMES)}' does not exist in the current context "
                                   "[/home/ci/src/Api/Api.csproj]"])
    return lines + errors + ["", "Build FAILED.", ""] + errors + ["    0 Warning(s)", f"    {len(errors)} Error(s)", "",
                                                                 "Time Elapsed 00:00:04.21"]


def java(rng):
    lines = [f"Exception in thread \"main\" java.lang.IllegalStateException: Cannot load {rng.choice(NAMES)} configuration",
             "\tat com.acme.config.Loader.load(Loader.java:42)", "\tat com.acme.App.main(App.java:17)"]
    return lines + ["Caused by: java.io.FileNotFoundException: /etc/acme/app.yml (No such file or directory)",
                    "\tat java.base/java.io.FileInputStream.open0(Native Method)",
                    "\tat java.base/java.io.FileInputStream.<init>(FileInputStream.java:216)",
                    "\tat com.acme.config.Loader.load(Loader.java:38)", "\t... 1 more"]


def java_chained(rng):
    """A trace with causes and suppressed exceptions as JDK 17 and later print them (printStackTrace's
    "Caused by:", "Suppressed:" indented under the exception it belongs to, "... N more")."""
    name = rng.choice(NAMES)
    lines = [f'Exception in thread "main" java.lang.RuntimeException: {name} job failed',
             "\tat com.acme.jobs.Runner.run(Runner.java:58)", "\tat com.acme.App.main(App.java:21)",
             f"Caused by: java.io.UncheckedIOException: cannot write {name}.csv",
             "\tat com.acme.jobs.Export.write(Export.java:77)", "\tat com.acme.jobs.Runner.run(Runner.java:51)", "\t... 1 more"]
    for j in range(rng.randint(1, 2)):
        lines += [f"\tSuppressed: java.lang.IllegalStateException: close of writer {j} failed",
                  f"\t\tat com.acme.jobs.Export.close(Export.java:{90 + j})",
                  "\t\tat com.acme.jobs.Export.write(Export.java:70)", "\t\t... 2 more"]
    return lines + ["Caused by: java.nio.file.AccessDeniedException: /var/export/out.csv",
                    "\tat java.base/sun.nio.fs.UnixException.translateToIOException(UnixException.java:90)",
                    "\tat java.base/java.nio.file.Files.newOutputStream(Files.java:216)",
                    "\tat com.acme.jobs.Export.write(Export.java:74)", "\t... 2 more"]


def spring_boot(rng):
    stamp = "2024-06-10 12:00:0{}.123  {} 4242 --- [           main] "
    return [stamp.format(1, " INFO") + "com.acme.App                             : Starting App v1.2.0 using Java 17.0.9",
            stamp.format(2, " WARN") + "ConfigServletWebServerApplicationContext : Exception encountered during context "
            "initialization - cancelling refresh attempt: org.springframework.beans.factory.BeanCreationException: "
            f"Error creating bean with name '{rng.choice(NAMES)}Service'",
            stamp.format(3, "ERROR") + "o.s.boot.SpringApplication               : Application run failed", "",
            "org.springframework.beans.factory.BeanCreationException: Error creating bean with name 'dataSource'",
            "\tat org.springframework.beans.factory.support.AbstractAutowireCapableBeanFactory.createBean(Abstract"
            "AutowireCapableBeanFactory.java:1806)", "\tat com.acme.App.main(App.java:10)",
            "Caused by: java.net.ConnectException: Connection refused", "\t... 24 common frames omitted"]


def node(rng):
    return ["/home/ci/app/server.js:12", f"    const port = config.{rng.choice(NAMES)}.port;", "                           ^",
            "", "TypeError: Cannot read properties of undefined (reading 'port')",
            "    at Object.<anonymous> (/home/ci/app/server.js:12:28)",
            "    at Module._compile (node:internal/modules/cjs/loader:1256:14)",
            "    at Module.load (node:internal/modules/cjs/loader:1119:32)", "", "Node.js v20.11.1"]


def npm(rng):
    return ["npm ERR! code ERESOLVE", "npm ERR! ERESOLVE unable to resolve dependency tree", "npm ERR! ",
            "npm ERR! While resolving: acme-web@1.0.0", f"npm ERR! Found: react@{rng.randint(16, 18)}.2.0",
            "npm ERR! node_modules/react", "npm ERR!   react@\"^18.2.0\" from the root project", "npm ERR! ",
            "npm ERR! Could not resolve dependency:", "npm ERR! peer react@\"^17.0.0\" from react-table@7.8.0",
            "npm ERR! A complete log of this run can be found in: /root/.npm/_logs/2024-06-10T12_00_00_000Z-debug-0.log"]


def python_traceback(rng):
    return ["Traceback (most recent call last):", '  File "/home/ci/app/main.py", line 42, in <module>', "    main()",
            '  File "/home/ci/app/main.py", line 37, in main', f"    {rng.choice(NAMES)}(config)",
            '  File "/home/ci/app/jobs.py", line 12, in run', "    return data['items'][0]",
            "KeyError: 'items'", "", "During handling of the above exception, another exception occurred:", "",
            "Traceback (most recent call last):", '  File "/home/ci/app/main.py", line 44, in <module>',
            "    raise RuntimeError('job failed')", "RuntimeError: job failed"]


def rust(rng):
    return ["   Compiling acme v0.1.0 (/home/ci/acme)"] + _some(rng, lambda j: [
        f"error[E0425]: cannot find value `{rng.choice(NAMES)}{j}` in this scope", f"  --> src/main.rs:{j + 4}:13", "   |",
        f"{j + 4:<3}|     let x = {rng.choice(NAMES)}{j} + 1;", "   |             ^^^^^ not found in this scope", ""], 3) + [
        "For more information about this error, try `rustc --explain E0425`.",
        "error: could not compile `acme` (bin \"acme\") due to 2 previous errors"]


def go(rng):
    return ["=== RUN   TestParse"] + _some(rng, lambda j: [f"    parse_test.go:{j + 21}: {rng.choice(NAMES)}() = {j + 41}, "
                                                            f"want {j + 42}"]) + [
        "--- FAIL: TestParse (0.00s)", "=== RUN   TestLine", "--- FAIL: TestLine (0.00s)",
        "panic: runtime error: index out of range [3] with length 1 [recovered]",
        "\tpanic: runtime error: index out of range [3] with length 1", "", "goroutine 18 [running]:",
        "example.com/acme/parse.Line(...)", "\t/home/ci/acme/parse/line.go:9", "FAIL\texample.com/acme/parse\t0.012s"]


# `go test -json ./...` of go 1.19.8, taken as it printed: a module of two packages, example.com/okpkg passing and
# example.com/gop whose TestMain prints a leak check's line and exits 1 after its tests all pass (output with a
# Package and no Test, and the package's FAIL line with its time).
GO_TEST_JSON_RUN = [
    '{"Time":"2026-12-18T01:22:17.234883378Z","Action":"run","Package":"example.com/okpkg","Test":"TestDouble"}',
    '{"Time":"2026-12-18T01:22:17.235047095Z","Action":"output","Package":"example.com/okpkg","Test":"TestDouble","Output":"=== RUN   TestDouble\\n"}',
    '{"Time":"2026-12-18T01:22:17.235069617Z","Action":"output","Package":"example.com/okpkg","Test":"TestDouble","Output":"--- PASS: TestDouble (0.00s)\\n"}',
    '{"Time":"2026-12-18T01:22:17.23507667Z","Action":"pass","Package":"example.com/okpkg","Test":"TestDouble","Elapsed":0}',
    '{"Time":"2026-12-18T01:22:17.235083273Z","Action":"run","Package":"example.com/okpkg","Test":"TestDoubleZero"}',
    '{"Time":"2026-12-18T01:22:17.235090125Z","Action":"output","Package":"example.com/okpkg","Test":"TestDoubleZero","Output":"=== RUN   TestDoubleZero\\n"}',
    '{"Time":"2026-12-18T01:22:17.235096878Z","Action":"output","Package":"example.com/okpkg","Test":"TestDoubleZero","Output":"    ok_test.go:12: zero doubles to zero\\n"}',
    '{"Time":"2026-12-18T01:22:17.235107819Z","Action":"output","Package":"example.com/okpkg","Test":"TestDoubleZero","Output":"--- PASS: TestDoubleZero (0.00s)\\n"}',
    '{"Time":"2026-12-18T01:22:17.235115423Z","Action":"pass","Package":"example.com/okpkg","Test":"TestDoubleZero","Elapsed":0}',
    '{"Time":"2026-12-18T01:22:17.235122657Z","Action":"output","Package":"example.com/okpkg","Output":"PASS\\n"}',
    '{"Time":"2026-12-18T01:22:17.235450019Z","Action":"output","Package":"example.com/okpkg","Output":"ok  \\texample.com/okpkg\\t0.003s\\n"}',
    '{"Time":"2026-12-18T01:22:17.235846903Z","Action":"pass","Package":"example.com/okpkg","Elapsed":0.004}',
    '{"Time":"2026-12-18T01:22:17.251161632Z","Action":"run","Package":"example.com/gop","Test":"TestAdd"}',
    '{"Time":"2026-12-18T01:22:17.251197179Z","Action":"output","Package":"example.com/gop","Test":"TestAdd","Output":"=== RUN   TestAdd\\n"}',
    '{"Time":"2026-12-18T01:22:17.251256359Z","Action":"output","Package":"example.com/gop","Test":"TestAdd","Output":"--- PASS: TestAdd (0.00s)\\n"}',
    '{"Time":"2026-12-18T01:22:17.251382375Z","Action":"pass","Package":"example.com/gop","Test":"TestAdd","Elapsed":0}',
    '{"Time":"2026-12-18T01:22:17.251391883Z","Action":"run","Package":"example.com/gop","Test":"TestAddZero"}',
    '{"Time":"2026-12-18T01:22:17.251396031Z","Action":"output","Package":"example.com/gop","Test":"TestAddZero","Output":"=== RUN   TestAddZero\\n"}',
    '{"Time":"2026-12-18T01:22:17.251401361Z","Action":"output","Package":"example.com/gop","Test":"TestAddZero","Output":"--- PASS: TestAddZero (0.00s)\\n"}',
    '{"Time":"2026-12-18T01:22:17.25140599Z","Action":"pass","Package":"example.com/gop","Test":"TestAddZero","Elapsed":0}',
    '{"Time":"2026-12-18T01:22:17.251409737Z","Action":"run","Package":"example.com/gop","Test":"TestAddNeg"}',
    '{"Time":"2026-12-18T01:22:17.251413273Z","Action":"output","Package":"example.com/gop","Test":"TestAddNeg","Output":"=== RUN   TestAddNeg\\n"}',
    '{"Time":"2026-12-18T01:22:17.251417912Z","Action":"output","Package":"example.com/gop","Test":"TestAddNeg","Output":"--- PASS: TestAddNeg (0.00s)\\n"}',
    '{"Time":"2026-12-18T01:22:17.251421629Z","Action":"pass","Package":"example.com/gop","Test":"TestAddNeg","Elapsed":0}',
    '{"Time":"2026-12-18T01:22:17.251425206Z","Action":"output","Package":"example.com/gop","Output":"PASS\\n"}',
    '{"Time":"2026-12-18T01:22:17.251429103Z","Action":"output","Package":"example.com/gop","Output":"leak check: 3 goroutines still running\\n"}',
    '{"Time":"2026-12-18T01:22:17.251870509Z","Action":"output","Package":"example.com/gop","Output":"FAIL\\texample.com/gop\\t0.003s\\n"}',
    '{"Time":"2026-12-18T01:22:17.251881741Z","Action":"fail","Package":"example.com/gop","Elapsed":0.003}',
]


# go 1.19.8's real `go test -json ./pay ./skip` run a second time: both results cached (`ok  \tpkg\t(cached)`,
# the result's Elapsed 0), a test skipped with its reason.
GO_TEST_JSON_CACHED_RUN = [
    '{"Time":"2026-12-18T02:05:44.637327011Z","Action":"run","Package":"example.com/shop/skip","Test":"TestNeedsDB"}',
    '{"Time":"2026-12-18T02:05:44.637463917Z","Action":"output","Package":"example.com/shop/skip","Test":"TestNeedsDB","Output":"=== RUN   TestNeedsDB\\n"}',
    '{"Time":"2026-12-18T02:05:44.637477492Z","Action":"output","Package":"example.com/shop/skip","Test":"TestNeedsDB","Output":"    s_test.go:5: no database in CI\\n"}',
    '{"Time":"2026-12-18T02:05:44.637488533Z","Action":"output","Package":"example.com/shop/skip","Test":"TestNeedsDB","Output":"--- SKIP: TestNeedsDB (0.00s)\\n"}',
    '{"Time":"2026-12-18T02:05:44.637494164Z","Action":"skip","Package":"example.com/shop/skip","Test":"TestNeedsDB","Elapsed":0}',
    '{"Time":"2026-12-18T02:05:44.637502309Z","Action":"run","Package":"example.com/shop/skip","Test":"TestPure"}',
    '{"Time":"2026-12-18T02:05:44.637507188Z","Action":"output","Package":"example.com/shop/skip","Test":"TestPure","Output":"=== RUN   TestPure\\n"}',
    '{"Time":"2026-12-18T02:05:44.637515083Z","Action":"output","Package":"example.com/shop/skip","Test":"TestPure","Output":"--- PASS: TestPure (0.00s)\\n"}',
    '{"Time":"2026-12-18T02:05:44.637520353Z","Action":"pass","Package":"example.com/shop/skip","Test":"TestPure","Elapsed":0}',
    '{"Time":"2026-12-18T02:05:44.637525252Z","Action":"output","Package":"example.com/shop/skip","Output":"PASS\\n"}',
    '{"Time":"2026-12-18T02:05:44.637530672Z","Action":"output","Package":"example.com/shop/skip","Output":"ok  \\texample.com/shop/skip\\t(cached)\\n"}',
    '{"Time":"2026-12-18T02:05:44.637539399Z","Action":"pass","Package":"example.com/shop/skip","Elapsed":0}',
    '{"Time":"2026-12-18T02:05:44.646843692Z","Action":"run","Package":"example.com/shop/pay","Test":"TestCharge"}',
    '{"Time":"2026-12-18T02:05:44.646873588Z","Action":"output","Package":"example.com/shop/pay","Test":"TestCharge","Output":"=== RUN   TestCharge\\n"}',
    '{"Time":"2026-12-18T02:05:44.646902482Z","Action":"output","Package":"example.com/shop/pay","Test":"TestCharge","Output":"--- PASS: TestCharge (0.00s)\\n"}',
    '{"Time":"2026-12-18T02:05:44.646907041Z","Action":"pass","Package":"example.com/shop/pay","Test":"TestCharge","Elapsed":0}',
    '{"Time":"2026-12-18T02:05:44.646913323Z","Action":"run","Package":"example.com/shop/pay","Test":"TestRefund"}',
    '{"Time":"2026-12-18T02:05:44.64691718Z","Action":"output","Package":"example.com/shop/pay","Test":"TestRefund","Output":"=== RUN   TestRefund\\n"}',
    '{"Time":"2026-12-18T02:05:44.646921568Z","Action":"output","Package":"example.com/shop/pay","Test":"TestRefund","Output":"--- PASS: TestRefund (0.00s)\\n"}',
    '{"Time":"2026-12-18T02:05:44.646925305Z","Action":"pass","Package":"example.com/shop/pay","Test":"TestRefund","Elapsed":0}',
    '{"Time":"2026-12-18T02:05:44.646928681Z","Action":"output","Package":"example.com/shop/pay","Output":"PASS\\n"}',
    '{"Time":"2026-12-18T02:05:44.64693342Z","Action":"output","Package":"example.com/shop/pay","Output":"ok  \\texample.com/shop/pay\\t(cached)\\n"}',
    '{"Time":"2026-12-18T02:05:44.6469384Z","Action":"pass","Package":"example.com/shop/pay","Elapsed":0}',
]

def go_test_json(rng):
    """The run above: both packages, or the passing package's events alone."""
    if rng.random() < 0.5:
        return list(GO_TEST_JSON_RUN)
    return [line for line in GO_TEST_JSON_RUN if '"example.com/okpkg"' in line]


def go_test_json_cached(rng):
    """The cached run above: both packages, or the first package's events alone."""
    if rng.random() < 0.5:
        return list(GO_TEST_JSON_CACHED_RUN)
    return [line for line in GO_TEST_JSON_CACHED_RUN if '"example.com/shop/pay"' in line]

# `go test -count=1 -json ./...` of go 1.19.8 over a module of four packages, as it printed it
# (tests/fixtures/tool_output/README.md): cart failed by a subtest, pricing by a test that panics, inventory by its
# TestMain's exit with its tests passing, ledger passing.
GO_TEST_JSON_FOUR_PACKAGES = (Path(__file__).resolve().parents[1] / "tests" / "fixtures" / "tool_output"
                              / "go_test_json_four_packages.txt").read_text(encoding="utf-8").splitlines()


def go_test_json_four_packages(rng):
    """The run above: all four packages, or one package's events alone."""
    if rng.random() < 0.5:
        return list(GO_TEST_JSON_FOUR_PACKAGES)
    package = rng.choice(["cart", "pricing", "inventory", "ledger"])
    return [line for line in GO_TEST_JSON_FOUR_PACKAGES if f'"example.com/shop/{package}"' in line]


def php(rng):
    return [f"PHP Fatal error:  Uncaught Error: Call to undefined function {rng.choice(NAMES)}() in "
            "/var/www/app/src/Kernel.php:33", "Stack trace:", "#0 /var/www/app/public/index.php(12): App\\Kernel->boot()",
            "#1 {main}", "  thrown in /var/www/app/src/Kernel.php on line 33"]


def ruby(rng):
    return [f"/app/lib/acme/{rng.choice(NAMES)}.rb:14:in `call': undefined method `name' for nil:NilClass (NoMethodError)",
            "\tfrom /app/lib/acme/runner.rb:8:in `block in run'", "\tfrom /app/lib/acme/runner.rb:7:in `each'",
            "\tfrom bin/acme:5:in `<main>'"]


def webpack(rng):
    return [f"Hash: {rng.randrange(1 << 80):020x}", "Version: webpack 4.46.0", "Time: 2114ms",
            "Built at: 06/10/2024 12:00:00 PM", "    Asset      Size  Chunks             Chunk Names",
            "main.js  1.2 MiB    main  [emitted]  main", "Entrypoint main = main.js"] + _some(rng, lambda j: [
        "", f"ERROR in ./src/pages/Page{j}.js", f"Module not found: Error: Can't resolve './{rng.choice(NAMES).title()}' in "
        "'/app/src/pages'", f" @ ./src/index.js {j + 3}:0-40 12:20-24"], 3)



def _rows(rng, names, unit, decimals):
    """An asset table's files with sizes in `unit`, and their sum as the tool would print it."""
    sizes = [round(rng.uniform(0.2, 150.0), decimals) for _ in names]
    return list(zip(names, sizes)), f"{sum(sizes):.{decimals}f}"


def vite_build(rng):
    """vite 5's `vite build` (5.0 default output), passing or failing."""
    head = ["vite v5.0.12 building for production...", "transforming...", f"✓ {rng.randint(12, 400)} modules transformed."]
    if rng.random() < 0.5:
        return head + [f"x Build failed in {rng.randint(90, 900)}ms", "error during build:",
                       f'RollupError: src/App.vue (12:9): "{rng.choice(NAMES)}" is not exported by "src/api.ts", '
                       'imported by "src/App.vue".', "file: /home/ci/app/src/App.vue:12:9", "",
                       "11: import { ref } from 'vue'", f"12: import {{ {rng.choice(NAMES)} }} from './api'",
                       "             ^", "13: const user = ref(null)",
                       "    at error (file:///home/ci/app/node_modules/rollup/dist/es/shared/parseAst.js:337:30)",
                       "    at Module.error (file:///home/ci/app/node_modules/rollup/dist/es/shared/node-entry.js:12806:16)"]
    rows, _ = _rows(rng, ["dist/index.html", "dist/assets/index-4sK2hL3e.css", "dist/assets/index-BxDf2A1c.js"], "kB", 2)
    return head + ["rendering chunks...", "computing gzip size..."] + [
        f"{name:<31}{size:>6.2f} kB │ gzip: {size / 3:>5.2f} kB" for name, size in rows] + [
        f"✓ built in {rng.uniform(0.5, 9):.2f}s"]


def vite_build_excerpt(rng):
    """The last lines of a vite 5 build, cut from a longer log: the table's rows first, no blank before."""
    lines = vite_build(rng)
    lines = lines[rng.randint(4, len(lines) - 3):]
    return lines[1:] if not lines[0].strip() else lines


def vite_dev(rng):
    """vite 5's dev server (5.0): its banner, HMR updates naming one or more modules, a repeat, an error."""
    return ["", "  VITE v5.0.12  ready in 320 ms", "", "  ➜  Local:   http://localhost:5173/",
            "  ➜  Network: use --host to expose", "  ➜  press h + enter to show help"] + _some(rng, lambda j: [
        f"10:1{j}:03 AM [vite] hmr update /src/App.vue, /src/{rng.choice(NAMES)}.css",
        f"10:1{j}:09 AM [vite] hmr update /src/App.vue (x{j + 2})",
        f"10:1{j}:20 AM [vite] hmr update /src/components/{rng.choice(NAMES).title()}.vue"]) + [
        "10:16:40 AM [vite] Internal server error: /home/ci/app/src/App.vue: Unexpected token (14:3)",
        "  Plugin: vite:vue", "  File: /home/ci/app/src/App.vue:14:3"]


def parcel(rng):
    """Parcel 2's `parcel build` (2.12 default output), passing or failing."""
    if rng.random() < 0.5:
        return ["🚨 Build failed.", "", f"@parcel/core: Failed to resolve './{rng.choice(NAMES).title()}' from "
                "'./src/index.js'", "", "  /home/ci/app/src/index.js:3:20", "    2 | import React from 'react';",
                "  > 3 | import Page from './Page';", "  >   |                    ^^^^^^^^", "    4 |",
                "", "💡 Did you mean './page'?"]
    # Largest first, a bundle over a megabyte marked as large.
    rows = sorted(((name, rng.uniform(0.2, 2600.0)) for name in ["dist/index.html", "dist/index.6b6b8f0e.css",
                                                                   "dist/index.975ef6c8.js", "dist/vendor.1f4e0b2c.js"]),
                  key=lambda row: -row[1])
    return [f"✨ Built in {rng.uniform(0.5, 9):.2f}s", ""] + [
        f"{name:<26}{f'⚠️  {size / 1024:.2f} MB' if size >= 1024 else f'{size:.2f} KB':>13}    {rng.randint(90, 900)}ms"
        for name, size in rows]


def rsbuild(rng):
    """Rsbuild 1's `rsbuild build` (1.1 default output), passing or failing."""
    head = ["", "  Rsbuild v1.1.8", "", "info    build started..."]
    if rng.random() < 0.5:
        return head + ["error   Build failed.", "error   Compile error: ", "File: ./src/App.tsx:1:1",
                       f"  × Module not found: Can't resolve './{rng.choice(NAMES).title()}' in '/home/ci/app/src'",
                       "   ╭─[1:1]", " 1 │ import Missing from './Missing';", "   · ────────────────────────────────",
                       "   ╰────"]
    rows, total = _rows(rng, ["dist/static/css/index.7c6f8a1e.css", "dist/index.html", "dist/static/js/index.2b5c9a0f.js",
                              "dist/static/js/lib-react.8c5b1d2e.js"], "kB", 1)
    gzip = [round(size / 3, 1) for _, size in rows]
    return head + [f"ready   built in {rng.uniform(0.2, 3):.2f} s", "", f"  {'File (web)':<38}Size       Gzip"] + [
        f"  {name:<38}{f'{size:.1f} kB':<11}{small:.1f} kB" for (name, size), small in zip(rows, gzip)] + [
        "", f"  Total: {total} kB (gzip: {sum(gzip):.1f} kB)"]


def ncc(rng):
    """@vercel/ncc's `ncc build` (0.38 default output), passing or failing."""
    head = ["ncc: Version 0.38.1", "ncc: Compiling file index.js into CJS"]
    if rng.random() < 0.5:
        return head + [f"Error: Module not found: Error: Can't resolve './{rng.choice(NAMES)}' in '/home/ci/action/src'",
                       "    at /home/ci/action/node_modules/@vercel/ncc/dist/ncc/index.js.cache.js:37:1770034"]
    rows, total = _rows(rng, ["dist/licenses.txt", "dist/sourcemap-register.js", "dist/index.js"], "kB", 0)
    return head + [f"{int(size):>4}kB  {name}" for name, size in rows] + [
        f"{int(float(total)):>4}kB  [{rng.randint(400, 4000)}ms] - ncc 0.38.1"]


# webpack 5 as it prints today (these follow webpack 5.75.0's own output): its stats (assets, module
# groups with their counts at a line's end, modules), any warnings or errors, and its verdict line.
WEBPACK5_VERSION = "5.75.0"
_COMPONENTS = ["Header", "Footer", "Cart", "Checkout", "Orders", "Profile"]


def _webpack5_verdict(rng, outcome="successfully"):
    return f"webpack {WEBPACK5_VERSION} compiled {outcome} in {rng.randint(30, 900)} ms"


def _webpack5_src_modules(rng):
    """A development build's modules under ./src/, grouped by path as webpack groups them."""
    names = rng.sample(_COMPONENTS, rng.randint(2, 4))
    lines = [f"  modules by path ./src/components/*.js {108 * len(names)} bytes"]
    lines += [f"    ./src/components/{name}.js {rng.randint(90, 130)} bytes [built] [code generated]" for name in names]
    return lines + ["  modules by path ./src/*.js 522 bytes", "    ./src/index.js 371 bytes [built] [code generated]",
                    "    ./src/cart.js 74 bytes [built] [code generated]"]


def _webpack5_dev_build(rng):
    return (["asset main.js 369 KiB [emitted] (name: main)", "runtime modules 670 bytes 3 modules",
             "modules by path ./src/ 954 bytes"] + _webpack5_src_modules(rng)
            + ["./node_modules/acme-charts/index.js 334 KiB [built] [code generated]", _webpack5_verdict(rng)])


def _webpack5_parse_failure(rng):
    """webpack's error for a module no loader reads: its code frame, the marked line indented as written."""
    return ["ERROR in ./src/App.js 3:4", "Module parse failed: Unexpected token (3:4)",
            "You may need an appropriate loader to handle this file type, currently no loaders are configured to "
            "process this file. See https://webpack.js.org/concepts#loaders",
            f"| export default function {rng.choice(_COMPONENTS)}() {{", "|   return (", ">     <h1>Hello</h1>", "|   );",
            "| }", " @ ./src/index.js 1:0-24"]


def webpack5_build(rng):
    """`npm run build` of a production build: npm's banner, then webpack's stats and verdict."""
    return ["", "> acme-web@1.0.0 build", "> webpack --mode production", "",
            f"asset 455.{rng.randrange(1 << 32):08x}.js 308 KiB [emitted] [immutable] [minimized] [big] (id hint: "
            "vendors)", "asset c538a1a4f5b80f22253d.png 2.15 KiB [emitted] [immutable] [from: src/logo.png] (auxiliary "
            "name: admin)", "asset admin.b9bcb66e.js 1.67 KiB [emitted] [immutable] [minimized] (name: admin)",
            "asset main.37fbbfb2.js 1.38 KiB [emitted] [immutable] [minimized] (name: main)",
            "Entrypoint main [big] 309 KiB = 455.ef3ec88e.js 308 KiB main.37fbbfb2.js 1.38 KiB",
            "Entrypoint admin [big] 309 KiB (2.15 KiB) = 455.ef3ec88e.js 308 KiB admin.b9bcb66e.js 1.67 KiB 1 "
            "auxiliary asset", f"runtime modules 6.6 KiB {rng.randint(8, 12)} modules",
            "orphan modules 591 bytes [orphan] 6 modules", "cacheable modules 335 KiB (javascript) 2.15 KiB (asset)",
            "  modules by path ./src/*.js 1.22 KiB", "    ./src/index.js + 6 modules 962 bytes [built] [code generated]",
            "    ./src/admin.js + 2 modules 292 bytes [built] [code generated]",
            "  ./node_modules/acme-charts/index.js 334 KiB [built] [code generated]",
            "  ./src/logo.png 42 bytes (javascript) 2.15 KiB (asset) [built] [code generated]", _webpack5_verdict(rng)]


def webpack5_passing(rng):
    return _webpack5_dev_build(rng)


def webpack5_failing(rng):
    missing = rng.choice(NAMES)
    return (["assets by status 309 KiB [cached] 1 asset", "orphan modules 335 KiB [orphan] 7 modules",
             "cacheable modules 335 KiB", "  ./src/index.js + 7 modules 335 KiB [built] [code generated]",
             "  ./src/App.js 69 bytes [built] [code generated] [1 error]", "", "ERROR in ./src/index.js 2:0-32",
             f"Module not found: Error: Can't resolve './{missing}' in '/app/src'", f"resolve './{missing}' in '/app/src'",
             "  using description file: /app/package.json (relative path: ./src)",
             "    Field 'browser' doesn't contain a valid alias configuration",
             f"    using description file: /app/package.json (relative path: ./src/{missing})", "      no extension",
             f"        /app/src/{missing} doesn't exist", "      .js", f"        /app/src/{missing}.js doesn't exist", ""]
            + _webpack5_parse_failure(rng) + ["", _webpack5_verdict(rng, "with 2 errors")])


def webpack5_warnings(rng):
    size = rng.randint(250, 400)
    return [f"asset main.js {size} KiB [emitted] [minimized] [big] (name: main)",
            "orphan modules 335 KiB [orphan] 7 modules", "./src/index.js + 7 modules 335 KiB [built] [code generated]", "",
            "WARNING in asset size limit: The following asset(s) exceed the recommended size limit (244 KiB).",
            "This can impact web performance.", "Assets: ", f"  main.js ({size} KiB)", "",
            "WARNING in entrypoint size limit: The following entrypoint(s) combined asset size exceeds the recommended "
            "limit (244 KiB). This can impact web performance.", "Entrypoints:", f"  main ({size} KiB)", "      main.js",
            "", "WARNING in webpack performance recommendations: ", "You can limit the size of your bundles by using "
            "import() or require.ensure to lazy load some parts of your application.",
            "For more info visit https://webpack.js.org/guides/code-splitting/", "",
            _webpack5_verdict(rng, "with 3 warnings")]


def webpack5_watch(rng):
    """`webpack --watch`: the first build, a rebuild, a rebuild that fails and one that mends it."""
    rebuild = ["asset main.js 369 KiB [emitted] (name: main)", "cached modules 335 KiB [cached] 6 modules",
               "runtime modules 670 bytes 3 modules"]
    return (_webpack5_dev_build(rng) + rebuild + ["./src/cart.js 82 bytes [built] [code generated]", _webpack5_verdict(rng)]
            + rebuild + ["cacheable modules 440 bytes", "  ./src/index.js 371 bytes [code generated]",
                         "  ./src/App.js 69 bytes [built] [code generated] [1 error]", ""]
            + _webpack5_parse_failure(rng) + ["", _webpack5_verdict(rng, "with 1 error")]
            + rebuild + ["./src/App.js 77 bytes [built] [code generated]", _webpack5_verdict(rng)])


def webpack5_excerpt(rng):
    """A build's last lines, cut in the middle of its module groups: no blank line before them."""
    return (_webpack5_src_modules(rng)[1:] + ["./node_modules/acme-charts/index.js 334 KiB [built] [code generated]",
                                               _webpack5_verdict(rng)])


def yarn1_install(rng):
    """yarn 1's install as yarn 1.22.19 prints it: a lockfile saved, one already up to date, or a registry
    out of reach."""
    outcome = rng.randrange(3)
    if outcome == 0:
        lines = ["info No lockfile found.", "[1/4] Resolving packages...",
                 "warning react-scripts > svgo@1.3.2: This SVGO version is no longer supported. Upgrade to v2.x.x.",
                 "[2/4] Fetching packages...", 'info fsevents@2.3.2: The platform "linux" is incompatible with this module.',
                 'info "fsevents@2.3.2" is an optional dependency and failed compatibility check. Excluding it from '
                 "installation.", "[3/4] Linking dependencies...",
                 f'warning " > react-dom@18.2.0" has unmet peer dependency "react@^18.{rng.randint(0, 2)}.0".',
                 "[4/4] Building fresh packages...", "success Saved lockfile.", f"Done in {rng.randint(5, 60)}.14s."]
    elif outcome == 1:
        lines = ["[1/4] Resolving packages...", "success Already up-to-date.", "Done in 0.11s."]
    else:
        lines = ["warning package.json: No license field", "info No lockfile found.",
                 "warning acme-web@1.0.0: No license field", "[1/4] Resolving packages...",
                 "info There appears to be trouble with your network connection. Retrying...",
                 'error An unexpected error occurred: "https://npm.acme.internal/left-pad: getaddrinfo ENOTFOUND '
                 'npm.acme.internal".', "info If you think this is a bug, please open a bug report with the information "
                 'provided in "/app/yarn-error.log".',
                 "info Visit https://yarnpkg.com/en/docs/cli/install for documentation about this command."]
    return ["yarn install v1.22.19"] + lines


def xcode(rng):
    derived = "/Users/ci/Library/Developer/Xcode/DerivedData/Acme-bxqzbcxrkmxjvq/Build/Intermediates.noindex/Acme.build"
    lines = ["=== BUILD TARGET Acme OF PROJECT Acme WITH CONFIGURATION Debug ==="]
    lines += _some(rng, lambda j: [
        f"CompileC {derived}/Objects-normal/arm64/View{j}.o /Users/ci/Acme/Sources/View{j}.m normal arm64 objective-c "
        "com.apple.compilers.llvm.clang.1_0.compiler (in target 'Acme' from project 'Acme')", "    cd /Users/ci/Acme",
        "    /Applications/Xcode.app/Contents/Developer/Toolchains/XcodeDefault.xctoolchain/usr/bin/clang -x objective-c "
        f"-fobjc-arc -c /Users/ci/Acme/Sources/View{j}.m -o {derived}/Objects-normal/arm64/View{j}.o",
        f"/Users/ci/Acme/Sources/View{j}.m:{j + 9}:17: error: use of undeclared identifier '{rng.choice(NAMES)}'"], 3)
    return lines + ["** BUILD FAILED **", "", "The following build commands failed:",
                    f"\tCompileC {derived}/Objects-normal/arm64/View0.o /Users/ci/Acme/Sources/View0.m normal arm64 "
                    "objective-c com.apple.compilers.llvm.clang.1_0.compiler (in target 'Acme' from project 'Acme')",
                    "(1 failure)"]


def unreal(rng):
    return ["LogInit: Display: Running engine for game: Acme", "LogLinker: Warning: [AssetLog] /Game/Maps/Level1.umap: "
            "Failed to load '/Game/Props/Crate': Can't find file.", "LogUObjectGlobals: Warning: Failed to find object "
            f"'Class /Script/Acme.{rng.choice(NAMES).title()}Component'", "LogHAL: Error: Out of memory trying to allocate "
            "262144 bytes", "LogWindows: Error: === Critical error: ===", "LogWindows: Error: Assertion failed: "
            "Index >= 0 [File:D:/build/Engine/Source/Runtime/Core/Public/Containers/Array.h] [Line: 771]"]


def unity(rng):
    return ["[Licensing::Module] Successfully connected to LicensingClient", "Refreshing native plugins compatible for "
            "Editor in 1.23 ms, found 3 plugins."] + _some(rng, lambda j: [
        f"Assets/Scripts/Player{j}.cs({j + 30},12): error CS0246: The type or namespace name '{rng.choice(NAMES).title()}' "
        "could not be found (are you missing a using directive or an assembly reference?)"]) + [
        "Scripts have compiler errors.", "Exiting without the bug reporter. Application will terminate with return code 1"]


def kubectl(rng):
    state = rng.choice(["CrashLoopBackOff", "ImagePullBackOff", "ErrImagePull", "OOMKilled", "Error"])
    pod = f"worker-7c9d8bf5d4-{rng.choice(['q2w3e', 'x9k2p', 'b7n4m'])}"
    return ["$ kubectl rollout status deployment/worker -n prod",
            'Waiting for deployment "worker" rollout to finish: 0 of 1 updated replicas are available...',
            'error: deployment "worker" exceeded its progress deadline', "$ kubectl get events -n prod",
            "LAST SEEN   TYPE      REASON      OBJECT                         MESSAGE",
            f"30s         Warning   BackOff     pod/{pod}    Back-off restarting failed container worker in pod {pod}_prod",
            "$ kubectl get pods -n prod", "NAME                        READY   STATUS             RESTARTS      AGE"] + [
        f"web-6d4cf56db6-{j}x9k{j}       1/1     Running            0             5m" for j in range(rng.randint(1, 3))] + [
        f"{pod}     0/1     {state}   {rng.randint(1, 9)} (30s ago)    5m"]


def docker(rng):
    return ["$ docker build -t acme/web .", "#1 [internal] load build definition from Dockerfile",
            "#1 transferring dockerfile: 512B done", "#1 DONE 0.0s", "#5 [build 3/6] COPY package*.json ./", "#5 DONE 0.1s", "#6 [build 4/6] RUN npm ci",
            "#6 2.114 npm ERR! code E404", f"#6 2.115 npm ERR! 404 Not Found - GET https://registry.npmjs.org/acme-{rng.choice(NAMES)}",
            "#6 ERROR: process \"/bin/sh -c npm ci\" did not complete successfully: exit code: 1", "------",
            " > [build 4/6] RUN npm ci:", "------", "Dockerfile:8", "--------------------",
            "   7 |     COPY package*.json ./", "   8 | >>> RUN npm ci", "--------------------",
            "ERROR: failed to solve: process \"/bin/sh -c npm ci\" did not complete successfully: exit code: 1"]


def syslog(rng):
    host = rng.choice(["web1", "db2"])
    return [f"Jun 10 12:00:0{j} {host} systemd[1]: {line}" for j, line in enumerate([
        "Starting acme.service - Acme API...", "acme.service: Main process exited, code=exited, status=1/FAILURE",
        "acme.service: Failed with result 'exit-code'.", "Failed to start acme.service - Acme API."])] + [
        f"Jun 10 12:00:05 {host} kernel: Out of memory: Killed process 4242 (java) total-vm:8123456kB"]


def web_log(rng):
    return [f'10.0.0.{j} - - [10/Jun/2024:12:00:{j:02d} +0000] "GET /api/{rng.choice(NAMES)} HTTP/1.1" '
            f'{rng.choice([200, 200, 500, 502, 404])} {rng.randint(100, 9999)} "-" "curl/8.4.0"' for j in range(rng.randint(4, 12))]


def _failing_at(rng, count):
    """The records of a run of `count` that fail: none in a passing run, else a few past the first five."""
    return set() if rng.random() < 0.3 else set(rng.sample(range(5, count - 5), rng.randint(1, 3)))


def traefik_text(rng):
    """Traefik 3.1's access log in its default common log format: the combined fields, then the request count, the
    router, the server and the duration in milliseconds."""
    failing = _failing_at(rng, 14)
    return [f'10.0.0.{j % 5 + 2} - - [15/Sep/2024:10:15:{j:02d} +0000] "GET /api/{rng.choice(NAMES)} HTTP/1.1" '
            f'{504 if j in failing else 200} 21 "-" "curl/8.4.0" {j + 1} "api@docker" "http://172.18.0.5:8080" '
            f'{30001 if j in failing else rng.randint(2, 60)}ms' for j in range(14)]


def traefik_json(rng):
    """Traefik 3.1's access log with `accessLog.format=json` (its default fields): the status under DownstreamStatus
    and OriginStatus, written at level info whatever it is; a 502 of a server that did not answer has OriginStatus 0."""
    count = rng.randint(14, 30)
    failing = _failing_at(rng, count)
    return [json.dumps({
        "ClientAddr": f"10.0.0.{j % 5 + 2}:5{j:04d}", "ClientHost": f"10.0.0.{j % 5 + 2}", "ClientPort": f"5{j:04d}",
        "ClientUsername": "-", "DownstreamContentSize": 11 if j in failing else 348,
        "DownstreamStatus": 502 if j in failing else 200, "Duration": 30001234567 if j in failing else 2345678,
        "OriginContentSize": 0 if j in failing else 348, "OriginDuration": 30000123456 if j in failing else 2101234,
        "OriginStatus": 0 if j in failing else 200, "Overhead": 244444, "RequestAddr": "api.example.com",
        "RequestContentSize": 0, "RequestCount": j + 1, "RequestHost": "api.example.com", "RequestMethod": "GET",
        "RequestPath": f"/api/{rng.choice(NAMES)}/{j}", "RequestPort": "-", "RequestProtocol": "HTTP/2.0",
        "RequestScheme": "https", "RetryAttempts": 0, "RouterName": "api@docker", "ServiceAddr": "172.18.0.5:8080",
        "ServiceName": "api@docker", "ServiceURL": "http://172.18.0.5:8080", "StartLocal": f"2024-09-15T10:15:{j:02d}.1Z",
        "StartUTC": f"2024-09-15T10:15:{j:02d}.1Z", "TLSCipher": "TLS_AES_128_GCM_SHA256", "TLSVersion": "1.3",
        "entryPointName": "websecure", "level": "info", "msg": "", "time": f"2024-09-15T10:15:{j:02d}Z"},
        separators=(",", ":")) for j in range(count)]


def envoy_json(rng):
    """Envoy 1.31's access log with a `json_format` of its usual command operators (the status under response_code),
    or Istio 1.23's with `accessLogEncoding: JSON` (its default fields, among them a transport failure's reason)."""
    count = rng.randint(14, 30)
    failing = _failing_at(rng, count)
    istio = rng.random() < 0.5
    records = []
    for j in range(count):
        record = {"start_time": f"2024-09-15T10:15:{j:02d}.123Z", "method": "GET", "path": f"/reviews/{j}",
                  "protocol": "HTTP/1.1", "response_code": 503 if j in failing else 200,
                  "response_flags": "UF" if j in failing else "-", "bytes_received": 0,
                  "bytes_sent": 91 if j in failing else 358, "duration": 1000 if j in failing else rng.randint(2, 40),
                  "upstream_host": "10.0.0.9:9080", "x_forwarded_for": None, "user_agent": "curl/8.4.0",
                  "request_id": f"5b0a{j:04x}-9d1c-4b1e-a0f2-7c3e{j:08x}", "authority": "reviews:9080"}
        if istio:
            record.update({"connection_termination_details": None,
                           "downstream_local_address": "10.0.0.5:9080", "downstream_remote_address": f"10.0.0.7:4{j:04d}",
                           "requested_server_name": None, "response_code_details": "upstream_reset_before_response_started"
                           "{connection_termination}" if j in failing else "via_upstream", "route_name": "default",
                           "upstream_cluster": "outbound|9080||reviews.default.svc.cluster.local",
                           "upstream_local_address": "10.0.0.5:33814", "upstream_service_time": None if j in failing
                           else "12", "upstream_transport_failure_reason": None})
        records.append(json.dumps(record, separators=(",", ":")))
    return records


def otel_json(rng):
    """Log records of OpenTelemetry's data model written as JSON with their attributes as an object, the HTTP
    attributes named as the semantic conventions 1.26 name them (the status under http.response.status_code)."""
    count = rng.randint(14, 30)
    failing = _failing_at(rng, count)
    return [json.dumps({
        "timestamp": f"2024-09-15T10:15:{j:02d}.123456Z", "observed_timestamp": f"2024-09-15T10:15:{j:02d}.124001Z",
        "severity_text": "INFO", "severity_number": 9, "body": f"GET /api/orders/{j}",
        "attributes": {"http.request.method": "GET", "url.path": f"/api/orders/{j}",
                       "http.response.status_code": rng.choice([500, 502, 504]) if j in failing else 200,
                       "server.address": "orders", "http.route": "/api/orders/{id}"},
        "resource": {"service.name": "checkout", "service.version": "1.4.2"},
        "trace_id": f"{j:032x}", "span_id": f"{j:016x}", "trace_flags": "01"}, separators=(",", ":"))
        for j in range(count)]


def lambda_json(rng):
    """A function's log group with Lambda's JSON log format (LoggingConfig LogFormat JSON, since 2023-11): the
    platform's records and the function's own, a timed-out invocation's report with "status":"timeout"."""
    lines = []
    for j in range(rng.randint(4, 8)):
        request = f"8f5c{j:04x}-1b2c-4d5e-8f90-{j:012x}"
        timed_out = j >= 2 and rng.random() < 0.4
        lines += [
            json.dumps({"time": f"2024-09-15T10:1{j}:00.000Z", "type": "platform.start",
                        "record": {"requestId": request, "version": "$LATEST"}}, separators=(",", ":")),
            json.dumps({"timestamp": f"2024-09-15T10:1{j}:00.010Z", "level": "INFO", "requestId": request,
                        "message": f"processing order {j + 17}"}, separators=(",", ":")),
            json.dumps({"time": f"2024-09-15T10:1{j}:{30 if timed_out else 0:02d}.041Z", "type": "platform.report",
                        "record": {"requestId": request, "metrics": {
                            "durationMs": 30000.0 if timed_out else 41.7, "billedDurationMs": 30000 if timed_out else 42,
                            "memorySizeMB": 512, "maxMemoryUsedMB": 88}, "status": "timeout" if timed_out else "success"}},
                       separators=(",", ":"))]
    return lines


def aws_logs_tail_json(rng):
    """aws-cli 2's `aws logs tail` of a function that logs JSON: the CLI's time and the stream before each
    payload."""
    stream = "2024/09/15/[$LATEST]0123456789abcdef0123456789abcdef"
    return ["$ aws logs tail /aws/lambda/checkout --since 1h"] + [
        f"2024-09-15T10:15:{j:02d}.{rng.randint(100, 999)}000+00:00 {stream} " + json.dumps(
            {"timestamp": f"2024-09-15T10:15:{j:02d}.456Z", "level": level, "requestId": "8f5c", "message": message},
            separators=(",", ":"))
        for j, (level, message) in enumerate([("INFO", "processing order 17"), ("INFO", "charging card"),
                                              ("ERROR", f"payment declined: {rng.choice(NAMES)}"), ("INFO", "done")])]


def db_log(rng):
    return [f"2024-06-10 12:00:0{j}.{rng.randint(100, 999)} UTC [4242] postgres@shop {line}" for j, line in enumerate([
        "LOG:  database system is ready to accept connections",
        f"ERROR:  relation \"{rng.choice(NAMES)}s\" does not exist at character 15", "STATEMENT:  SELECT * FROM totals;",
        "FATAL:  password authentication failed for user \"app\"",
        "DETAIL:  Connection matched pg_hba.conf line 99: \"host all all 0.0.0.0/0 md5\""])]


def sql(rng):
    return ["BEGIN;", "CREATE TABLE orders (id SERIAL PRIMARY KEY, customer_id INTEGER NOT NULL, total NUMERIC(10, 2));",
            "INSERT INTO orders (customer_id, total) VALUES (1, 19.99), (2, 5.00), (3, 120.50);",
            f"ALTER TABLE orders ADD CONSTRAINT {rng.choice(NAMES)}_fk FOREIGN KEY (customer_id) REFERENCES customers (id);",
            "SELECT o.id, o.total, c.name FROM orders o JOIN customers c ON c.id = o.customer_id WHERE o.total > 100;",
            "COMMIT;", "", "psql:migrate.sql:4: ERROR:  relation \"customers\" does not exist",
            "psql:migrate.sql:5: ERROR:  current transaction is aborted, commands ignored until end of transaction block"]


def maven(rng):
    return ["[INFO] Scanning for projects...", "[INFO] ", "[INFO] ----------------------------< com.acme:app >-----------------"
            "-----------", "[INFO] Building app 1.0", "[INFO] --------------------------------[ jar ]-----------------------"
            "----------", "[INFO] ", "[INFO] --- maven-compiler-plugin:3.11.0:compile (default-compile) @ app ---",
            "[INFO] Compiling 12 source files with javac [debug release 17] to target/classes",
            "[INFO] -------------------------------------------------------------", "[ERROR] COMPILATION ERROR : ",
            "[INFO] -------------------------------------------------------------"] + _some(
        rng, lambda j: [f"[ERROR] /home/ci/app/src/main/java/com/acme/App{j}.java:[{j + 12},5] cannot find symbol",
                        f"  symbol:   method {rng.choice(NAMES)}()", f"  location: class com.acme.App{j}"], 3) + [
        "[INFO] BUILD FAILURE", "[INFO] Total time:  3.214 s",
        "[ERROR] Failed to execute goal org.apache.maven.plugins:maven-compiler-plugin:3.11.0:compile (default-compile) on "
        "project app: Compilation failure", "[ERROR] -> [Help 1]"]


# Maven 3.9 (plugin goals by their short prefix) with surefire 3: its reactor, a module's header and goals,
# the test section to its total after "Results:"; the lines follow a real offline run of Maven 3.8.7 with
# surefire 3.2.5 and JUnit 5.10, the goals written as Maven 3.9 writes them.
def _maven_module(name, step, of):
    return [f"[INFO] {'-' * 28}< com.acme:{name} >{'-' * 28}", f"[INFO] Building {name} 1.0{' ' * 50}[{step}/{of}]",
            f"[INFO] {'-' * 32}[ jar ]{'-' * 33}", "[INFO] ",
            f"[INFO] --- resources:3.3.1:resources (default-resources) @ {name} ---",
            f"[INFO] skip non existing resourceDirectory /home/ci/shop/{name}/src/main/resources", "[INFO] ",
            f"[INFO] --- compiler:3.11.0:compile (default-compile) @ {name} ---",
            "[INFO] Changes detected - recompiling the module! :source"]


def _surefire3(name, classes, failing, rng):
    lines = ["[INFO] Compiling 4 source files with javac [debug release 17] to target/classes", "[INFO] ",
             f"[INFO] --- surefire:3.2.5:test (default-test) @ {name} ---",
             "[INFO] Using auto detected provider org.apache.maven.surefire.junitplatform.JUnitPlatformProvider",
             "[INFO] ", "[INFO] " + "-" * 55, "[INFO]  T E S T S", "[INFO] " + "-" * 55]
    for j in range(classes):
        lines.append(f"[INFO] Running com.acme.{NAMES[j].title()}Test")
        if failing and j == 0:
            lines += [f"[ERROR] Tests run: 3, Failures: 1, Errors: 0, Skipped: 0, Time elapsed: 0.06{j} s <<< FAILURE! "
                      f"-- in com.acme.{NAMES[j].title()}Test",
                      f"[ERROR] com.acme.{NAMES[j].title()}Test.{rng.choice(NAMES)} -- Time elapsed: 0.032 s <<< FAILURE!",
                      "org.opentest4j.AssertionFailedError: expected: <3> but was: <2>",
                      "\tat org.junit.jupiter.api.AssertionFailureBuilder.build(AssertionFailureBuilder.java:151)",
                      f"\tat com.acme.{NAMES[j].title()}Test.adds(CartTest.java:6)", ""]
        else:
            lines.append(f"[INFO] Tests run: 3, Failures: 0, Errors: 0, Skipped: 0, Time elapsed: 0.04{j} s -- in "
                         f"com.acme.{NAMES[j].title()}Test")
    lines += ["[INFO] ", "[INFO] Results:", "[INFO] "]
    if failing:
        lines += ["[ERROR] Failures: ", f"[ERROR]   {NAMES[0].title()}Test.adds:6 expected: <3> but was: <2>", "[INFO] ",
                  f"[ERROR] Tests run: {3 * classes}, Failures: 1, Errors: 0, Skipped: 0"]
    else:
        lines.append(f"[INFO] Tests run: {3 * classes}, Failures: 0, Errors: 0, Skipped: 0")
    return lines + ["[INFO] ", "[INFO] "]


def _maven_end(verdict, modules):
    return (["[INFO] " + "-" * 72, "[INFO] Reactor Summary for shop 1.0:", "[INFO] "]
            + [f"[INFO] {name} {'.' * (50 - len(name))} {state} [  0.{j}21 s]" for j, (name, state) in enumerate(modules)]
            + ["[INFO] " + "-" * 72, f"[INFO] BUILD {verdict}", "[INFO] " + "-" * 72, "[INFO] Total time:  2.346 s",
               "[INFO] Finished at: 2024-06-10T12:00:02Z", "[INFO] " + "-" * 72])


def maven3_surefire3_passing(rng):
    return (["[INFO] Scanning for projects...", "[INFO] "] + _maven_module("api", 1, 1)[:1] + ["[INFO] Building api 1.0"]
            + _maven_module("api", 1, 1)[2:] + _surefire3("api", rng.randint(1, 3), False, rng)
            + ["[INFO] --- jar:3.3.0:jar (default-jar) @ api ---", "[INFO] Building jar: /home/ci/shop/api/target/api-1.0.jar",
               "[INFO] " + "-" * 72, "[INFO] BUILD SUCCESS", "[INFO] " + "-" * 72, "[INFO] Total time:  2.101 s",
               "[INFO] Finished at: 2024-06-10T12:00:02Z", "[INFO] " + "-" * 72])


def maven3_multi_module_test_failure(rng):
    return (["[INFO] Scanning for projects...", "[INFO] Reactor Build Order:", "[INFO] ", "[INFO] api", "[INFO] web"]
            + _maven_module("api", 1, 2) + _surefire3("api", rng.randint(1, 3), True, rng)
            + _maven_end("FAILURE", [("api", "FAILURE"), ("web", "SKIPPED")])
            + ["[ERROR] Failed to execute goal org.apache.maven.plugins:maven-surefire-plugin:3.2.5:test (default-test) on "
               "project api: There are test failures.", "[ERROR] ",
               "[ERROR] Please refer to /home/ci/shop/api/target/surefire-reports for the individual test results.",
               "[ERROR] -> [Help 1]", "[ERROR] ", "[ERROR] After correcting the problems, you can resume the build with the "
               "command", "[ERROR]   mvn <args> -rf :api"])


def maven3_multi_module_compile_error(rng):
    errors = _some(rng, lambda j: [f"[ERROR] /home/ci/shop/web/src/main/java/com/acme/App.java:[{j + 12},9] cannot find "
                                   "symbol", f"  symbol:   method {rng.choice(NAMES)}(int,int)",
                                   "  location: variable cart of type com.acme.Cart"], 3)
    return (["[INFO] Scanning for projects...", "[INFO] "] + _maven_module("api", 1, 2)
            + _surefire3("api", rng.randint(1, 3), False, rng) + _maven_module("web", 2, 2)
            + ["[INFO] Compiling 12 source files with javac [debug release 17] to target/classes",
               "[INFO] " + "-" * 61, "[ERROR] COMPILATION ERROR : ", "[INFO] " + "-" * 61] + errors
            + [f"[INFO] {len(errors) // 3} error{'s' * (len(errors) > 3)}", "[INFO] " + "-" * 61]
            + _maven_end("FAILURE", [("api", "SUCCESS"), ("web", "FAILURE")])
            + ["[ERROR] Failed to execute goal org.apache.maven.plugins:maven-compiler-plugin:3.11.0:compile "
               "(default-compile) on project web: Compilation failure: Compilation failure: "]
            + [line if line.startswith("[ERROR]") else "[ERROR] " + line for line in errors] + ["[ERROR] -> [Help 1]"])


# surefire 2.22 under Maven 3.6: a class's line ends "- in", a failure names its method before its class
# and its trace is trimmed.
def maven_surefire2(rng):
    test = rng.choice(NAMES)
    return (["[INFO] --- maven-surefire-plugin:2.22.2:test (default-test) @ app ---", "[INFO] ",
             "[INFO] " + "-" * 55, "[INFO]  T E S T S", "[INFO] " + "-" * 55, "[INFO] Running com.acme.CartTest",
             "[ERROR] Tests run: 2, Failures: 1, Errors: 0, Skipped: 0, Time elapsed: 0.041 s <<< FAILURE! - in "
             "com.acme.CartTest", f"[ERROR] {test}(com.acme.CartTest)  Time elapsed: 0.01 s  <<< FAILURE!",
             "java.lang.AssertionError: expected:<3> but was:<2>", f"\tat com.acme.CartTest.{test}(CartTest.java:14)", "",
             "[INFO] Running com.acme.ItemTest",
             "[INFO] Tests run: 3, Failures: 0, Errors: 0, Skipped: 0, Time elapsed: 0.002 s - in com.acme.ItemTest",
             "[INFO] ", "[INFO] Results:", "[INFO] ", "[ERROR] Failures: ",
             f"[ERROR]   CartTest.{test}:14 expected:<3> but was:<2>", "[INFO] ",
             "[ERROR] Tests run: 5, Failures: 1, Errors: 0, Skipped: 0", "[INFO] ", "[INFO] " + "-" * 72,
             "[INFO] BUILD FAILURE", "[INFO] " + "-" * 72, "[INFO] Total time:  4.021 s", "[INFO] " + "-" * 72,
             "[ERROR] Failed to execute goal org.apache.maven.plugins:maven-surefire-plugin:2.22.2:test (default-test) on "
             "project app: There are test failures."])


# Maven 3.9 in a terminal: the downloads are written without "[INFO]", each "Downloaded" line with its size and
# rate, after the transfer's progress or alone where none was written.
def maven_interactive_downloads(rng):
    base = "https://repo.maven.apache.org/maven2/org/apache/maven/plugins"
    lines = ["[INFO] Scanning for projects...", "[INFO] "]
    shown = rng.random() < 0.5
    for plugin, version in rng.sample([("maven-clean-plugin", "3.2.0"), ("maven-resources-plugin", "3.3.1"),
                                       ("maven-compiler-plugin", "3.11.0"), ("maven-surefire-plugin", "3.2.5"),
                                       ("maven-jar-plugin", "3.3.0")], rng.randint(1, 5)):
        for kind, size in (("pom", "7.5"), ("jar", "31")):
            url = f"{base}/{plugin}/{version}/{plugin}-{version}.{kind}"
            # The progress a terminal overwrites stands before the "Downloaded" line, carriage returns apart.
            progress = f"Progress (1): 4.1/{size} kB\rProgress (1): {size} kB\r{' ' * 24}\r" if shown else ""
            lines += [f"Downloading from central: {url}",
                      f"{progress}Downloaded from central: {url} ({size} kB at 150 kB/s)"]
    return lines + ["[INFO] ", "[INFO] --- clean:3.2.0:clean (default-clean) @ app ---",
                    "[INFO] Deleting /home/ci/app/target", "[INFO] BUILD SUCCESS", "[INFO] Total time:  3.004 s"]


# An excerpt of a Maven 3.9 build that begins inside surefire's test section, no blank line before it.
def maven_excerpt_mid_tests(rng):
    lines = _surefire3("api", rng.randint(2, 3), rng.random() < 0.5, rng)
    return lines[lines.index("[INFO]  T E S T S") + 2 + rng.randint(0, 1):] + [
        "[INFO] --- jar:3.3.0:jar (default-jar) @ api ---", "[INFO] Building jar: /home/ci/shop/api/target/api-1.0.jar",
        "[INFO] BUILD SUCCESS", "[INFO] Total time:  2.101 s"]


def pytest_run(rng):
    lines = ["$ pytest -q"] if rng.random() < 0.5 else []
    lines += ["....F" + "." * rng.randint(0, 30) + "   [100%]", "=" * 30 + " FAILURES " + "=" * 30,
              "_" * 30 + " test_e " + "_" * 30, "", "    def test_e():", ">       assert total([1]) == 2",
              "E       assert 1 == 2", "E        +  where 1 = total([1])", "", "tests/test_a.py:9: AssertionError",
              "=" * 25 + " warnings summary " + "=" * 25]
    warnings = rng.choice([1, 2, 5, 10])
    for j in range(warnings):
        lines += [f"tests/test_a.py::test_{j}", f"  /home/ci/proj/tests/test_a.py:{j + 3}: DeprecationWarning: old api {j}",
                  f'    warnings.warn("old api {j}", DeprecationWarning)', ""]
    return lines + ["-- Docs: https://docs.pytest.org/en/stable/how-to/capture-warnings.html",
                    "=" * 20 + " short test summary info " + "=" * 20, "FAILED tests/test_a.py::test_e - assert 1 == 2",
                    f"{'=' * 20} 1 failed, 4 passed, {warnings} warning{'s' * (warnings > 1)} in 0.12s {'=' * 20}"]


def pytest_rule(title, char="="):
    """A section rule as pytest writes it on an 80-column terminal."""
    fill = char * max((80 - len(title) - 2) // 2, 1)
    line = f"{fill} {title} {fill}"
    return line + char if len(line) < 80 else line


# What pytest 9.2 prints when a test module fails to import, up to its interrupting rule (a real run).
PYTEST92_COLLECTION_ERROR = [
    pytest_rule("ERRORS"), pytest_rule("ERROR collecting tests/test_broken.py", "_"),
    "ImportError while importing test module '/home/ci/proj/tests/test_broken.py'.",
    "Hint: make sure your test modules/packages have valid Python names.", "Traceback:",
    "/usr/lib/python3.12/importlib/__init__.py:90: in import_module",
    "    return _bootstrap._gcd_import(name[level:], package, level)", "           " + "^" * 52,
    "tests/test_broken.py:1: in <module>", "    import nonexistent_module_xyz",
    "E   ModuleNotFoundError: No module named 'nonexistent_module_xyz'", pytest_rule("short test summary info"),
    "ERROR tests/test_broken.py", pytest_rule("Interrupted: 1 error during collection", "!")]


def _pytest_verdict_words(counts, seconds):
    """pytest's verdict: its kinds in pytest's order, each count with its word, then the time."""
    words = [f"{n} {kind[:-1] if n == 1 and kind in ('warnings', 'errors') else kind}" for kind, n in counts if n]
    return f"{', '.join(words)} in {seconds:.2f}s"


def _pytest_failures(short):
    """The failures section of two failing tests, with pytest's long or short (--tb=short) tracebacks."""
    lines = [pytest_rule("FAILURES")]
    for name, line, call, got, want in (("test_e", 11, "total([1])", 1, 2), ("test_f", 15, 'x["a"]', 1, 3)):
        lines.append(pytest_rule(name, "_"))
        if short:
            lines += [f"tests/test_b.py:{line}: in {name}", f"    assert {call} == {want}", f"E   assert {got} == {want}"]
        else:
            lines += ["", f"    def {name}():", f">       assert {call} == {want}", f"E       assert {got} == {want}", "",
                      f"tests/test_b.py:{line}: AssertionError"]
    return lines


def pytest_verdict(rng):
    """pytest 9.0's verdict forms (9.0.3 as it prints them): a run quiet (`-q`, the verdict plain) or
    not (its header, the verdict ruled), passing or failing, with warnings (a summary, or counted
    alone as `--disable-warnings` prints them), deselected, skipped and xfailed tests; after `$ pytest`,
    `$ pytest -q` or no command line."""
    quiet = rng.random() < 0.5
    command = rng.choice(["", "$ pytest -q" if quiet else "$ pytest"])
    failed = rng.choice([0, 0, 2])
    passed, skipped, xfailed = rng.randint(5, 40), rng.randint(0, 2), rng.randint(0, 1)
    deselected, warnings = rng.choice([0, 1, 3]), rng.choice([0, 1, 2])
    lines = [command] if command else []
    if not quiet:
        selected = passed + skipped + xfailed + failed
        collected = f"collected {selected} items" if not deselected else (
            f"collected {selected + deselected} items / {deselected} deselected / {selected} selected")
        lines += [pytest_rule("test session starts"), "platform linux -- Python 3.12.1, pytest-9.0.3, pluggy-1.6.0",
                  "rootdir: /home/ci/proj", "configfile: pyproject.toml", collected, ""]
    letters = "." * passed + "s" * skipped + "x" * xfailed + "F" * failed
    lines.append((letters if quiet else f"tests/test_b.py {letters}").ljust(74) + "[100%]")
    if not quiet:
        lines.append("")
    if failed:
        lines += _pytest_failures(rng.random() < 0.5)
    if warnings and rng.random() < 0.5:
        lines += [pytest_rule("warnings summary")]
        for j in range(warnings):
            lines += [f"tests/test_b.py::test_ok[{j}]",
                      f"  /home/ci/proj/tests/test_b.py:{j + 5}: DeprecationWarning: old api {j}",
                      f'    warnings.warn("old api {j}", DeprecationWarning)', ""]
        lines.append("-- Docs: https://docs.pytest.org/en/stable/how-to/capture-warnings.html")
    if failed:
        lines += [pytest_rule("short test summary info"), "FAILED tests/test_b.py::test_e - assert 1 == 2",
                  "FAILED tests/test_b.py::test_f - assert 1 == 3"]
    verdict = _pytest_verdict_words([("failed", failed), ("passed", passed), ("skipped", skipped),
                                     ("deselected", deselected), ("xfailed", xfailed), ("warnings", warnings)],
                                    rng.uniform(0.02, 9.0))
    return lines + [verdict if quiet else pytest_rule(verdict)]


def pytest_excerpt(rng):
    """An excerpt of a failing pytest 9.0 run (9.0.3) that begins mid-output, at a failure's header:
    its tracebacks long or short, the short summary and the verdict, plain (`-q`) or ruled."""
    lines = _pytest_failures(rng.random() < 0.5)[1:]
    verdict = _pytest_verdict_words([("failed", 2), ("passed", rng.randint(3, 30))], rng.uniform(0.02, 9.0))
    return lines + [pytest_rule("short test summary info"), "FAILED tests/test_b.py::test_e - assert 1 == 2",
                    "FAILED tests/test_b.py::test_f - assert 1 == 3", rng.choice([verdict, pytest_rule(verdict)])]


def pytest_xdist_verbose(rng):
    """pytest-xdist 3.9's `-n 2 -v` block (on pytest 9.2): each test's id as it starts, then its worker's
    result line, skipped and expected failures among them; passing or failing."""
    tests = [f"tests/test_a.py::test_many[{j}]" for j in range(rng.randint(4, 12))]
    tests += ["tests/test_a.py::test_skip", "tests/test_a.py::test_xf"] + ["tests/test_a.py::test_e"] * (rng.random() < 0.5)
    status = {"tests/test_a.py::test_skip": "SKIPPED", "tests/test_a.py::test_xf": "XFAIL",
              "tests/test_a.py::test_e": "FAILED"}
    lines = [pytest_rule("test session starts"), "platform linux -- Python 3.12.1, pytest-9.2.0, pluggy-1.7.0 -- "
             "/home/ci/proj/.venv/bin/python3", "rootdir: /home/ci/proj", "plugins: xdist-3.9.0", "created: 2/2 workers",
             f"2 workers [{len(tests)} items]", "", "scheduling tests via LoadScheduling", ""]
    for done, test in enumerate(tests, 1):
        lines += [f"{test} ", f"[gw{done % 2}] [{100 * done // len(tests):3d}%] {status.get(test, 'PASSED')} {test} "]
    failed = "tests/test_a.py::test_e" in tests
    lines.append("")
    if failed:
        lines += [pytest_rule("FAILURES"), pytest_rule("test_e", "_"), "[gw1] linux -- Python 3.12.1 /home/ci/proj/.venv/bin/python3",
                  "", "    def test_e():", ">       assert total([1]) == 2", "E       assert 1 == 2", "",
                  "tests/test_a.py:31: AssertionError", pytest_rule("short test summary info"),
                  "FAILED tests/test_a.py::test_e - assert 1 == 2"]
    verdict = _pytest_verdict_words([("failed", int(failed)), ("passed", len(tests) - 2 - failed), ("skipped", 1),
                                     ("xfailed", 1)], rng.uniform(0.3, 4.0))
    return lines + [pytest_rule(verdict)]


def _pytest92_header(verbose=False):
    """pytest 9.2's session header, with a plugin whose name holds a word of trouble."""
    python = " -- /home/ci/proj/.venv/bin/python3" if verbose else ""
    return [pytest_rule("test session starts"), f"platform linux -- Python 3.12.1, pytest-9.2.0, pluggy-1.7.0{python}",
            "rootdir: /home/ci/proj", "configfile: pytest.ini", "plugins: rerunfailures-16.7, xdist-3.9.0, cov-7.1.0"]


def pytest_verbose_ids(rng):
    """pytest 9.2's `-v` run (real run's shapes) of parametrised tests whose ids hold blanks and brackets,
    a skip and an expected failure with their reasons; passing or failing, `--tb=short`."""
    cases = ["one by one", "four[by]two", "nine / three", "ten / five", "two and two"][:rng.randint(3, 5)]
    failing = {"nine / three"} if rng.random() < 0.5 else set()
    tests = [(f"tests/test_math.py::test_div[{case}]", "FAILED" if case in failing else "PASSED") for case in cases]
    tests += [("tests/test_math.py::test_skipped", "SKIPPED (not on CI)"), ("tests/test_math.py::test_xfail", "XFAIL (known bug)")]
    lines = _pytest92_header(True) + [f"collecting ... collected {len(tests)} items", ""]
    lines += [f"{test} {status}".ljust(74) + f"[{100 * done // len(tests):3d}%]" for done, (test, status) in enumerate(tests, 1)]
    lines.append("")
    if failing:
        lines += [pytest_rule("FAILURES"), pytest_rule("test_div[nine / three]", "_"), "tests/test_math.py:13: in test_div",
                  "    assert div(a, b) == expected", "E   assert 3.0 == 4", "E    +  where 3.0 = div(9, 3)",
                  pytest_rule("short test summary info"), "FAILED tests/test_math.py::test_div[nine / three] - assert 3.0 == 4"]
    verdict = _pytest_verdict_words([("failed", len(failing)), ("passed", len(cases) - len(failing)), ("skipped", 1),
                                     ("xfailed", 1)], rng.uniform(0.02, 2.0))
    return lines + [pytest_rule(verdict)]


def pytest_collection_error(rng):
    """pytest 9.2 interrupted by a module that fails to import (real run's shapes): quiet or ruled."""
    quiet = rng.random() < 0.5
    lines = [""] if quiet else _pytest92_header() + [f"collected {rng.randint(3, 30)} items / 1 error", ""]
    lines += PYTEST92_COLLECTION_ERROR
    verdict = f"1 error in {rng.uniform(0.1, 2.0):.2f}s"
    return lines + [verdict if quiet else pytest_rule(verdict)]


def pytest_live_log(rng):
    """pytest 9.2 with live logs (`-o log_cli=true`, real run's shapes): each test's id as it starts, its
    log records, then its result on a line of its own; passing or failing."""
    fails = rng.random() < 0.5
    lines = _pytest92_header() + ["collected 2 items", ""]
    for test, record, status, share in (("test_logs", "WARNING  app:test_log.py:3 disk almost full", "PASSED", 50),
                                        ("test_sync", "ERROR    app:test_log.py:6 cannot connect to db",
                                         "FAILED" if fails else "PASSED", 100)):
        lines += [f"tests/test_log.py::{test} ", pytest_rule("live log call", "-"), record, status.ljust(73) + f"[{share:3d}%]"]
    lines.append("")
    if fails:
        lines += [pytest_rule("FAILURES"), pytest_rule("test_sync", "_"), "", "    def test_sync():",
                  '        logging.getLogger("app").error("cannot connect to db")', '>       assert 0, "connection refused"',
                  "E       AssertionError: connection refused", "E       assert 0", "", "tests/test_log.py:7: AssertionError",
                  pytest_rule("Captured log call", "-"), "ERROR    app:test_log.py:6 cannot connect to db",
                  pytest_rule("short test summary info"), "FAILED tests/test_log.py::test_sync - AssertionError: connection refused"]
    verdict = _pytest_verdict_words([("failed", int(fails)), ("passed", 2 - fails)], rng.uniform(0.02, 2.0))
    return lines + [pytest_rule(verdict)]


def apt(rng):
    packages = rng.sample(["libssl3", "libc6", "zlib1g", "curl", "git", "make", "gcc-12", "libpq5"], rng.randint(6, 8))
    return ([f"Unpacking {package} (1.{j}-1) ..." for j, package in enumerate(packages)]
            + [f"Setting up {package} (1.{j}-1) ..." for j, package in enumerate(packages)]
            + ["dpkg: error processing package libpq5 (--configure):", " installed libpq5 package post-installation script "
               "subprocess returned error exit status 1", "Errors were encountered while processing:", " libpq5",
               "E: Sub-process /usr/bin/dpkg returned an error code (1)"])


def json_error(rng):
    return ["{", '  "error": {', f'    "code": {rng.choice([400, 404, 500])},',
            '    "message": "Request failed: invalid argument",', '    "details": [',
            '      {"field": "name", "reason": "required"},', '      {"field": "size", "reason": "must be positive"}',
            "    ]", "  }", "}"]


def ndjson(rng):
    return [f'{{"time":"2024-06-10T12:00:0{j}Z","level":"{level}","msg":"{msg}","service":"api","request_id":"r{j}"}}'
            for j, (level, msg) in enumerate([("info", "listening on :8080"), ("error", "db query failed: timeout"),
                                              ("error", f"{rng.choice(NAMES)} handler panicked"), ("info", "shutting down")])]


def yaml_error(rng):
    return ["apiVersion: apps/v1", "kind: Deployment", "metadata:", f"  name: {rng.choice(NAMES)}", "status:",
            "  conditions:", "    - type: Available", '      status: "False"', "      reason: MinimumReplicasUnavailable",
            "      message: Deployment does not have minimum availability.", "    - type: Progressing",
            '      status: "False"', "      reason: ProgressDeadlineExceeded"]


def xml_error(rng):
    return ['<?xml version="1.0" encoding="UTF-8"?>', "<Error>", "  <Code>AccessDenied</Code>",
            "  <Message>Access Denied</Message>", f"  <RequestId>{rng.randrange(1 << 40):X}</RequestId>", "</Error>"]


def junit(rng):
    failing = rng.randint(1, 3)
    return ['<?xml version="1.0" encoding="UTF-8"?>', "<testsuites>",
            f'  <testsuite name="api.OrdersTest" tests="{failing + 2}" failures="{failing}" errors="0" time="0.42">',
            '    <testcase classname="api.OrdersTest" name="creates" time="0.01"/>',
            '    <testcase classname="api.OrdersTest" name="lists" time="0.01"/>'] + [line for j in range(failing) for line in [
        f'    <testcase classname="api.OrdersTest" name="{rng.choice(NAMES)}{j}" time="0.02">',
        f'      <failure message="expected {j + 42} but was {j + 41}" type="org.opentest4j.AssertionFailedError">'
        f"org.opentest4j.AssertionFailedError: expected {j + 42} but was {j + 41}",
        f"\tat api.OrdersTest.total(OrdersTest.java:{j + 30})</failure>", "    </testcase>"]] + [
        "  </testsuite>", "</testsuites>"]


def junit_pytest_subtests(rng):
    """pytest 9's JUnit report (pytest 9.2, `--junitxml`, taken from a real run) where a unittest test
    fails in several subtests: one <failure> each, on one line."""
    failing = list(range(1, rng.randint(3, 4)))
    failures = "".join(
        f'<failure message="AssertionError: {i} not less than 1">self = &lt;test_unit.T testMethod=test_e&gt;\n\n'
        f"    def test_e(self):\n        for i in range(3):\n            with self.subTest(i=i):\n"
        f"&gt;               self.assertLess(i, 1)\nE               AssertionError: {i} not less than 1\n\n"
        "tests/test_unit.py:10: AssertionError</failure>" for i in failing)
    text = ('<?xml version="1.0" encoding="utf-8"?><testsuites name="pytest tests"><testsuite name="pytest" errors="0" '
            f'failures="{len(failing)}" skipped="0" tests="{len(failing) + 3}" time="0.045" '
            'timestamp="2026-12-18T01:26:34.207511+00:00" hostname="ci-7"><testcase classname="tests.test_unit.T" '
            f'name="test_e" time="0.028">{failures}</testcase><testcase classname="tests.test_unit.T" name="test_ok" '
            'time="0.000" /></testsuite></testsuites>')
    return text.split("\n")


def junit_phpunit_nested(rng):
    """PHPUnit 10/11's JUnit report (`--log-junit`): a suite for the configured test suite, one per
    class within it and one per data provider within that."""
    rows = rng.randint(2, 3)
    failing = rng.randrange(rows)
    cases = [f'        <testcase name="testAdd with data set #{j}" file="/app/tests/CalcTest.php" line="15" '
             f'class="Tests\\CalcTest" classname="Tests.CalcTest" assertions="1" time="0.00{j + 2}000"'
             + (">" if j == failing else "/>") for j in range(rows)]
    cases[failing:failing + 1] = [cases[failing], "          <failure type=\"PHPUnit\\Framework\\ExpectationFailedException\">"
                                  f"Tests\\CalcTest::testAdd with data set #{failing} (1, 1, 3)",
                                  "Failed asserting that 2 is identical to 3.", "", "/app/tests/CalcTest.php:17</failure>",
                                  "        </testcase>"]
    counts = lambda tests, failures, time: (f'tests="{tests}" assertions="{tests}" errors="0" failures="{failures}" '  # noqa: E731
                                            f'skipped="0" time="{time:.6f}"')
    time = sum(0.002 + 0.001 * j for j in range(rows))
    return (['<?xml version="1.0" encoding="UTF-8"?>', "<testsuites>",
             f'  <testsuite name="default" {counts(rows + 1, 1, time + 0.004)}>',
             f'    <testsuite name="Tests\\CalcTest" file="/app/tests/CalcTest.php" {counts(rows + 1, 1, time + 0.004)}>',
             '      <testcase name="testSub" file="/app/tests/CalcTest.php" line="9" class="Tests\\CalcTest" '
             'classname="Tests.CalcTest" assertions="1" time="0.004000"/>',
             f'      <testsuite name="Tests\\CalcTest::testAdd" {counts(rows, 1, time)}>'] + cases
            + ["      </testsuite>", "    </testsuite>", "  </testsuite>", "</testsuites>"])


def sarif_codeql(rng):
    """A SARIF 2.1.0 log as CodeQL 2.x writes it: results name their rule by "ruleId" and by "rule"
    with an index into the query pack's rules (an extension), and state no level: the rule's
    defaultConfiguration gives it."""
    rules = [("js/sql-injection", "error"), ("js/reflected-xss", "error"), ("js/unused-local-variable", "note")]
    results = []
    for j in range(rng.randint(2, 5)):
        index = rng.randrange(len(rules))
        results.append({"ruleId": rules[index][0], "rule": {"id": rules[index][0], "index": index,
                                                              "toolComponent": {"index": 0}},
                        "message": {"text": f"This query depends on a [user-provided value](1) ({j})."},
                        "locations": [{"physicalLocation": {"artifactLocation": {"uri": f"src/routes/{rng.choice(NAMES)}.js",
                                                                                 "uriBaseId": "%SRCROOT%", "index": j},
                                                            "region": {"startLine": 10 + j, "startColumn": 5, "endColumn": 30}}}],
                        "partialFingerprints": {"primaryLocationLineHash": f"{rng.randrange(1 << 60):x}:1"}})
    log = {"$schema": "https://json.schemastore.org/sarif-2.1.0.json", "version": "2.1.0", "runs": [{
        "tool": {"driver": {"name": "CodeQL", "organization": "GitHub", "semanticVersion": "2.19.3", "rules": []},
                 "extensions": [{"name": "codeql/javascript-queries", "semanticVersion": "1.2.3", "rules": [
                     {"id": rule, "name": rule.split("/")[1], "defaultConfiguration": {"level": level},
                      "properties": {"tags": ["security"], "precision": "high"}} for rule, level in rules]}]},
        "results": results, "columnKind": "utf16CodeUnits"}]}
    return json.dumps(log, indent=2).split("\n")


def markdown(rng):
    return ["# Deploy report", "", "## Failures", "", f"- `{rng.choice(NAMES)}` failed: timeout after 30s",
            "- `migrate` failed: relation missing", "", "| step | result |", "|---|---|", "| build | ok |",
            "| deploy | **failed** |"]


def git_diff(rng):
    return ["diff --git a/src/app.py b/src/app.py", "index 3b18e51..a9c4f2d 100644", "--- a/src/app.py", "+++ b/src/app.py",
            "@@ -10,6 +10,6 @@ def main():", "     config = load()", "     if not config:", "-        raise SystemExit(1)",
            f"+        raise RuntimeError('no {rng.choice(NAMES)} config')", "     run(config)", "     return 0", ""]


def git_merge(rng):
    return ["Auto-merging src/app.py", "CONFLICT (content): Merge conflict in src/app.py",
            f"CONFLICT (modify/delete): src/{rng.choice(NAMES)}.py deleted in HEAD and modified in feature.",
            "Automatic merge failed; fix conflicts and then commit the result."]


def cloud_log(rng):
    return [f"{'2024-06-10T12:00:0' + str(j) + '.000Z'} {severity} [api-{rng.randint(1, 3)}] {msg}" for j, (severity, msg) in
            enumerate([("INFO", "request served"), ("ERROR", "upstream timeout after 30s"),
                       ("ERROR", "upstream timeout after 30s"), ("WARNING", "retrying request")])]


def shell_session(rng):
    return ["$ make test", "cc -c src/main.c -o main.o", "src/main.c:7:5: error: unknown type name 'strng'", "make: *** "
            "[Makefile:4: main.o] Error 1", f"$ ./run.sh {rng.choice(NAMES)}", "./run.sh: line 3: jq: command not found",
            "$ echo $?", "127"]


def protoc_source(rng):
    return ['syntax = "proto3";', "package acme.v1;", "", f"message {rng.choice(NAMES).title()}Request {{",
            "  string name = 1;", "  Unknown item = 2;", "}"]


def code(rng):
    return ["def total(items):", "    result = 0", "    for item in items:", "        result += item.price * item.quantity",
            f"    return {rng.choice(NAMES)}(result)", "", "", "class OrderError(Exception):", "    pass"]


# Python's own traceback display (3.12 and 3.13): a frame's line, its source, and the marks under the part
# of it that failed where that is not the whole line.
def _py_frame(path, line, function, source, marks=None):
    return [f'  File "{path}", line {line}, in {function}', f"    {source}"] + ([f"    {marks}"] if marks else [])


SITE = "/home/ci/.venv/lib/python3.12/site-packages"


def python312_requests_chain(rng):
    """requests failing to connect, as Python 3.12 prints the chain: two direct causes, then an exception
    raised while handling the third."""
    host, port = rng.choice(["localhost", "orders.internal"]), rng.choice([8000, 8080, 9090])
    new_conn = ("<urllib3.connection.HTTPConnection object at 0x7f3a2c1d5e50>: Failed to establish a new "
                "connection: [Errno 111] Connection refused")
    retries = (f"HTTPConnectionPool(host='{host}', port={port}): Max retries exceeded with url: /api/orders "
               f"(Caused by NewConnectionError('{new_conn}'))")
    cause = ["", "The above exception was the direct cause of the following exception:", ""]
    return (["Traceback (most recent call last):"]
            + _py_frame(f"{SITE}/urllib3/connection.py", 198, "_new_conn", "sock = connection.create_connection(")
            + _py_frame(f"{SITE}/urllib3/util/connection.py", 85, "create_connection", "raise err")
            + _py_frame(f"{SITE}/urllib3/util/connection.py", 73, "create_connection", "sock.connect(sa)")
            + ["ConnectionRefusedError: [Errno 111] Connection refused"] + cause + ["Traceback (most recent call last):"]
            + _py_frame(f"{SITE}/urllib3/connectionpool.py", 793, "urlopen", "response = self._make_request(",
                        "           ^^^^^^^^^^^^^^^^^^^")
            + _py_frame(f"{SITE}/urllib3/connection.py", 213, "_new_conn", "raise NewConnectionError(")
            + [f"urllib3.exceptions.NewConnectionError: {new_conn}"] + cause + ["Traceback (most recent call last):"]
            + _py_frame(f"{SITE}/requests/adapters.py", 486, "send", "resp = conn.urlopen(", "       ^^^^^^^^^^^^^")
            + _py_frame(f"{SITE}/urllib3/util/retry.py", 515, "increment",
                        "raise MaxRetryError(_pool, url, reason) from reason  # type: ignore[arg-type]")
            + [f"urllib3.exceptions.MaxRetryError: {retries}", "",
               "During handling of the above exception, another exception occurred:", "",
               "Traceback (most recent call last):"]
            + _py_frame("/home/ci/app/sync.py", 41, "<module>", "main()")
            + _py_frame("/home/ci/app/sync.py", 36, "main", f"orders = fetch_orders({rng.choice(NAMES)!r})",
                        "         ^^^^^^^^^^^^^^^^^^^^^^^")
            + _py_frame(f"{SITE}/requests/adapters.py", 519, "send", "raise ConnectionError(e, request=request)")
            + [f"requests.exceptions.ConnectionError: {retries}"])


def python313_exception_group(rng):
    """An asyncio TaskGroup whose tasks failed, as Python 3.13 prints the group: its own traceback, then
    each sub-exception's under its rule; two tasks failed alike."""
    shard = rng.randint(2, 9)
    fetch = ["    | Traceback (most recent call last):",
             '    |   File "/home/ci/app/stock.py", line 14, in fetch',
             "    |     return await client.get(f\"/stock/{sku}\")",
             "    |            ^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^",
             '    |   File "/home/ci/app/client.py", line 31, in get',
             "    |     raise ConnectionError(f\"inventory shard {self.shard} unavailable\")",
             f"    | ConnectionError: inventory shard {shard} unavailable"]
    return (["  + Exception Group Traceback (most recent call last):",
             '  |   File "/home/ci/app/stock.py", line 40, in <module>', "  |     asyncio.run(main())",
             "  |     ~~~~~~~~~~~^^^^^^^^", '  |   File "/usr/lib/python3.13/asyncio/runners.py", line 195, in run',
             "  |     return runner.run(main)", "  |            ~~~~~~~~~~^^^^^^",
             '  |   File "/home/ci/app/stock.py", line 33, in main', "  |     async with asyncio.TaskGroup() as tg:",
             "  |                ~~~~~~~~~~~~~~~~~^^",
             '  |   File "/usr/lib/python3.13/asyncio/taskgroups.py", line 71, in __aexit__',
             "  |     return await self._aexit(et, exc)", "  |            ^^^^^^^^^^^^^^^^^^^^^^^^^^",
             "  | ExceptionGroup: unhandled errors in a TaskGroup (3 sub-exceptions)",
             "  +-+---------------- 1 ----------------"] + fetch + ["    +---------------- 2 ----------------"]
            + fetch + ["    +---------------- 3 ----------------", "    | Traceback (most recent call last):",
                       '    |   File "/home/ci/app/stock.py", line 22, in price',
                       "    |     raise ValueError(f\"invalid price for {sku!r}: {raw!r}\")",
                       f"    | ValueError: invalid price for 'sku-{shard}1': '12,50'",
                       "    +------------------------------------"])


def python_deep_stack(rng):
    """A Flask request failing deep in a template, as Python 3.12 prints one traceback of many frames."""
    flask, jinja = f"{SITE}/flask", f"{SITE}/jinja2"
    return (["[2024-06-10 12:00:01,204] ERROR in app: Exception on /orders [GET]", "Traceback (most recent call last):"]
            + _py_frame(f"{flask}/app.py", 1473, "wsgi_app", "response = self.full_dispatch_request()")
            + _py_frame(f"{flask}/app.py", 882, "full_dispatch_request", "rv = self.handle_user_exception(e)")
            + _py_frame(f"{flask}/app.py", 880, "full_dispatch_request", "rv = self.dispatch_request()")
            + _py_frame(f"{flask}/app.py", 865, "dispatch_request",
                        "return self.ensure_sync(self.view_functions[rule.endpoint])(**view_args)  # type: ignore[no-any-return]",
                        "       ^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^")
            + _py_frame("/home/ci/app/shop/views.py", 27, "orders", 'return render_template("orders.html", orders=rows)')
            + _py_frame(f"{flask}/templating.py", 150, "render_template", "return _render(app, template, context)")
            + _py_frame(f"{flask}/templating.py", 131, "_render", "rv = template.render(context)")
            + _py_frame(f"{jinja}/environment.py", 1304, "render", "self.environment.handle_exception()")
            + _py_frame(f"{jinja}/environment.py", 939, "handle_exception", "raise rewrite_traceback_stack(source=source)")
            + _py_frame("/home/ci/app/shop/templates/orders.html", 1, "top-level template code", '{% extends "base.html" %}')
            + _py_frame("/home/ci/app/shop/templates/base.html", 12, "top-level template code", "{% block content %}{% endblock %}")
            + _py_frame("/home/ci/app/shop/templates/orders.html", 5, "block 'content'", "{% for order in orders %}")
            + _py_frame(f"{jinja}/runtime.py", 394, "__iter__", "return self._iter()")
            + _py_frame("/home/ci/app/shop/templates/orders.html", 6, "block 'content'",
                        "{{ macros.row(order, currency) }}")
            + _py_frame(f"{jinja}/runtime.py", 777, "_invoke", "rv = self._func(*arguments)")
            + _py_frame("/home/ci/app/shop/templates/macros.html", 3, "template", "{{ order.total | money(currency) }}")
            + _py_frame(f"{jinja}/utils.py", 83, "from_obj", f"return format(value, {rng.choice(NAMES)!r})")
            + ["jinja2.exceptions.UndefinedError: 'currency' is undefined",
               '127.0.0.1 - - [10/Jun/2024 12:00:01] "GET /orders HTTP/1.1" 500 -'])


def github_actions_job(rng):
    """A GitHub Actions job's raw log: a package installed whose name holds a word of trouble, an install
    that warns, a test step that fails."""
    failing = rng.choice(NAMES)
    return (["##[group]Run actions/checkout@v4", "with:", "  repository: acme/shop", "##[endgroup]",
             "Syncing repository: acme/shop", "##[group]Run sudo apt-get install -y git",
             "sudo apt-get install -y git", "shell: /usr/bin/bash -e {0}", "##[endgroup]",
             "Reading package lists...", "Selecting previously unselected package liberror-perl.",
             "Preparing to unpack .../liberror-perl_0.17029-2_all.deb ...", "Unpacking liberror-perl (0.17029-2) ...",
             "Setting up liberror-perl (0.17029-2) ...", "Setting up git (1:2.39.5-0+deb12u2) ...",
             "##[group]Run npm ci", "npm ci", "shell: /usr/bin/bash -e {0}", "##[endgroup]",
             "npm WARN deprecated inflight@1.0.6: This module is not supported, and leaks memory.",
             "npm WARN deprecated glob@7.2.3: Glob versions prior to v9 are no longer supported",
             "added 412 packages, and audited 413 packages in 6s", "found 0 vulnerabilities",
             "##[group]Run npm test", "npm test", "shell: /usr/bin/bash -e {0}", "##[endgroup]",
             "> shop@1.4.0 test", "> jest --ci",
             f"FAIL src/{failing}.test.js", f"  ● {failing} › totals the cart", "",
             "    expect(received).toBe(expected) // Object.is equality", "", "    Expected: 42", "    Received: 41",
             "Tests:       1 failed, 11 passed, 12 total", "##[error]Process completed with exit code 1."])
def _jdk_enclosed(exception, enclosing, caption, prefix):
    """An exception printed inside another as the JDK's printStackTrace prints it: its own frames down
    to those it shares with the enclosing trace ("... N more"), then its suppressed exceptions one tab
    deeper and its cause at its own depth."""
    name, frames, suppressed, cause = exception
    shared = 0
    while shared < min(len(frames), len(enclosing)) and frames[-1 - shared] == enclosing[-1 - shared]:
        shared += 1
    lines = [f"{prefix}{caption}{name}"] + [f"{prefix}\tat {frame}" for frame in frames[:len(frames) - shared]]
    lines += [f"{prefix}\t... {shared} more"] if shared else []
    for inner in suppressed:
        lines += _jdk_enclosed(inner, frames, "Suppressed: ", prefix + "\t")
    return lines + (_jdk_enclosed(cause, frames, "Caused by: ", prefix) if cause else [])


def java17_suppressed(rng):
    """JDK 17's trace (uncaught, or by printStackTrace) of a request whose try-with-resources block closes
    two resources, each close throwing: two suppressed exceptions, the second with a cause of its own or
    not, held by the thrown exception or by its first cause, over one to three causes."""
    main = ["com.acme.shop.App.main(App.java:67)"]
    handle = ["com.acme.shop.OrderService.handle(OrderService.java:45)"] + main
    causes = rng.randint(1, 3)
    chain = [("java.lang.NumberFormatException: For input string: \"x1\"",
              ["java.base/java.lang.NumberFormatException.forInputString(NumberFormatException.java:67)",
               "java.base/java.lang.Integer.parseInt(Integer.java:668)", "com.acme.shop.Rows.parse(Rows.java:20)",
               "com.acme.shop.Rows.decode(Rows.java:31)", "com.acme.shop.Orders.load(Orders.java:33)"] + handle),
             ("java.sql.SQLException: bad row 17", ["com.acme.shop.Rows.decode(Rows.java:23)",
                                                  "com.acme.shop.Orders.load(Orders.java:33)"] + handle),
             ("java.lang.RuntimeException: read of orders failed", ["com.acme.shop.Orders.read(Orders.java:27)",
                                                                   "com.acme.shop.Orders.load(Orders.java:34)"] + handle)]
    chain = chain[:causes]
    nested = rng.random() < 0.5
    release = ("java.lang.IllegalStateException: socket already released",
               ["com.acme.shop.Pool$Conn.release(Pool.java:17)", "com.acme.shop.Pool$Conn.close(Pool.java:13)",
                "com.acme.shop.OrderService.handle(OrderService.java:44)"] + main, [], None)
    closes = [(f"java.io.IOException: pool-{pool} close failed",
               [f"com.acme.shop.Pool$Conn.close(Pool.java:{13 if cause else 15})",
                "com.acme.shop.OrderService.handle(OrderService.java:44)"] + main, [], cause)
              for pool, cause in (("b", None), ("a", release if nested else None))]
    on_top = rng.random() < 0.5
    cause = None
    for at, (name, frames) in enumerate(chain):
        cause = (name, frames, closes if at == len(chain) - 1 and not on_top else [], cause)
    top = ("java.lang.IllegalStateException: request failed",
           ["com.acme.shop.OrderService.handle(OrderService.java:47)"] + main, closes if on_top else [], cause)
    lines = _jdk_enclosed(top, [], "", "")
    return ([f'Exception in thread "main" {lines[0]}'] if rng.random() < 0.5 else lines[:1]) + lines[1:]


def junit_jest(rng):
    """jest-junit 16's report of a jest 29 run (its defaults: the describe block and title as class name and
    name, each failure as its element's text with jest's message and stack, every "<", ">", "&" and quote
    escaped) and the run's own totals and time on <testsuites>: the suites ran side by side, so their times
    add up to less."""
    case = lambda title, time, failure=None: (  # noqa: E731
        [f'    <testcase classname="{title}" name="{title}" time="{time}">']
        + ([f"      <failure>{failure}</failure>"] if failure else []) + ["    </testcase>"])
    failing = rng.randint(1, 3)
    failures = [line for j in range(failing) for line in case(
        f"cart totals {rng.choice(NAMES)} {j}", f"0.0{j + 1}2",
        f"Error: expect(received).toEqual(expected) // deep equality\n\nExpected: &quot;VAT &amp; duty {j}&quot;\n"
        f"Received: &quot;VAT&quot;\n    at Object.&lt;anonymous&gt; (/home/runner/work/shop/shop/src/cart.test.js:{j + 14}:32)\n"
        "    at Promise.then.completed (/home/runner/work/shop/shop/node_modules/jest-circus/build/utils.js:298:28)\n"
        "    at new Promise (&lt;anonymous&gt;)")]
    return (['<?xml version="1.0" encoding="UTF-8"?>',
             f'<testsuites name="jest tests" tests="{failing + 2}" failures="{failing}" errors="0" time="3.214">',
             f'  <testsuite name="cart totals" errors="0" failures="{failing}" skipped="0" '
             f'timestamp="2024-06-10T12:00:01" time="2.871" tests="{failing + 1}">']
            + case("cart totals adds line items", "0.004") + failures + ["  </testsuite>",
            '  <testsuite name="api client" errors="0" failures="0" skipped="0" timestamp="2024-06-10T12:00:01" '
            'time="0.188" tests="1">'] + case("api client gets orders", "0.051") + ["  </testsuite>", "</testsuites>"])


SHAPES = {"gradle": gradle, "gradle8_passing_with_warnings": gradle8_passing_with_warnings,
          "gradle8_javac_failure": gradle8_javac_failure, "gradle8_kotlin_warnings": gradle8_kotlin_warnings,
          "gradle8_android_warnings": gradle8_android_warnings, "gradle8_excerpt": gradle8_excerpt, "bazel": bazel,
          "dotnet": dotnet, "java": java, "java_chained": java_chained, "spring_boot": spring_boot, "node": node,
          "npm": npm, "python_traceback": python_traceback, "rust": rust, "go": go, "php": php, "ruby": ruby,
          "webpack": webpack, "vite_build": vite_build, "vite_build_excerpt": vite_build_excerpt, "vite_dev": vite_dev,
          "parcel": parcel, "rsbuild": rsbuild, "ncc": ncc, "webpack5_build": webpack5_build,
          "webpack5_passing": webpack5_passing, "webpack5_failing": webpack5_failing,
          "webpack5_warnings": webpack5_warnings, "webpack5_watch": webpack5_watch,
          "webpack5_excerpt": webpack5_excerpt, "yarn1_install": yarn1_install, "xcode": xcode, "unreal": unreal,
          "unity": unity, "kubectl": kubectl, "docker": docker, "syslog": syslog, "web_log": web_log, "db_log": db_log,
          "sql": sql, "json": json_error, "ndjson": ndjson, "yaml": yaml_error, "xml": xml_error, "junit": junit,
          "junit_pytest_subtests": junit_pytest_subtests, "junit_phpunit_nested": junit_phpunit_nested,
          "sarif_codeql": sarif_codeql, "markdown": markdown, "git_diff": git_diff, "git_merge": git_merge,
          "cloud_log": cloud_log, "shell_session": shell_session, "protobuf_source": protoc_source, "code": code,
          "maven": maven, "maven3_surefire3_passing": maven3_surefire3_passing,
          "maven3_multi_module_test_failure": maven3_multi_module_test_failure,
          "maven3_multi_module_compile_error": maven3_multi_module_compile_error, "maven_surefire2": maven_surefire2,
          "maven_interactive_downloads": maven_interactive_downloads,
          "maven_excerpt_mid_tests": maven_excerpt_mid_tests, "pytest": pytest_run, "pytest_verdict": pytest_verdict,
          "pytest_excerpt": pytest_excerpt, "pytest_xdist_verbose": pytest_xdist_verbose,
          "pytest_verbose_ids": pytest_verbose_ids, "pytest_collection_error": pytest_collection_error,
          "pytest_live_log": pytest_live_log, "apt": apt, "go_test_json": go_test_json,
          "go_test_json_cached": go_test_json_cached, "traefik_text": traefik_text, "traefik_json": traefik_json,
          "envoy_json": envoy_json, "otel_json": otel_json, "lambda_json": lambda_json,
          "aws_logs_tail_json": aws_logs_tail_json,
          "go_test_json_four_packages": go_test_json_four_packages,
          "java17_suppressed": java17_suppressed,
          "junit_jest": junit_jest,
          "gradle8_test_failure": gradle8_test_failure,
          "gradle8_test_failure_after_report": gradle8_test_failure_after_report,
          "gradle8_javac_failure_after_errors": gradle8_javac_failure_after_errors,
          "gradle8_android_lint_failure": gradle8_android_lint_failure,
          "gradle8_continue_failures": gradle8_continue_failures,
          "python312_requests_chain": python312_requests_chain,
          "python313_exception_group": python313_exception_group,
          "python_deep_stack": python_deep_stack,
          "github_actions_job": github_actions_job,
          }


if __name__ == "__main__":
    show_shape(__doc__, SHAPES)


def builds_naming_errors(rng):
    """A build whose commands name files, flags, targets and packages holding an error's word (a library of
    error helpers, cargo's error-chain), some of them, then more than a step keeps whole of other units, then
    one real error or none: what a count of the lines that report an error must not count."""
    named = ["cc -c -o error_utils.o error_utils.c", "gcc -Wno-error=unused -c src/error.c -o build/error.o",
             "rm -f error.log", "javac -d out src/ErrorHandler.java", "cp errors.o build/",
             "   Compiling error-chain v0.12.4", "ar rcs liberror_utils.a error_utils.o"]
    units = [f"cc -c -o build/unit_{j}.o src/unit_{j}.c" for j in range(rng.randint(210, 260))]
    lines = ["make -C lib all"] + rng.sample(named, rng.randint(3, len(named))) + units
    return lines + rng.choice([[], ["src/error.c:14:5: error: expected ';' before 'return'",
                                    "make: *** [Makefile:12: build/error.o] Error 1"]])


# Shapes that hold no tool's whole output, for the sweeps of a CI runner's counts alone.
CI_STEP_SHAPES = {"builds_naming_errors": builds_naming_errors}
