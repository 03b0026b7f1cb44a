"""Every tool's output bench holds, each with the command that printed it, and the places one stands
in a log next to another: what the pair sweep and the planted sweep read.

The outputs are one text per shape and seed of bench/tool_failures.py and bench/infra_shapes.py, and
the real samples of tests/fixtures/real up to a size (their command from the samples' README; a log
file's, `cat` of it). A shape whose text opens with its own command line (`$ kubectl get pods`)
gives that command, and its output is what follows it.

`driven` sends texts through a build's slice driver (bench/slice_claims) as one batch, the driver
reading while the texts are still written, so a sweep costs what the library's pipeline costs.

    .venv/bin/python bench/tool_outputs.py [--real-bytes N]     # the outputs and their commands
"""
import argparse
import json
import random
import re
import subprocess
import sys
import threading
from dataclasses import dataclass
from pathlib import Path

BENCH = Path(__file__).resolve().parent
ROOT = BENCH.parent
sys.path.insert(0, str(BENCH))
sys.path.insert(0, str(ROOT / "tests" / "python"))
# tests/python's own modules first: bench has a lens of the same name, and the shapes put bench first.
from colour_twins import shown  # noqa: E402
from tool_runs import RUNNER_STAMP, in_github_step  # noqa: E402
import infra_shapes  # noqa: E402
import tool_failures  # noqa: E402

REAL = ROOT / "tests" / "fixtures" / "real"
# Real samples up to this size join the shapes: the rest cost more than they show.
REAL_BYTES = 8000
# The command a shape's tool runs as; a shape that opens with its own command line gives it itself,
# and a shape not named here runs as a script of its name.
COMMANDS = {
    "helm": "helm upgrade --install web ./web", "pulumi": "pulumi up --yes", "pulumi3_up": "pulumi up --yes",
    "pulumi3_preview": "pulumi preview", "pulumi3_preview_diff": "pulumi preview --diff",
    "cloudformation": "aws cloudformation describe-stack-events --stack-name web-stack --output text",
    "protoc": "protoc -I . --go_out=gen api/v1/*.proto api/v2/*.proto", "ansible": "ansible-playbook -i hosts site.yml",
    "ansible_core": "ansible-playbook -i hosts site.yml", "ansible_excerpt": "ansible-playbook -i hosts site.yml",
    "terraform": "terraform plan -no-color", "gradle": "./gradlew assembleDebug",
    "gradle8_passing_with_warnings": "./gradlew build", "gradle8_javac_failure": "./gradlew build",
    "gradle8_kotlin_warnings": "./gradlew build", "gradle8_android_warnings": "./gradlew assembleDebug",
    "gradle8_excerpt": "./gradlew build", "dotnet": "dotnet build", "java": "java -jar app.jar",
    "java_chained": "java -jar app.jar", "spring_boot": "java -jar target/app.jar", "node": "node server.js",
    "npm": "npm install", "python_traceback": "python3 job.py", "rust": "cargo build", "go": "go test ./...",
    "php": "php public/index.php", "ruby": "bin/acme", "webpack": "npx webpack", "vite_build": "npx vite build",
    "vite_build_excerpt": "npx vite build", "vite_dev": "npx vite", "parcel": "npx parcel build src/index.html",
    "rsbuild": "npx rsbuild build", "ncc": "npx ncc build src/index.js -o dist",
    "webpack5_build": "npx webpack --mode development", "webpack5_passing": "npx webpack --mode production",
    "webpack5_failing": "npx webpack --mode production", "webpack5_warnings": "npx webpack --mode production",
    "webpack5_watch": "npx webpack --watch", "webpack5_excerpt": "npx webpack --mode production",
    "yarn1_install": "yarn install", "xcode": "xcodebuild -scheme Acme build",
    "unreal": "RunUAT.sh BuildCookRun -project=Acme.uproject", "unity": "Unity -batchmode -quit -projectPath .",
    "syslog": "journalctl -u acme.service", "web_log": "tail -n 6 /var/log/nginx/access.log",
    "db_log": "tail -n 5 /var/log/postgresql/postgresql-16-main.log", "sql": "psql -f migrate.sql",
    "json": "curl -s https://api.acme.test/v1/orders", "ndjson": "./server", "yaml": "kubectl get deploy worker -o yaml",
    "xml": "curl -s https://acme-assets.s3.amazonaws.com/missing", "junit": "cat build/test-results/TEST-api.xml",
    "junit_pytest_subtests": "cat junit.xml", "junit_phpunit_nested": "cat build/junit.xml",
    "sarif_codeql": "cat results.sarif", "markdown": "cat report.md", "git_diff": "git diff",
    "git_merge": "git merge feature", "cloud_log": "gcloud logging read resource.type=cloud_run_revision",
    "protobuf_source": "cat api/v1/service.proto", "code": "cat app/orders.py", "maven": "mvn -B compile",
    "maven3_surefire3_passing": "mvn -B verify", "maven3_multi_module_test_failure": "mvn -B verify",
    "maven3_multi_module_compile_error": "mvn -B verify", "maven_surefire2": "mvn -B test",
    "maven_interactive_downloads": "mvn package", "maven_excerpt_mid_tests": "mvn -B test", "pytest_excerpt": "pytest -q",
    "pytest_xdist_verbose": "pytest -v -n 2", "pytest_verbose_ids": "pytest -v", "pytest_collection_error": "pytest",
    "pytest_live_log": "pytest --log-cli-level=INFO", "apt": "apt-get install -y libc6",
    "go_test_json": "go test -json ./...", "go_test_json_cached": "go test -json ./...",
    "traefik_text": "docker logs traefik", "traefik_json": "docker logs traefik", "envoy_json": "kubectl logs deploy/envoy",
    "otel_json": "cat otel-logs.ndjson", "lambda_json": "aws logs tail /aws/lambda/checkout --format json",
}
COMMAND_LINE = re.compile(r"^\$ (\S.*)$")
# A README cell naming one command as it was typed: `cmd`.
README_ROW = re.compile(r"^\| `([^`]+)` \|[^|]*\| `([^`]+)` \|$", re.M)
# Where a tool's output stands next to the one before it: straight on, after its command line at a
# prompt or as a shell's trace prints it, inside the same CI step.
JOINS = ("straight", "$ prompt", "+ trace", "CI step")
# The script a CI step runs, which prints both outputs.
STEP_SCRIPT = "./ci/run.sh"


@dataclass(frozen=True)
class Output:
    name: str  # "shape <tool>" or "real <path>"
    command: str
    lines: tuple  # the output's lines, without the command line

    @property
    def text(self):
        return "".join(line + "\n" for line in self.lines)


def shape_output(name, shape, seed):
    lines = infra_shapes.shape_text(shape, random.Random(f"{name}{seed or ''}")).rstrip("\n").split("\n")
    label = f"shape {name}" + (f" #{seed}" if seed else "")
    opening = COMMAND_LINE.match(lines[0])
    if opening:
        return Output(label, opening.group(1), tuple(lines[1:]))
    return Output(label, COMMANDS.get(name, f"./ci/{name}.sh"), tuple(lines))


def real_outputs(real_bytes):
    typed = dict(README_ROW.findall((REAL / "README.md").read_text(encoding="utf-8")))
    for path in sorted(p for p in REAL.rglob("*") if p.is_file() and p.name != "README.md"):
        if path.stat().st_size > real_bytes:
            continue
        name = str(path.relative_to(REAL))
        text = path.read_text(encoding="utf-8", errors="replace")
        yield Output(f"real {name}", typed.get(name, f"cat {name}"), tuple(text.rstrip("\n").split("\n")))


def outputs(seeds=1, real_bytes=REAL_BYTES):
    """Every tool's output: each shape once per seed, then the real samples up to `real_bytes`."""
    shapes = {**infra_shapes.SHAPES, **tool_failures.SHAPES}
    found = [shape_output(name, shape, seed) for seed in range(seeds) for name, shape in shapes.items()]
    return found + list(real_outputs(real_bytes))


def placed(output, join, before=()):
    """The text of `output` standing as `join` says after the lines `before` (none: alone, with what
    the join puts before it). In a CI step, both outputs are the step's."""
    lines = list(before)
    if join == "$ prompt":
        lines.append(f"$ {output.command}")
    elif join == "+ trace":
        lines.append(f"+ {output.command}")
    lines += output.lines
    if join == "CI step":
        lines = in_github_step(lines, STEP_SCRIPT)
    return "".join(line + "\n" for line in lines)


def shown_lines(text):
    """The lines of a text as the sweeps compare them: as a terminal shows them, a runner's time stamp
    off, blanks dropped."""
    text = shown(text) if "\x1b" in text else text
    return [line.rstrip() for line in RUNNER_STAMP.sub("", text).split("\n") if line.strip()]


def driven(driver, texts):
    """The slice driver's reply to each text, in order, as a list (`replies_to`)."""
    texts = list(texts)
    replies = list(replies_to(driver, texts))
    if len(replies) != len(texts):
        raise RuntimeError(f"{driver} answered {len(replies)} of {len(texts)} texts")
    return replies


def replies_to(driver, texts):
    """The slice driver's reply to each text, in order, as it comes: its slices with the plugin claiming
    each, and the restored text. The texts are written from a thread while the replies are read, so
    neither all texts nor all replies need be held at once."""
    process = subprocess.Popen([str(driver)], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                               encoding="utf-8")

    def write():
        for text in texts:
            process.stdin.write(json.dumps(text) + "\n")
        process.stdin.close()

    writer = threading.Thread(target=write)
    writer.start()
    for line in process.stdout:
        yield json.loads(line)
    writer.join()
    process.wait()
    if process.returncode != 0:
        raise RuntimeError(f"{driver} exited with {process.returncode}")


def sweep_arguments(description, cover_help, show_help):
    """The command line the sweeps over these outputs share: --cover, --seeds, --real-bytes, --show,
    --driver and --json; a sweep adds its own."""
    parser = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cover", action="store_true", help=cover_help)
    parser.add_argument("--seeds", type=int, default=1, help="texts per shape")
    parser.add_argument("--real-bytes", type=int, default=REAL_BYTES, help="largest real sample read")
    parser.add_argument("--show", type=int, default=0, help=show_help)
    parser.add_argument("--driver", type=Path, help="the build measured (default: this tree's slice driver)")
    parser.add_argument("--json", help="also write the losing cases as JSON to FILE")
    return parser


def own_driver():
    """This tree's slice driver, built when asked for, which tells kinds and gathers what the sweeps
    plant: so two builds measured have the same rows."""
    from uncounted_sweep import built_driver

    driver = built_driver()
    if driver is None:
        sys.exit("build/plain has no slice driver: configure it with ZANTIBREL_BUILD_TESTS=ON")
    return driver


def last_claim(reply):
    """The plugin that claims the last claimed slice of a text ("none" for none): the text's kind."""
    claimed = [plugin for _, plugin in reply.get("slices", []) if plugin]
    return claimed[-1] if claimed else "none"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--real-bytes", type=int, default=REAL_BYTES)
    args = parser.parse_args()
    for output in outputs(real_bytes=args.real_bytes):
        print(f"{output.name:48s} {len(output.lines):4d} lines  $ {output.command}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
