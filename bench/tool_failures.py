"""Failing output of the tools the plugins read, as each tool prints it, made up with a seed: one
function per tool giving the lines of one failing run with one or several errors (nested causes,
multi-error lists, continuation lines, tracebacks). `SHAPES` names them by tool; bench/infra_shapes.py
holds the infrastructure tools' own. Used by bench/uncounted_sweep.py and its test.

    .venv/bin/python bench/tool_failures.py gradle --seed 3
"""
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


def markdown(rng):
    return ["# Deploy report", "", "## Failures", "", f"- `{rng.choice(NAMES)}` failed: timeout after 30s",
            "- `migrate` failed: relation missing", "", "| step | result |", "|---|---|", "| build | ok |",
            "| deploy | **failed** |"]


def git_diff(rng):
    return ["diff --git a/src/app.py b/src/app.py", "index 3b18e51..a9c4f2d 100644", "--- a/src/app.py", "+++ b/src/app.py",
            "@@ -10,7 +10,7 @@ def main():", "     config = load()", "     if not config:", "-        raise SystemExit(1)",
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


SHAPES = {"gradle": gradle, "bazel": bazel, "dotnet": dotnet, "java": java, "spring_boot": spring_boot, "node": node,
          "npm": npm, "python_traceback": python_traceback, "rust": rust, "go": go, "php": php, "ruby": ruby,
          "webpack": webpack, "xcode": xcode, "unreal": unreal, "unity": unity, "kubectl": kubectl, "docker": docker, "syslog": syslog,
          "web_log": web_log, "db_log": db_log, "sql": sql, "json": json_error, "ndjson": ndjson, "yaml": yaml_error,
          "xml": xml_error, "junit": junit, "markdown": markdown, "git_diff": git_diff, "git_merge": git_merge, "cloud_log": cloud_log,
          "shell_session": shell_session, "protobuf_source": protoc_source, "code": code, "maven": maven,
          "maven3_surefire3_passing": maven3_surefire3_passing,
          "maven3_multi_module_test_failure": maven3_multi_module_test_failure,
          "maven3_multi_module_compile_error": maven3_multi_module_compile_error,
          "maven_surefire2": maven_surefire2, "maven_interactive_downloads": maven_interactive_downloads,
          "maven_excerpt_mid_tests": maven_excerpt_mid_tests,
          "pytest": pytest_run, "apt": apt}


if __name__ == "__main__":
    show_shape(__doc__, SHAPES)
