"""Count sweep: every number a compact form states, against a count of the input made here.

usage: .venv/bin/python bench/count_sweep.py [--seeds N] [--show K] [--before PATH] [--runners]

Every shape of bench/tool_failures.py and bench/infra_shapes.py (a text for each seed and place) and every real
sample of tests/fixtures/real goes through the module alone, after its command line (`$ cmd`) and
inside a failing GitHub Actions step; with `--runners`, inside a passing and a failing step of each runner
the CI reader reads (its provider named is the runner's). In the restored text, each line of a compact form that states a
number (FORMS: tasks, tests and their results, packages, resources and operations, assets and their
sizes, records, warnings, steps, modules, exceptions, and the "(N … lines suppressed)" notes that name
the lines they count) is read, and each number is set against what the sweep's own reader of the
tool's output (bench/count_readers.py, never the library) counts in the input. Where the tool writes
a total itself (a `Tests run:` line after `Results:`, `N actionable tasks`, pytest's verdict, a
report's root attributes, pulumi's `Resources:`), the form states that total, or the tool's line
stands in the restored text as written and the form states what the lines it reads count.

Per form it prints the shapes that hold it, the texts, and those where a number is not the count
(mismatched), the numbers no reader tells (unread), and the lines of a named form that state a count
the table does not know (unknown forms). `--before PATH` runs the same sweep with another build of
the module first on the path (PYTHONPATH=PATH) and sets its figures beside these. It asserts
nothing: it is a lens; tests/python/test_count_sweep.py holds its goal.
"""
import argparse
import json
import os
import random
import re
import subprocess
import sys
from collections import Counter, defaultdict
from dataclasses import dataclass, field
from pathlib import Path
from typing import Callable, Optional

BENCH = Path(__file__).resolve().parent
ROOT = BENCH.parent
sys.path.insert(0, str(BENCH))
sys.path.insert(0, str(ROOT / "tests" / "python"))
import ci_logs  # noqa: E402
import count_readers as reader  # noqa: E402
import infra_shapes  # noqa: E402
import tool_failures  # noqa: E402
from count_readers import Seconds, Size, Total  # noqa: E402
from tool_runs import RUNNER_STAMP, placed  # noqa: E402
from uncounted_sweep import FORM_COUNT, REAL, norm, shown_line  # noqa: E402
from yaml_loading import restored  # noqa: E402

PLACES = ("alone", "after its command", "in a GitHub Actions step")
# A tool's output inside a step of each runner of bench/ci_logs.py, the step passing or failing in the
# runner's words, the run closed as the runner closes it; GitLab's aside, whose section lines a terminal
# shows overwritten by what follows their carriage return, so that no reader here sees its framing.
RUNNER_PLACES = tuple(f"in a {verdict} {runner} step" for runner in ("github", "azure", "jenkins", "travis", "teamcity")
                      for verdict in ("passing", "failing"))


def in_runner_step(lines, place, command):
    """The text of a run's lines in one of RUNNER_PLACES: the runner's header, the step's opening and its
    command, the lines, the runner's verdict on a failing step, the step's close and the run's end."""
    verdict, runner = place.split()[2:4]
    opening, close, passed_end, failed_verdict, failed_end = ci_logs.RUNNERS[runner]
    failing = verdict == "failing"
    name = command.split()[0].strip("./")
    return (ci_logs.HEADERS.get(runner, "") + opening.format(name=name) + "".join(line + "\n" for line in lines)
            + (failed_verdict if failing else "") + close.format(name=name, code=2 if failing else 0)
            + (failed_end if failing else passed_end))


def placed_in(lines, place, command):
    return (in_runner_step if place in RUNNER_PLACES else placed)(lines, place, command)


def fields_of(pattern, pairs=None):
    """What a form's line states: the named groups of `pattern` that took part ("key" names the item
    it speaks of), and where `pairs` is given, each of its matches in the group "pairs" as a field and
    its number."""
    pattern = re.compile(pattern)

    def read(line):
        found = pattern.match(line)
        if not found:
            return []
        stated = {name: value for name, value in found.groupdict().items() if value is not None}
        key = stated.pop("key", None)
        if pairs:
            stated.update((name, value) for name, value in pairs(stated.pop("pairs", "")))
        return [(key, stated)]
    return read


def name_equals_number(text):
    return re.findall(r"(\S+?)=(\d+)", text)


def number_name(text):
    return [(name, number) for number, name in re.findall(r"(\d+) (\w+)", text)]


def number_type(text):
    """"2 ValueError, 1 requests.exceptions.ConnectionError": each type, dotted, with its number."""
    return [(name, number) for number, name in re.findall(r"(\d+) ([\w.]+)", text)]


def stack_cut(line):
    """A deep stack's cut: the frames it states, and the frames it shows and omits, which add up to them."""
    found = re.match(r"^\[STACK\] (\d+) frames \(first (\d+) shown, (\d+) omitted\)", line)
    return [(None, {"frames": found[1], "shown and omitted": str(int(found[2]) + int(found[3]))})] if found else []


def recap_hosts(line):
    if not line.startswith("RECAP: "):
        return []
    return [(host.split()[0], dict(name_equals_number(host))) for host in line[len("RECAP: "):].split(" | ") if host.strip()]


def access_entries(line):
    """The parts of an access report's line: its summary's fields, and each top list's entries."""
    records = []
    for part in line.lstrip("!").split("|$W|"):
        kind, _, rest = part.removeprefix("$W|").partition("|")
        if kind == "SUMMARY":
            records.append((None, {name: value for name, value in re.findall(r"([\w]+)=(\d+)(?=\||$)", rest)}))
        elif kind in ("TOP_URL", "TOP_IP", "TOP_UA"):
            entries = dict(entry.rsplit(":", 1) for entry in rest.split(",") if re.search(r":\d+$", entry))
            records.append(({"TOP_URL": "urls", "TOP_IP": "ips", "TOP_UA": "agents"}[kind], entries))
        elif kind == "ANOMALY":
            anomaly = re.match(r"(\d{3} \S+ \S+)\|hits=(\d+)", rest)
            if anomaly:
                records.append((f"anomaly {anomaly[1]}", {"hits": anomaly[2]}))
    return records if line.lstrip("!").startswith("$W|") else []


def ci_steps_told_by_counts(back):
    """The lines of the CI steps listed whose output does not come back: each step's line count tells them.
    The run's first line stands above its summary as written: where it opens no step, it is a line the
    job's count, or the note standing for the job, counts ("[Pipeline] Start of Pipeline") that comes back."""
    shown = {line[len("CI|STEP LINES|n="):] for line in back if line.startswith("CI|STEP LINES|n=")}
    told = sum(int(step[2]) for line in back for step in [re.match(r"^CI\|STEP\|n=(.*) st=\S+ l=(\d+) ", line)]
               if step and step[1] not in shown)
    first = [back[at - 1] for at, line in enumerate(back) if at and line.startswith("CI|BLOCK SUMMARY|")]
    return told - ("job" not in shown and bool(first) and not reader.ci_step_opening(first[0]))


def note_of(*kinds):
    """A note that counts the lines of a kind it left out: "(N task lines suppressed)"."""
    pattern = re.compile(r"\((\d+) (?:" + "|".join(map(re.escape, kinds)) + r") lines suppressed\)")
    return lambda line: [(None, {"lines": found[1]}) for found in pattern.finditer(line)]

# A Python traceback's exception line, which ends the traceback a deep stack's cut stands in.
PYTHON_EXCEPTION_LINE = re.compile(r"^[A-Za-z_][\w.]*: ")


@dataclass(frozen=True)
class Form:
    """A compact form that states numbers: how its line is read; what the input holds (a reader of
    bench/count_readers.py; None where none is written yet, for a form no shape meets); how a line
    picks its item ("key": the item its line names, or the whole run; "ordinal": its section in order;
    "verdict": the build whose verdict line follows it; a pattern: the next restored line it matches); the fields it leaves out where they are 0.
    A note's numbers are summed over the text, with those of the lines `told_by` other lines of the
    form (a listed CI step's line count), and set against the lines of its kind (`lines_of_kind`) that
    do not come back."""
    name: str
    read: Callable
    truth: Optional[Callable]
    key: str = "key"
    zero_when_absent: tuple = ()
    lines_of_kind: Optional[Callable] = None
    told_by: Optional[Callable] = None


FORMS = [
    Form("[GRADLE] tasks=", fields_of(r"^\[GRADLE\] (?P<pairs>tasks=\d+(?: \w+=\d+)*)$", name_equals_number),
         reader.gradle_tasks, zero_when_absent=tuple(reader.GRADLE_OUTCOMES.values())),
    # The source files compiled are said only where javac reported no error: their absence is no 0. An
    # older build's "N classes compiled" is read as the source files it counts.
    Form("[MAVEN] BUILD …, N tests (M failed)",
         fields_of(r"^\[MAVEN\] BUILD \w+(?:: (?P<source_files>\d+) (?:source files|classes) compiled)?"
                   r"(?:, (?P<warnings>\d+) warnings)?(?:, (?P<tests>\d+) tests \((?P<failed>\d+) failed"
                   r"(?:, (?P<skipped>\d+) skipped)?\))?(?: \((?P<seconds>[\d.]+) s\))?$"),
         reader.maven_build, zero_when_absent=("warnings", "tests", "failed", "skipped")),
    Form("[JUNIT] Tests run:", fields_of(r"^\[JUNIT\] Tests run: (?P<run>\d+), Failures: (?P<failures>\d+), "
                                         r"Errors: (?P<errors>\d+), Skipped: (?P<skipped>\d+)$"),
         reader.surefire_totals, key="ordinal"),
    Form("JUNIT|SUMMARY|", fields_of(r"^JUNIT\|SUMMARY\|suites=(?P<suites>\d+) tests=(?P<tests>\d+) failures=(?P<failures>\d+) "
                                     r"errors=(?P<errors>\d+) skipped=(?P<skipped>\d+) time=(?P<time>[\d.]+)s$"),
         reader.junit_report),
    Form("PYTEST:", fields_of(r"^PYTEST: (?P<pairs>passed=\d+ failed=\d+ skipped=\d+ errors=\d+ xfail=\d+ xpass=\d+)"
                              r"(?: in this block)?$", name_equals_number), reader.pytest_run),
    Form("SUMMARY: N packages (M failed)",
         fields_of(r"^SUMMARY: (?P<packages>\d+) packages(?: \((?P<packages_failed>\d+) failed\))?, (?P<tests>\d+) tests, "
                   r"(?P<passed>\d+) passed, (?:(?P<failed>\d+) failed, )?(?P<skipped>\d+) skipped in this block$"),
         reader.go_test_packages, zero_when_absent=("packages_failed",)),
    Form("PKG: (go test -json)", fields_of(r"^PKG: (?P<key>\S+) (?:\| FAIL )?\| (?P<tests>\d+) tests, (?P<passed>\d+) passed, "
                                           r"(?:(?P<failed>\d+) failed, )?(?P<skipped>\d+) skipped\b"),
         reader.go_test_packages),
    Form("go test -json (N lines omitted)", fields_of(r"^go test -json \((?P<lines>\d+) lines omitted, reported below\)$"),
         reader.go_event_lines),
    Form("OPS: +N ~N -N", fields_of(r"^OPS: \+(?P<create>\d+) ~(?P<update>\d+) -(?P<delete>\d+)(?: \+-(?P<replace>\d+))?$"),
         reader.pulumi_operations, zero_when_absent=("replace",)),
    Form("EVENTS: (cloudformation)", fields_of(r"^EVENTS: (?P<pairs>.*)$", name_equals_number), reader.cloudformation_events),
    Form("RECAP: (ansible)", recap_hosts, reader.ansible_recap),
    Form("SARIF|SUMMARY|", fields_of(r"^SARIF\|SUMMARY\|runs=(?P<runs>\d+) results=(?P<results>\d+) error=(?P<error>\d+) "
                                     r"warning=(?P<warning>\d+) note=(?P<note>\d+) none=(?P<none>\d+)\b"), reader.sarif_log),
    Form("SARIF|RULES|", lambda line: [("rules", dict(entry.rsplit("=", 1) for entry in line[len("SARIF|RULES|"):].split(",")))]
         if line.startswith("SARIF|RULES|") else [], reader.sarif_log),
    Form("[FRONTEND_ASSETS: N items, X total]",
         fields_of(r"^\[FRONTEND_ASSETS: (?P<items>\d+) items, (?P<total>[\d.,]+ \w+(?: \+ [\d.,]+ \w+)*) total"
                   r"(?:, (?!per-file)\w+ (?P<column_2>[\d.,]+ \w+(?: \+ [\d.,]+ \w+)*))?"),
         reader.asset_tables, key="ordinal"),
    Form("[HMR] N modules updated", fields_of(r"^\[HMR\] (?P<modules>\d+) modules updated(?:; (?P<repeated>\d+) lines? repeated)?"),
         reader.hmr_updates, key="ordinal", zero_when_absent=("repeated",)),
    Form("[WEBPACK] Built N modules", fields_of(r"^\[WEBPACK\] Built (?P<modules>\d+) modules\b"), reader.webpack_builds,
         key="verdict"),
    Form("[YARN] install warnings= steps=", fields_of(r"^\[YARN\] install warnings=(?P<warnings>\d+) steps=(?P<steps>\d+)\b"),
         reader.yarn_install),
    Form("[BLOCK SUMMARY] N exceptions",
         fields_of(r"^\[BLOCK SUMMARY\] (?P<exceptions>\d+) exceptions: (?P<pairs>.*)$", number_type), reader.trace_exceptions),
    Form("[DUPLICATE] Similar T #N", fields_of(r"^\[DUPLICATE\] Similar [\w.]+ #(?P<nth>\d+): "), reader.python_repeats,
         key="ordinal"),
    # A deep stack's cut, by the exception line of the traceback it stands in: Python's. (Java's cut writes
    # the same line among the frames after its exception line; no shape of bench/ holds one yet.)
    Form("[STACK] N frames", stack_cut, reader.python_deep_tracebacks, key=PYTHON_EXCEPTION_LINE),
    Form("[SUPPRESSED] N exceptions", fields_of(r"^\[SUPPRESSED\] (?P<exceptions>\d+) exceptions"), reader.java_suppressed),
    Form("[SUPPRESSED] … (N lines omitted)", lambda line: [(None, {"lines": found[1]}) for found in
                                                          re.finditer(r"^\[SUPPRESSED\] .*\((\d+) lines omitted\)$", line)],
         None, lines_of_kind=reader.java_suppressed_section_lines),
    Form("[SUMMARY] N errors … in this block", fields_of(r"^\[SUMMARY\] (?P<pairs>.*) in this block$", number_name),
         reader.compiler_diagnostics, zero_when_absent=("errors", "warnings", "notes")),
    Form("[CARGO] Compiling N crates", fields_of(r"^\[CARGO\] Compiling (?P<crates>\d+) crates\b"), reader.cargo_compiling),
    Form("$W|… (access log report)", access_entries, reader.access_log),
    # A step's artifacts, caches and retries (art=, cache=, retry=) are its lines holding their words: no
    # reader here tells them.
    Form("CI|BLOCK SUMMARY|… steps=N", fields_of(r"^CI\|BLOCK SUMMARY\|provider=(?P<provider>\S+) status=\S+ steps=(?P<steps>\d+) "
                                                 r"errors=(?:(?P<errors>\d+)|unknown) warn=(?P<warn>\d+) "),
         reader.ci_steps),
    Form("CI|STEP|n=… l=N e=N w=N", fields_of(r"^CI\|STEP\|n=(?P<key>.*) st=\S+ l=(?P<l>\d+) e=(?P<e>\d+) w=(?P<w>\d+)$"),
         reader.ci_steps),
    Form("PLAN: +N ~N -N", fields_of(r"^PLAN: \+(?P<add>\d+) ~(?P<change>\d+) -(?P<destroy>\d+)$"), reader.terraform_plans,
         key="ordinal"),
] + [
    # A CI step's output folds a run of one line as "repeated" lines.
    Form(f"(N {kind} lines suppressed)", note_of(kind, *["repeated"] * (kind == "output")), None,
         lines_of_kind=lines_of_kind, told_by=ci_steps_told_by_counts if kind == "output" else None)
    for kind, lines_of_kind in (("task", reader.gradle_task_lines), ("surefire", reader.surefire_section_lines),
                                ("asset table", reader.asset_table_lines), ("hmr update", reader.hmr_lines),
                                ("build stats", reader.webpack_stats_lines), ("yarn install", reader.yarn_install_lines),
                                ("code frame", reader.code_frame_lines), ("notes", reader.helm_notes_lines),
                                ("resource table", reader.helm_resource_table_lines),
                                ("repeated error", reader.maven_repeated_errors),
                                ("further error record", reader.access_error_records_past_the_largest),
                                ("output", reader.ci_step_output_lines),
                                ("progress", reader.terraform_progress_lines),
                                ("folded playbook", reader.ansible_folded_lines))
] + [
    # Forms no shape of bench/ holds yet: met, a reader must be written for them.
    Form(name, fields_of(pattern), None) for name, pattern in (
        ("[ENV_BLOCK: N vars]", r"^\[ENV_BLOCK: (?P<vars>\d+) vars"),
        ("[RES_WARN_AGG: … (total N)]", r"^\[RES_WARN_AGG: .*\(total (?P<total>\d+)\)"),
        ("[ENGINE_ASSETS: N objects loaded]", r"^\[ENGINE_ASSETS: (?P<objects>\d+) objects loaded\]"),
        ("[CHAINED] N exceptions", r"^\[CHAINED\] (?P<exceptions>\d+) exceptions"),
        ("[ERROR_STATS]", r"^\[ERROR_STATS\] (?P<stats>.*\d.*)$"),
        ("[MODULES] N …", r"^\[MODULES\] (?P<count>\d+) "),
        ("[JEST] Tests:", r"^\[JEST\] (?:Tests|Suites): (?P<passed>\d+) passed"),
        ("[ESLINT]", r"^\[ESLINT\] (?P<summary>.*\d.*)$"),
        ("[TSC]", r"^\[TSC\] (?P<summary>.*\d.*)$"),
        ("[PNPM] install deprecated=", r"^\[PNPM\] install deprecated=(?P<deprecated>\d+)"),
        ("REPO_UPDATE: repos=", r"^REPO_UPDATE: repos=(?P<repos>\d+)"),
        ("DEPS: downloads=", r"^DEPS: downloads=(?P<downloads>\d+)"),
        ("DESCRIPTOR: files=", r"^DESCRIPTOR: files=(?P<files>\d+)"),
        ("[MERGE] N updated, N conflicts", r"^\[MERGE\] .*?(?P<updated>\d+) updated, (?P<conflicts>\d+) conflicts"),
        ("[DUPLICATE] … N times", r"^\[DUPLICATE\] (?!Similar ).*?(?P<times>\d+) times"),
        ("[JAVADOC] (N lines suppressed)", r"^\[JAVADOC\] .*\((?P<lines>\d+) lines suppressed\)"),
        ("[WARNING] Same warning … repeated N times", r"^\[WARNING\] Same warning .*repeated (?P<times>\d+) times"),
    )
]
# The forms of a CI runner's summary: what a text inside each runner's steps is read for.
CI_FORMS = [form for form in FORMS if form.truth is reader.ci_steps or form.lines_of_kind is reader.ci_step_output_lines]
# Forms whose numbers are values a tool wrote, kept as written (a location, a time, a size, an id), not
# counts: a line of theirs is no unknown form.
VALUES_KEPT = re.compile(r"^!?(\$GCC|\$LD|\$NINJA|\$CTEST|\$CMAKE|!?PG\||JUNIT\|(FAIL|ERROR|SLOW|SKIP|PROPS)\||SARIF\|RESULT\||"
                         r"\$W\|SLOW\||\[JAVAC\]|\[WEBPACK\] Main assets:|\[CARGO\] Finished|\[BINARY_DATA|\[HEX_DUMP|"
                         r"CI\|STEP LINES\||!CI\|ERROR\|)")
# What opens a line a plugin writes in a compact form ("[GRADLE] …", "OPS: …", "JUNIT|…", "$GCC …"), and a
# note that counts lines by kind; "other" lines are no kind the note names.
FORM_MARK = re.compile(r"^!?(\$[A-Z]+[\s|]|[A-Z][A-Z_ ]*\||[A-Z][A-Z_]*: |\[[A-Z][A-Z_ ]*[\]:])")
NOTE = re.compile(r"\(\d+ (?!other\b)([\w ]+?) lines suppressed\)")
VERDICT = re.compile(r"^webpack \S+ compiled\b")


def agrees(stated, true, back):
    """Whether a stated number (as written) is the true one: a total the tool wrote, or, where the tool's
    line stands as written in the restored lines `back`, what the lines read count."""
    if isinstance(true, Total):
        return agrees(stated, true.written, back) or (
            true.counted is not None and norm(true.line) in back and agrees(stated, true.counted, back))
    if isinstance(true, Size):
        parts = re.findall(r"([\d.,]+) (\w+)", stated)
        if not parts or any(unit not in reader.UNIT_BYTES for _, unit in parts):
            return False
        bytes_ = sum(float(value.replace(",", "")) * reader.UNIT_BYTES[unit] for value, unit in parts)
        rounding = sum(0.5 * 10 ** -len(value.partition(".")[2]) * reader.UNIT_BYTES[unit] for value, unit in parts)
        return abs(bytes_ - true.bytes) <= rounding * 1.000001 + 1e-9
    if isinstance(true, Seconds):
        return abs(float(stated) - true.value) <= 0.5 * 10 ** -len(stated.partition(".")[2]) + 1e-9
    if isinstance(true, str):
        return stated == true
    return stated.isdigit() and int(stated) == true


def shown_as_written(true):
    if isinstance(true, Total):
        return shown_as_written(true.written) + (f" (its lines: {shown_as_written(true.counted)})" if true.counted is not None else "")
    if isinstance(true, Size):
        return f"{true.bytes:g} B"
    if isinstance(true, Seconds):
        return f"{true.value:g}s"
    return str(true)


def lines_not_back(kind_lines, lines, back_counts):
    """How many of `kind_lines` (some of `lines`) do not come back: a restored copy of a line goes to
    a line of the input that is not of the kind first."""
    kind = Counter(map(norm, kind_lines))
    others = Counter(map(norm, lines)) - kind
    return sum(max(0, count - max(0, back_counts[line] - others[line])) for line, count in kind.items() if line)


@dataclass
class Finding:
    """What one text's lines of a form state against its input: (item, field, stated, true) where a
    number is not the count; (item, field) where no reader tells the number."""
    mismatches: list = field(default_factory=list)
    unread: list = field(default_factory=list)


def stated_records(form, back):
    """The (item, fields) each restored line of the form states; a note's fields summed over the text."""
    records = []
    for at, line in enumerate(back):
        for key, fields in form.read(line):
            if form.key == "ordinal":
                key = len(records)
            elif form.key == "verdict":
                key = next((later for later in back[at + 1:] if VERDICT.match(later)), None)
            elif isinstance(form.key, re.Pattern):
                key = next((later for later in back[at + 1:] if form.key.match(later)), None)
            records.append((key, fields))
    if form.lines_of_kind:
        told = form.told_by(back) if form.told_by else 0
        return [(None, {"lines": str(sum(int(fields["lines"]) for _, fields in records) + told)})] if records or told else []
    return records


def compare(form, records, true, back_set):
    finding = Finding()
    for key, fields in records:
        if key not in true:
            finding.unread.append((key, "(no such item in the input)"))
            continue
        expected = true[key]
        for name, value in fields.items():
            if name not in expected:
                finding.unread.append((key, name))
            elif not agrees(value, expected[name], back_set):
                finding.mismatches.append((key, name, value, shown_as_written(expected[name])))
        for name in form.zero_when_absent:
            if name not in fields and name in expected and not agrees("0", expected[name], back_set):
                finding.mismatches.append((key, name, "(not stated: 0)", shown_as_written(expected[name])))
    return finding


def is_unknown_form(line, input_lines):
    """A line a plugin wrote that opens like a compact form and states a count, or a note counting lines
    of a kind, which no form of the table reads."""
    return line not in input_lines and not any(form.read(line) for form in FORMS) and (
        (FORM_MARK.match(line) and FORM_COUNT.search(line) and not VALUES_KEPT.match(line)) or NOTE.search(line))


def check(text, back_text, stamped=False, forms=FORMS):
    """Per form of `forms` the restored text holds, its `Finding` against the input `text`; and, where
    the whole table is read, the lines of a form that state a count no form of the table reads. A
    `stamped` text is a CI runner's: each line's first time stamp is the runner's."""
    lines = [shown_line(RUNNER_STAMP.sub("", line, count=1) if stamped else line) for line in text.split("\n")]
    back = [norm(shown_line(line)) for line in back_text.split("\n")]
    back_set, back_counts = set(back), Counter(back)
    findings = {}
    for form in forms:
        records = stated_records(form, back)
        if not records:
            continue
        if form.lines_of_kind:
            true = {None: {"lines": lines_not_back(form.lines_of_kind(lines), lines, back_counts)}}
        else:
            true = form.truth(lines) if form.truth else {}
        findings[form.name] = compare(form, records, true, back_set)
    if forms is not FORMS:
        return findings, []
    input_lines = set(map(norm, lines))
    return findings, [line for line in back if is_unknown_form(line, input_lines)]


# The command that printed a shape's output, by the longest name of the table its shape's name opens with.
COMMANDS = {
    "gradle": "./gradlew build", "bazel": "bazel build //...", "dotnet": "dotnet build", "java": "java -jar app.jar",
    "spring_boot": "java -jar app.jar", "node": "node server.js", "npm": "npm install", "python": "python main.py",
    "rust": "cargo build", "go": "go test ./...", "go_test_json": "go test -json ./...", "php": "php public/index.php",
    "ruby": "ruby bin/acme", "webpack": "npx webpack", "vite": "npx vite build", "vite_dev": "npx vite",
    "parcel": "npx parcel build src/index.html", "rsbuild": "npx rsbuild build", "ncc": "npx ncc build index.js -o dist",
    "yarn1_install": "yarn install", "xcode": "xcodebuild -scheme Acme build", "unreal": "./RunUAT.sh BuildCookRun",
    "unity": "unity -batchmode -quit", "kubectl": "./deploy.sh", "docker": "./build.sh", "syslog": "journalctl -u acme",
    "web_log": "tail -n 20 access.log", "traefik": "docker logs traefik", "envoy": "kubectl logs deploy/envoy",
    "otel": "cat logs.json", "lambda": "aws logs tail /aws/lambda/checkout", "aws_logs": "./tail.sh",
    "db_log": "tail postgresql.log", "sql": "psql -f migrate.sql", "json": "curl -s https://api.acme.dev/orders",
    "ndjson": "cat service.ndjson", "yaml": "kubectl get deploy web -o yaml", "xml": "curl -s https://acme.s3.amazonaws.com/",
    "junit": "cat build/test-results/junit.xml", "sarif": "cat results.sarif", "markdown": "cat REPORT.md",
    "git_diff": "git diff", "git_merge": "git merge feature", "cloud_log": "gcloud logging read", "shell_session": "./session.sh",
    "protobuf": "cat api.proto", "code": "cat app.py", "maven": "mvn -B verify", "pytest": "pytest", "apt": "apt-get install -y libpq5",
    "helm": "./deploy.sh", "pulumi": "pulumi up --yes", "pulumi3_preview": "pulumi preview",
    "pulumi3_preview_diff": "pulumi preview --diff", "cloudformation": "aws cloudformation describe-stack-events",
    "protoc": "protoc --go_out=. api/*.proto", "ansible": "ansible-playbook site.yml", "terraform": "terraform plan",
    "github_actions": "gh run view 9301 --log-failed", "builds_naming_errors": "make",
}


def command_of(name):
    return COMMANDS[max((prefix for prefix in COMMANDS if name.startswith(prefix)), key=len, default="shell_session")]


def real_commands():
    """Each real sample's command, as tests/fixtures/real/README.md names it."""
    rows = re.findall(r"^\| `([^`]+)` \| [^|]* \| `([^`]+)` \|$", (REAL / "README.md").read_text(encoding="utf-8"), re.M)
    return dict(rows)


def texts(seeds, places=PLACES):
    """(shape, place, text) for every shape of bench/ (a text for each seed and place) and every real
    sample, in each place."""
    commands = real_commands()
    samples = sorted(p for p in REAL.rglob("*") if p.is_file() and p.name != "README.md")
    for place in places:
        for table in (tool_failures.SHAPES, infra_shapes.SHAPES) + (tool_failures.CI_STEP_SHAPES,) * (place in RUNNER_PLACES):
            for name, shape in table.items():
                for seed in seeds:
                    yield name, place, placed_in(shape(random.Random(f"{name} {seed} {place}")), place, command_of(name))
        for path in samples:
            sample = str(path.relative_to(REAL))
            lines = path.read_text(encoding="utf-8", errors="replace").removesuffix("\n").split("\n")
            yield f"real {sample}", place, placed_in(lines, place, commands.get(sample, command_of(path.parent.name)))


def tally(texts, forms=FORMS):
    """Per form of `forms`: the shapes and texts that hold it, the texts and shapes where a number is not the
    count with their mismatches (shape, place, item, field, stated, true), and the numbers no reader
    tells; and per line of an unknown form (its digits as N), the shapes that wrote it."""
    rows = defaultdict(lambda: {"shapes": set(), "texts": 0, "mismatched": 0, "mismatched shapes": set(),
                                "mismatches": [], "unread": []})
    unknown = defaultdict(set)
    for name, place, text in texts:
        back = restored(text)
        if forms is CI_FORMS and "CI|" not in back:
            continue  # no runner's summary, nor its notes: the CI forms state nothing
        findings, new = check(text, back, stamped=place == "in a GitHub Actions step", forms=forms)
        for line in new:
            unknown[re.sub(r"\d+", "N", line)[:120]].add(name)
        for form, finding in findings.items():
            row = rows[form]
            row["shapes"].add(name)
            row["texts"] += 1
            row["unread"] += [(name, place, *item) for item in finding.unread]
            if finding.mismatches:
                row["mismatched"] += 1
                row["mismatched shapes"].add(name)
                row["mismatches"] += [(name, place, *mismatch) for mismatch in finding.mismatches]
    return ({form: {column: sorted(value) if isinstance(value, set) else value for column, value in row.items()}
             for form, row in rows.items()}, {line: sorted(names) for line, names in unknown.items()})


COLUMNS = (("shapes", lambda row: len(row["shapes"])), ("texts", lambda row: row["texts"]),
           ("mismatched", lambda row: row["mismatched"]), ("shapes", lambda row: len(row["mismatched shapes"])),
           ("unread", lambda row: len(row["unread"])))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seeds", type=int, default=3, help="texts per shape of bench/ and place (default 3)")
    parser.add_argument("--show", type=int, default=0, help="print K mismatches per form")
    parser.add_argument("--before", type=Path, help="another build's module directory, measured first")
    parser.add_argument("--runners", action="store_true", help="the texts inside each runner's passing and failing steps")
    parser.add_argument("--json", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    places = RUNNER_PLACES if args.runners else PLACES
    rows, unknown = tally(texts(range(args.seeds), places))
    if args.json:
        json.dump([rows, unknown], sys.stdout)
        return 0
    before = {}
    if args.before:
        environment = dict(os.environ, PYTHONPATH=str(args.before))
        before = json.loads(subprocess.run([sys.executable, __file__, "--seeds", str(args.seeds), "--json"]
                                           + ["--runners"] * args.runners, env=environment,
                                           capture_output=True, text=True, check=True).stdout)[0]
    empty = {"shapes": [], "texts": 0, "mismatched": 0, "mismatched shapes": [], "mismatches": [], "unread": []}
    width = 13 if args.before else 8
    print(f"{'form':44s}" + "".join(f"{title:>{width}s}" for title, _ in COLUMNS))
    for form in FORMS:
        row, old = rows.get(form.name, empty), before.get(form.name, empty)
        cells = [f"{value(old)} -> {value(row)}" if args.before else str(value(row)) for _, value in COLUMNS]
        print(f"{form.name:44s}" + "".join(f"{cell:>{width}s}" for cell in cells))
        for mismatch in row["mismatches"][: args.show] + row["unread"][: args.show]:
            print("    ", mismatch)
    for line, names in unknown.items():
        print(f"unknown form: {line}  ({', '.join(names[:3])})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
