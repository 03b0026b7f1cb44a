"""Failing output of the tools the plugins read, as each tool prints it, made up with a seed: one
function per tool giving the lines of one failing run with one or several errors (nested causes,
multi-error lists, continuation lines, tracebacks). `SHAPES` names them by tool; bench/infra_shapes.py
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


def go_test_json(rng):
    """The run above: both packages, or the passing package's events alone."""
    if rng.random() < 0.5:
        return list(GO_TEST_JSON_RUN)
    return [line for line in GO_TEST_JSON_RUN if '"example.com/okpkg"' in line]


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
          "pytest": pytest_run, "apt": apt, "go_test_json": go_test_json, "traefik_text": traefik_text,
          "traefik_json": traefik_json, "envoy_json": envoy_json, "otel_json": otel_json, "lambda_json": lambda_json,
          "aws_logs_tail_json": aws_logs_tail_json}


if __name__ == "__main__":
    show_shape(__doc__, SHAPES)
