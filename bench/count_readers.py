"""The count sweep's own readers of tools' output (bench/count_sweep.py): each reads one tool's lines as
the tool prints them, without the library, and tells what a summary of them must state.

A reader takes the lines of a text (as a terminal shows them, a CI runner's stamps off) and gives, per
item a summary speaks of (None where one summary speaks for the whole run; a package, a host, a step,
a build's verdict line, or a section's place in order otherwise), the numbers that item holds by
field. A number the tool writes itself as a total ("Tests run:" after "Results:", "N actionable
tasks", pytest's verdict, a report's own attributes, pulumi's "Resources:", a bundler's "Total:") is
a `Total`: the summary states it, or the tool's line stands beside the summary as written and the
summary states what the lines it reads count. A reader of a kind of line (`…_lines`) gives the lines
of that kind, which a note "(N <kind> lines suppressed)" counts where they do not come back.
"""
import functools
import json
import re
import string
from collections import Counter, defaultdict
from dataclasses import dataclass
from xml.etree import ElementTree

UNIT_BYTES = {"B": 1, "bytes": 1, "kB": 1000, "KB": 1024, "KiB": 1024, "MB": 1000 ** 2, "MiB": 1024 ** 2,
              "GB": 1000 ** 3, "GiB": 1024 ** 3}


@dataclass(frozen=True)
class Size:
    bytes: float

    @staticmethod
    def of(value, unit):
        return Size(float(value.replace(",", "")) * UNIT_BYTES[unit])


@dataclass(frozen=True)
class Seconds:
    value: float


@dataclass(frozen=True)
class Total:
    """A total the tool wrote on `line`; `counted` what the lines it sums count, where they show."""
    written: object
    line: str
    counted: object = None


def first_number(pattern, lines, default=None):
    """The number the pattern's group holds on the last line it matches."""
    found = [match[1] for line in lines for match in [re.search(pattern, line)] if match]
    return found[-1] if found else default


def document(lines, opening, closing):
    """The text of a document the lines hold, from the first line that opens with `opening` to the last
    that ends with `closing` (a CI runner's lines around it aside); None where there is none."""
    first = next((at for at, line in enumerate(lines) if line.lstrip().startswith(opening)), None)
    last = next((at for at in range(len(lines) - 1, -1, -1) if lines[at].rstrip().endswith(closing)), None)
    return None if first is None or last is None or last < first else "\n".join(lines[first:last + 1])


# Gradle: a task's header with its outcome after it; the build's own count of the tasks with actions.
GRADLE_TASK = re.compile(r"^> Task (:\S+)(?: (FAILED|UP-TO-DATE|FROM-CACHE|SKIPPED|NO-SOURCE))?\s*$")
GRADLE_ACTIONABLE = re.compile(r"^(\d+) actionable tasks?: (.*)$")
GRADLE_OUTCOMES = {None: "executed", "FAILED": "failed", "UP-TO-DATE": "up_to_date", "FROM-CACHE": "from_cache",
                   "SKIPPED": "skipped", "NO-SOURCE": "no_source"}
GRADLE_WRITTEN = {"executed": "executed", "up-to-date": "up_to_date", "from cache": "from_cache"}


def gradle_tasks(lines):
    """Every task of the run once, its outcome the last a line of it states; the build's own counts
    where it writes them ("9 actionable tasks: 7 executed, 2 up-to-date")."""
    outcome = {}
    for line in lines:
        task = GRADLE_TASK.match(line)
        if task and (task[2] or task[1] not in outcome):
            outcome[task[1]] = GRADLE_OUTCOMES[task[2]]
    if not outcome:
        return {}
    counts = Counter(outcome.values())
    fields = {"tasks": len(outcome), **{name: counts[name] for name in GRADLE_OUTCOMES.values()}}
    for line in lines:
        actionable = GRADLE_ACTIONABLE.match(line.strip())
        if not actionable:
            continue
        fields["tasks"] = Total(int(actionable[1]), line, fields["tasks"])
        for count, word in re.findall(r"(\d+) ([\w -]+?)(?:,|$)", actionable[2]):
            if word in GRADLE_WRITTEN:
                fields[GRADLE_WRITTEN[word]] = Total(int(count), line, fields[GRADLE_WRITTEN[word]])
    return {None: fields}


def gradle_task_lines(lines):
    return [line for line in lines if GRADLE_TASK.match(line)]


# Maven with surefire: a test class's counts ("…, Time elapsed: … in X"), a module's total after "Results:".
SUREFIRE_COUNTS = re.compile(r"Tests run: (\d+), Failures: (\d+), Errors: (\d+), Skipped: (\d+)")
SUREFIRE_FIELDS = ("run", "failures", "errors", "skipped")
MAVEN_LEVEL = re.compile(r"^\[(INFO|WARNING|ERROR)\] ?")


def surefire_sections(lines):
    """Each test section of a build in order: its total after "Results:", or its classes' sum where it
    shows no total."""
    sections, classes = [], Counter()
    for line in lines:
        counts = SUREFIRE_COUNTS.search(line)
        if not counts:
            continue
        read = dict(zip(SUREFIRE_FIELDS, map(int, counts.groups())))
        if "Time elapsed" in line:
            classes.update(read)
            continue
        sections.append(read)
        classes = Counter()
    if classes:
        sections.append({field: classes[field] for field in SUREFIRE_FIELDS})
    return sections


def surefire_totals(lines):
    return dict(enumerate(surefire_sections(lines)))


# javac's warnings as Maven writes them, one line each.
MAVEN_JAVAC_WARNING = re.compile(r"^\[WARNING\] \S+\.java:\[\d+,\d+\] ")


def maven_build(lines):
    """A build's source files compiled over its modules, javac's warnings, its tests, failed tests (those
    in error too) and skipped tests over its test sections, its time as Maven writes it."""
    if not any(re.search(r"\bBUILD (SUCCESS|FAILURE)\b", line) for line in lines):
        return {}
    sections = surefire_sections(lines)
    fields = {"source_files": sum(int(found) for line in lines
                                  for found in re.findall(r"Compiling (\d+) source files?", line)),
              "warnings": sum(bool(MAVEN_JAVAC_WARNING.match(line)) for line in lines),
              "tests": sum(section["run"] for section in sections),
              "failed": sum(section["failures"] + section["errors"] for section in sections),
              "skipped": sum(section["skipped"] for section in sections)}
    seconds = first_number(r"Total time: +([\d.]+) s\b", lines)
    if seconds:
        fields["seconds"] = Seconds(float(seconds))
    return {None: fields}


def surefire_section_lines(lines):
    """What surefire prints from its banner to its total: its rules and blank lines, a class starting,
    a passing class's counts, the results' heading and total (a failing class's report aside)."""
    kind, inside = [], False
    for line in lines:
        body = MAVEN_LEVEL.sub("", line).strip()
        inside = inside or body == "T E S T S"
        if inside and MAVEN_LEVEL.match(line) and not (line.startswith("[ERROR]") and body) and (
                body.strip("-") == "" or body == "T E S T S" or body.startswith(("Running ", "Tests run:", "Results"))):
            kind.append(line)
        if inside and SUREFIRE_COUNTS.search(line) and "Time elapsed" not in line:
            inside = False
    return kind


# Maven's javac diagnostics: its closing report writes each again.
MAVEN_JAVAC_ERROR = re.compile(r"^\[ERROR\] \S+\.java:\[\d+,\d+\] ")


def maven_repeated_errors(lines):
    seen, repeats = set(), []
    for line in lines:
        if MAVEN_JAVAC_ERROR.match(line):
            body = " ".join(line.split())
            if body in seen:
                repeats.append(line)
            seen.add(body)
    return repeats


# JUnit XML: the counts the report writes on its root or its outermost suites; every suite element.
def junit_report(lines):
    text = document(lines, "<", ">")
    try:
        root = ElementTree.fromstring(text.strip()) if text else None
    except ElementTree.ParseError:
        return {}
    if root is None or root.tag not in ("testsuites", "testsuite"):
        return {}
    cases = list(root.iter("testcase"))
    elements = {"tests": len(cases), **{field: sum(len(case.findall(tag)) for case in cases) for field, tag in
                                        (("failures", "failure"), ("errors", "error"), ("skipped", "skipped"))}}
    outermost = [root] if root.tag == "testsuite" or "tests" in root.attrib else _outermost_counted(root)
    fields = {"suites": len(list(root.iter("testsuite"))) or 1}
    for field in ("tests", "failures", "errors", "skipped"):
        written = [int(suite.get(field)) for suite in outermost if suite.get(field) is not None]
        fields[field] = sum(written) if written else elements[field]
    times = [float(suite.get("time")) for suite in ([root] if root.get("time") else outermost) if suite.get("time")]
    if times:
        fields["time"] = Seconds(sum(times))
    return {None: fields}


def _outermost_counted(element):
    """The outermost suites under `element` that write their counts."""
    found = []
    for child in element:
        found += [child] if child.tag == "testsuite" and "tests" in child.attrib else _outermost_counted(child)
    return found


# pytest: its verdict ("2 failed, 30 passed, 1 xfailed in 7.22s"); without one, each test's result.
PYTEST_VERDICT = re.compile(r"^[=!]*\s*((?:\d+ \w+(?:, )?)+) in [\d.]+s\b")
PYTEST_WORDS = {"passed": "passed", "failed": "failed", "skipped": "skipped", "error": "errors", "errors": "errors",
                "xfailed": "xfail", "xpassed": "xpass"}
PYTEST_RESULT = re.compile(r"\b(PASSED|FAILED|SKIPPED|ERROR|XFAIL|XPASS)\b")
PYTEST_RESULTS = {"PASSED": "passed", "FAILED": "failed", "SKIPPED": "skipped", "ERROR": "errors", "XFAIL": "xfail",
                  "XPASS": "xpass"}


def pytest_run(lines):
    fields = Counter(dict.fromkeys(PYTEST_RESULTS.values(), 0))
    verdict = next((found for line in lines for found in [PYTEST_VERDICT.match(line.strip())] if found), None)
    if verdict:
        fields.update(Counter({PYTEST_WORDS[word]: int(count) for count, word in re.findall(r"(\d+) (\w+)", verdict[1])
                               if word in PYTEST_WORDS}))
    else:
        results = [found[1] for line in lines if "::" in line for found in [PYTEST_RESULT.search(line)] if found]
        if not results:
            return {}
        fields.update(PYTEST_RESULTS[result] for result in results)
    return {None: dict(fields)}


# go test -json: an event a line; a test's or a package's result is its last pass, fail or skip.
def go_events(lines):
    events = []
    for line in lines:
        try:
            event = json.loads(line)
        except ValueError:
            continue
        if isinstance(event, dict) and "Action" in event and "Package" in event:
            events.append(event)
    return events


def go_test_packages(lines):
    """Per package its tests (subtests too) by result, a test left unfinished in a failed package
    failed; over the run, the packages and those whose result is a failure."""
    results, packages, started = defaultdict(dict), {}, defaultdict(set)
    for event in go_events(lines):
        package, test, action = event["Package"], event.get("Test"), event["Action"]
        if test is None:
            packages[package] = action if action in ("pass", "fail", "skip") else packages.get(package)
        elif action in ("pass", "fail", "skip"):
            results[package][test] = action
        else:
            started[package].add(test)
    found = {}
    for package, result in packages.items():
        tests = dict(results[package])
        if result == "fail":
            tests.update({test: "fail" for test in started[package] - set(tests)})
        counts = Counter(tests.values())
        found[package] = {"tests": len(tests), "passed": counts["pass"], "failed": counts["fail"], "skipped": counts["skip"]}
    if not found:
        return {}
    run = {field: sum(package[field] for package in found.values()) for field in ("tests", "passed", "failed", "skipped")}
    run.update(packages=len(found), packages_failed=sum(result == "fail" for result in packages.values()))
    return {None: run, **found}


def go_event_lines(lines):
    """The lines a report of the events stands for: the events, and the `go test` command that wrote
    them where it stands bare, which the report's first line names; a shell's command line (`$ go
    test …`) is the shell's own and stands as written."""
    events = len(go_events(lines))
    commands = sum(bool(re.match(r"^go test\b", line.strip())) for line in lines)
    return {None: {"lines": events + commands}} if events else {}


# pulumi: its own "Resources:" totals, a line per kind of operation.
PULUMI_SUMMARY = re.compile(r"^\s+(\+-|\+|~|-)\s*(\d+) (?:to )?(?:create|update|delete|replace)d?\b")
PULUMI_OPERATIONS = {"+": "create", "~": "update", "-": "delete", "+-": "replace"}


def pulumi_operations(lines):
    fields, summary = dict.fromkeys(PULUMI_OPERATIONS.values(), 0), False
    for line in lines:
        summary = summary or line.strip() == "Resources:"
        counted = PULUMI_SUMMARY.match(line) if summary else None
        if counted:
            fields[PULUMI_OPERATIONS[counted[1]]] = int(counted[2])
    return {None: fields} if summary else {}


# CloudFormation: an event's row, its state after the resource's type.
CFN_EVENT = re.compile(r"^\S+\s+\S+\s+AWS::\S+\s+([A-Z]+_[A-Z_]+)\b")


def cloudformation_events(lines):
    counts = Counter(event[1] for line in lines for event in [CFN_EVENT.match(line.strip())] if event)
    return {None: dict(counts)} if counts else {}


# ansible: the recap's line per host.
ANSIBLE_RECAP = re.compile(r"^(\S+)\s*:\s*((?:\w+=\d+\s*)+)$")


def ansible_recap(lines):
    found, recap = {}, False
    for line in lines:
        recap = recap or line.startswith("PLAY RECAP")
        host = ANSIBLE_RECAP.match(line.strip()) if recap else None
        if host:
            found[host[1]] = {field: int(value) for field, value in re.findall(r"(\w+)=(\d+)", host[2])}
    return found


# ansible: the lines a playbook run's summary folds: included files, ignored failures and plays that matched no
# host; a passing result's values on its line that state no message or error (a loop item's, whatever they
# state); a result written over lines, its header ending with "=>" (the YAML result format) or an opening
# bracket, with the lines indented under it (and the bracket that closes it).
ANSIBLE_RESULT = re.compile(r"^(ok|changed|failed|unreachable|skipping): \[[^\]]+\]\s*(?:=>\s*)?(\(item=[^)]+\)\s*(?:=>\s*)?)?(.*)$")
ANSIBLE_FRAMING = ("included: ", "...ignoring", "skipping: no hosts matched")


def ansible_folded_lines(lines):
    kind, header_indent = [], None
    for line in lines:
        text, indent = line.strip(), len(line) - len(line.lstrip())
        if header_indent is not None:
            closes = indent == header_indent and text[:1] in ("}", "]")
            if not text or indent > header_indent or closes:
                kind += [line] if text else []
                header_indent = None if closes else header_indent
                continue
            header_indent = None
        result = ANSIBLE_RESULT.match(text)
        if text.startswith(ANSIBLE_FRAMING):
            kind.append(line)
        elif result and text.endswith(("=>", "{", "[")):
            kind.append(line)
            header_indent = indent
        elif result and result[1] not in ("failed", "unreachable") and re.search(r"\w", result[3]) and (
                result[2] or not re.search(r'"msg": "[^"]|stderr|error|fail', result[3], re.I)):
            kind.append(line)
    return kind


# SARIF: a result's level is its own, else its rule's default configuration's, else "warning"; its rule
# is in the tool component the result names (an extension: a query pack), else in the driver.
def sarif_log(lines):
    text = document(lines, "{", "}")
    try:
        log = json.loads(text) if text else None
    except ValueError:
        return {}
    if not isinstance(log, dict) or "runs" not in log:
        return {}
    levels, rules = Counter(), Counter()
    for run in log["runs"]:
        tool = run.get("tool", {})
        for result in run.get("results", []):
            rule = result.get("rule", {})
            component = rule.get("toolComponent")
            table = tool["extensions"][component["index"]] if component else tool.get("driver", {})
            index = rule.get("index", result.get("ruleIndex"))
            declared = table.get("rules", [])
            default = declared[index].get("defaultConfiguration", {}).get("level") if index is not None else None
            levels[result.get("level") or default or "warning"] += 1
            rules[result.get("ruleId") or rule.get("id")] += 1
    return {None: {"runs": len(log["runs"]), "results": sum(levels.values()),
                   **{level: levels[level] for level in ("error", "warning", "note", "none")}},
            "rules": dict(rules)}


# Bundlers' asset tables: a row names a file and its sizes; the tool's own total where it writes one.
SIZE = re.compile(r"(?<![\w.])(\d[\d,]*(?:\.\d+)?) ?(B|bytes|kB|KB|KiB|MB|MiB|GB|GiB)\b")
FILE_WORD = re.compile(r"(?:^|\s)(?:\S*/\S+|\S+\.[a-z]\w*)(?=\s|$)")
ASSET_HEADER = re.compile(r"^\s*File \(\w+\)\s+Size\b")


def is_asset_row(line):
    """A file and its sizes; a row the tool marks large (Parcel's warning sign) is no row of the fold."""
    return bool(SIZE.search(line)) and bool(FILE_WORD.search(SIZE.sub(" ", line))) and "\u26a0" not in line \
        and "[" not in line


def asset_tables(lines):
    """Per table of three rows or more, in order: its rows and each column's sum; the total the tool
    writes after it (rsbuild's "Total:", ncc's last line)."""
    tables, rows = [], []
    for line in lines + [""]:
        if is_asset_row(line):
            rows.append([Size.of(value, unit) for value, unit in SIZE.findall(line)])
            continue
        if len(rows) >= 3:
            columns = [Size(sum(row[at].bytes for row in rows if at < len(row))) for at in range(max(map(len, rows)))]
            tables.append({"items": len(rows), "total": columns[0],
                           **{f"column_{at + 1}": size for at, size in enumerate(columns[1:], 1)}})
        rows = []
        written = SIZE.findall(line)
        if tables and written and ("Total:" in line or "- ncc" in line):
            table = tables[-1]
            for field, size in zip(("total", "column_2"), written):
                if field in table:
                    table[field] = Total(Size.of(*size), line, table[field])
    return dict(enumerate(tables))


def asset_table_lines(lines):
    return [line for line in lines if is_asset_row(line) or ASSET_HEADER.match(line)]


# Vite's HMR updates: the modules a line names, a repeat's mark "(x2)" after them.
HMR = re.compile(r"\bhmr update (.*?)(?: \(x(\d+)\))?\s*$")


def hmr_updates(lines):
    """Per run of update lines in order: the modules they name, once each, and the lines a repeat marks."""
    runs, modules, repeated = [], set(), 0
    for line in lines + [""]:
        update = HMR.search(line)
        if update:
            modules.update(name.strip() for name in update[1].split(","))
            repeated += update[2] is not None
        elif modules:
            runs.append({"modules": len(modules), "repeated": repeated})
            modules, repeated = set(), 0
    return dict(enumerate(runs))


def hmr_lines(lines):
    return [line for line in lines if HMR.search(line)]


# webpack 5: the stats before each verdict line; a module a line's path names, with the modules
# concatenated into it ("+ 6 modules"), and the groups it counts ("runtime modules 670 bytes 3 modules").
WEBPACK_VERDICT = re.compile(r"^webpack \S+ compiled\b")
WEBPACK_GROUP = re.compile(r"^(\w+) modules\b.*?\b(\d+) modules?\s*$")
WEBPACK_MODULE = re.compile(r"^\s*\.{0,2}/\S+(?: \+ (\d+) modules?)? .*\d (?:bytes|KiB|MiB)\b")
WEBPACK_STATS = re.compile(r"^(asset |assets by |Entrypoint |(\w+ )?modules\b|\s+modules by |Hash: |Version: webpack|"
                           r"Time: |Built at: |\s+Asset\s+Size\b)")


def webpack_builds(lines):
    """Per build, by its verdict line: the modules its stats name, a module concatenated into another
    once where the stats list it among the orphans too."""
    found, modules, concatenated, orphans = {}, 0, 0, False
    for line in lines:
        if WEBPACK_VERDICT.match(line):
            if modules:
                found[line] = {"modules": modules - concatenated if orphans else modules}
            modules, concatenated, orphans = 0, 0, False
            continue
        group, module = WEBPACK_GROUP.match(line.strip()), WEBPACK_MODULE.match(line)
        if group:
            modules += int(group[2])
            orphans = orphans or group[1] == "orphan"
        elif module:
            modules += 1 + int(module[1] or 0)
            concatenated += int(module[1] or 0)
    return found


def webpack_stats_lines(lines):
    """The stats a build prints before its verdict: its assets, entry points, module groups and modules
    (a module flagged with its errors or warnings aside)."""
    return [line for line in lines if WEBPACK_STATS.match(line) or (
        WEBPACK_MODULE.match(line) and not re.search(r"\d (errors?|warnings?)\]", line))]


# yarn 1's install: its warnings and its numbered steps.
YARN_STEP = re.compile(r"^\[\d+/\d+\] ")


def yarn_install(lines):
    if not any(line.startswith("yarn install v") for line in lines):
        return {}
    return {None: {"warnings": sum(line.startswith("warning ") for line in lines),
                   "steps": sum(bool(YARN_STEP.match(line)) for line in lines)}}


def yarn_install_lines(lines):
    """What a yarn install's summary folds: its heading, steps, notes and deprecation warnings."""
    return [line for line in lines if line.startswith(("yarn install v", "info ")) or YARN_STEP.match(line)
            or (line.startswith("warning ") and "deprecated" in line)]


# Python: each exception where Python writes it. A traceback's lines stand at the column its heading's
# "Traceback" (or "Exception Group") stands at, behind an exception group's bars, or at the line's start
# after a logger's prefix; its frames and their source are indented there, and the first line that is not
# ends it: its exception, "Type: message" or an exception's name alone. An exception never raised has no
# traceback: a chain's cause before its marker, a group's sub-exception under its section's rule.
PYTHON_EXCEPTION = re.compile(r"^([A-Za-z_][\w.]*)(?:: |$)")
PYTHON_BARE_NAME = re.compile(r"(Error|Exception|Warning|Interrupt|Exit|Iteration)$")
PYTHON_HEADING = re.compile(r"^([\s|+]*)(?:Exception Group )?Traceback \(most recent call last\):|Traceback \(most recent call last\):")
PYTHON_CHAIN = re.compile(r"During handling of the above exception|was the direct cause of the following exception")
GROUP_RULE = re.compile(r"^\s*\+-")


def _python_exception(text):
    named = PYTHON_EXCEPTION.match(text)
    if named and (text != named[1] or PYTHON_BARE_NAME.search(named[1])):
        return named[1]
    return None


def python_exception_lines(lines):
    """(type, its line without the margin) of each exception, in order."""
    found, column, written = [], None, [at for at, line in enumerate(lines) if line.strip()]
    for place, at in enumerate(written):
        line = lines[at]
        heading = PYTHON_HEADING.search(line)
        if heading:
            column = len(heading[1]) if heading[1] is not None else 0
            continue
        if column is not None:
            text = line[column:] if line[:column].strip(" |+") == "" else line
            if text[:1].isspace():
                continue
            exception = _python_exception(text)
            if exception:
                found.append((exception, text.strip()))
            column = None
            continue
        text = re.sub(r"^(\s*\| )+", "", line)
        before = lines[written[place - 1]] if place else ""
        after = lines[written[place + 1]] if place + 1 < len(written) else ""
        exception = _python_exception(text)
        if exception and (PYTHON_CHAIN.search(after) or GROUP_RULE.match(before)):
            found.append((exception, text.strip()))
    return found


def python_exceptions(lines):
    """Python's exceptions by type, as Python writes it (dotted where it is)."""
    return Counter(exception for exception, _ in python_exception_lines(lines))


def python_repeats(lines):
    """Per exception whose line was written before, in order: its place among the exceptions of its type."""
    seen, of_type, repeats = set(), Counter(), {}
    for exception, text in python_exception_lines(lines):
        of_type[exception] += 1
        if text in seen:
            repeats[len(repeats)] = {"nth": of_type[exception]}
        seen.add(text)
    return repeats


def python_deep_tracebacks(lines):
    """Per traceback, by its exception's line: the frames it holds."""
    found, frames = {}, 0
    for line in lines:
        if PYTHON_HEADING.search(line):
            frames = 0
        elif re.match(r'^\s*(\| )*  File "', line):
            frames += 1
        elif frames and _python_exception(line.strip(" |")):
            found[" ".join(line.split())] = {"frames": frames, "shown and omitted": frames}
            frames = 0
    return found


# Java and Kotlin traces: each exception of a trace is the class its opening line names (after
# "Exception in thread" and the thread's name, or at the line's start with a frame after it), or a
# cause's or suppressed exception's, at any depth.
JAVA_CLASS = r"((?:[A-Za-z_$][\w$]*\.)+[A-Z][\w$]*)(?::|\s*$)"
JAVA_UNCAUGHT = re.compile(r'Exception in thread (?:"[^"]*" )?' + JAVA_CLASS)
JAVA_CHAINED = re.compile(r"^\s*(?:Caused by|Suppressed): " + JAVA_CLASS)
JAVA_PRINTED = re.compile(r"^" + JAVA_CLASS)
JAVA_FRAME = re.compile(r"^\s*at \S")
JAVA_SUPPRESSED = re.compile(r"^(\s*)Suppressed: ")


def java_exceptions(lines):
    types = Counter()
    for at, line in enumerate(lines):
        frame_next = at + 1 < len(lines) and JAVA_FRAME.match(lines[at + 1])
        exception = JAVA_UNCAUGHT.search(line) or JAVA_CHAINED.match(line) or (frame_next and JAVA_PRINTED.match(line))
        if exception:
            types[exception[1].rsplit(".", 1)[-1]] += 1
    return types


def trace_exceptions(lines):
    """The exceptions of Python's and Java's traces, by class."""
    types = python_exceptions(lines) + java_exceptions(lines)
    return {None: {"exceptions": sum(types.values()), **types}} if types else {}


def java_suppressed(lines):
    suppressed = sum(bool(JAVA_SUPPRESSED.match(line)) for line in lines)
    return {None: {"exceptions": suppressed}} if suppressed else {}


def java_suppressed_section_lines(lines):
    """A suppressed exception's lines: its own, those printed deeper under it, and its causes, printed at
    its depth; the enclosing exception's next line, less deep, ends them."""
    found, depth = [], None
    for line in lines:
        indent = len(line) - len(line.lstrip())
        inside = depth is not None and line.strip() and (
            indent > depth or (indent == depth and line.lstrip().startswith("Caused by: ")))
        opens = JAVA_SUPPRESSED.match(line)
        if opens and not inside:
            depth = indent
        elif not inside and not opens:
            depth = None
        if inside or opens:
            found.append(line)
    return found


# gcc and clang, the linker, the driver and make: a diagnostic's level after its location, the linker's
# undefined references, a driver's or make's error.
COMPILER_DIAGNOSTIC = re.compile(r"^\S+?:\d+(?::\d+)?: (fatal error|error|warning|note): ")
TOOL_ERROR = re.compile(r"^((collect2|ld|clang|gcc|cc|c\+\+): (fatal )?error: |make(\[\d+\])?: \*\*\* .*Error \d+)")


def compiler_diagnostics(lines):
    levels = Counter()
    for line in lines:
        diagnostic = COMPILER_DIAGNOSTIC.match(line)
        if diagnostic:
            levels["errors" if "error" in diagnostic[1] else diagnostic[1] + "s"] += 1
        elif "undefined reference to" in line or TOOL_ERROR.match(line):
            levels["errors"] += 1
    return {None: dict(levels)} if levels else {}


def code_frame_lines(lines):
    """gcc's and clang's code lines under a diagnostic ("    6 |     code") and their markers ("      |  ^~~")."""
    return [line for line in lines if re.match(r"^\s*\d*\s+\|", line)]


def cargo_compiling(lines):
    compiling = sum(bool(re.match(r"^\s+Compiling \S+ v", line)) for line in lines)
    return {None: {"crates": compiling}} if compiling else {}


# Access logs in the common (combined) format: client, request, status, size, agent.
ACCESS = re.compile(r'^(\S+) \S+ \S+ \[[^\]]+\] "(\S+) (\S+)[^"]*" (\d{3}) (\d+|-)(?: "[^"]*" "([^"]*)")?')


def access_records(lines):
    """(client, method, path, status, size, agent) of each record."""
    return [access.groups("-") for line in lines for access in [ACCESS.match(line)] if access]


def access_log(lines):
    records = access_records(lines)
    if not records:
        return {}
    classes = Counter(f"{status[0]}xx" if status[0] in "2345" else "other" for _, _, _, status, _, _ in records)
    return {None: {"records": len(records), **{name: classes[name] for name in ("2xx", "3xx", "4xx", "5xx", "other")},
                   "ips": len({record[0] for record in records}), "urls": len({record[1:3] for record in records}),
                   "ua": len({record[5] for record in records}),
                   "bytes": sum(int(record[4]) for record in records if record[4] != "-")},
            "urls": dict(Counter(f"{method} {path}" for _, method, path, *_ in records)),
            "ips": dict(Counter(record[0] for record in records)),
            "agents": dict(Counter(record[5] for record in records)),
            **{f"anomaly {key}": {"hits": hits} for key, hits in
               Counter(f"{status} {method} {path}" for _, method, path, status, *_ in records).items()}}


def access_error_records_past_the_largest(lines, shown=8):
    """The error records (a status of 400 or more) of the groups (status, method, path) past the
    `shown` largest: which of two groups as large goes first changes no count."""
    groups = defaultdict(list)
    for line in lines:
        access = ACCESS.match(line)
        if access and int(access[4]) >= 400:
            groups[(access[4], access[2], access[3])].append(line)
    return [line for group in sorted(groups.values(), key=len, reverse=True)[shown:] for line in group]


# helm: a release's notes and its resource tables, each a section under its heading that ends at the
# next section, release or command line.
HELM_SECTION_END = re.compile(r"^(NAME: |Release |HOOKS:|MANIFEST:|RESOURCES:|NOTES:|\$ |\+ |\S+@\S+[$#] )")


def _helm_section(lines, heading):
    kind, inside = [], False
    for line in lines:
        inside = line.strip() == heading or (inside and not HELM_SECTION_END.match(line))
        if inside and line.strip():
            kind.append(line)
    return kind


def helm_notes_lines(lines):
    return _helm_section(lines, "NOTES:")


def helm_resource_table_lines(lines):
    return _helm_section(lines, "RESOURCES:")


# Terraform's progress: a resource's address, then what it is doing or has done.
TERRAFORM_PROGRESS = re.compile(r"^\S+: (Refreshing state\.\.\.|Reading\.\.\.|Read complete after|Creating\.\.\.|"
                                r"Destroying\.\.\.|Modifying\.\.\.|Still \w+\.\.\.|Creation complete after|"
                                r"Destruction complete after|Modifications complete after|Provisioning with)")


def terraform_progress_lines(lines):
    return [line for line in lines if TERRAFORM_PROGRESS.match(line.strip())]


# Terraform's count of a plan's actions, the total it writes itself.
TERRAFORM_PLAN = re.compile(r"^Plan: (\d+) to add, (\d+) to change, (\d+) to destroy\b")


def terraform_plans(lines):
    """Per plan, in order: the counts terraform writes on its "Plan:" line."""
    plans = [plan for line in lines for plan in [TERRAFORM_PLAN.match(line.strip())] if plan]
    return {at: {"add": int(plan[1]), "change": int(plan[2]), "destroy": int(plan[3])} for at, plan in enumerate(plans)}


# Each CI runner's framing as the runner writes it: the provider, and the line that opens a step of
# its run, with the step's name. A runner's run opens at its first such line (or at its own header) and
# only its own openings open its steps; GitHub's folds open steps of an Azure run too, Azure writing them
# as well.
CI_FRAMINGS = (
    ("github_actions", re.compile(r"^(?:##\[group\]|::group::)(?P<name>.*)$")),
    ("azure_pipelines", re.compile(r"^##\[section\]Starting: (?P<name>.*)$")),
    ("jenkins", re.compile(r"^\[Pipeline\] \{ \((?P<name>.*)\)$")),
    ("travis_ci", re.compile(r"^travis_fold:start:(?P<name>.*)$")),
    ("teamcity", re.compile(r"^##teamcity\[blockOpened name='(?P<name>[^']*)'")),
)
CI_HEADERS = {"[Pipeline] Start of Pipeline": "jenkins"}
# A step's close; the fold that closes a step's command (the step goes on); the lines closing the run.
CI_STEP_CLOSE = re.compile(r"^(?:##\[section\]Finishing:|\[Pipeline\] \}$|travis_fold:end:|##teamcity\[blockClosed)")
CI_FOLD_CLOSE = re.compile(r"^(?:##\[endgroup\]|::endgroup::$)")
CI_RUN_CLOSE = re.compile(r"^(?:Finished: |Done\. Your build exited with|##teamcity\[buildStatus |Post job cleanup\.|"
                          r"Cleaning up orphan processes)")


def ci_step_opening(line, provider=None):
    """(provider, step name) of the step a line opens, in `provider`'s framing (or any), or None."""
    for own, opening in CI_FRAMINGS:
        found = opening.match(line)
        if found and (provider in (None, own) or (provider == "azure_pipelines" and own == "github_actions")):
            return own, " ".join(found["name"].split())
    return None


def ci_run(lines):
    """The runner's run in the lines: its provider, and each step's lines in order of the step's first
    opening ("job" for those outside every step), the runner's framing aside; None where no runner's
    framing opens a run."""
    provider, steps, step = None, {}, None
    for line in map(str.strip, lines):
        if provider is None:
            opened = CI_HEADERS.get(line) or ci_step_opening(line)
            if opened is None:
                continue
            provider = opened if isinstance(opened, str) else opened[0]
        opening = ci_step_opening(line, provider)
        if opening:
            step = opening[1]
            steps.setdefault(step, [])
        elif CI_STEP_CLOSE.match(line):
            step = None
        elif line and not CI_FOLD_CLOSE.match(line):
            steps.setdefault(step or "job", []).append(line)
            if CI_RUN_CLOSE.match(line):
                break
    return (provider, steps) if provider else None


def ci_step_output_lines(lines, step=None):
    """The lines of a runner's steps (of `step` alone where it is named)."""
    run = ci_run(lines)
    return [line for name, output in (run[1].items() if run else ()) if step in (None, name) for line in output]


# A line that says error, or warning, in a word of its own: the word opens a word or a part of a name
# written in CamelCase ("RuntimeError", "DeprecationWarning:"), never inside another word ("liberror-perl",
# "xfailed"); a tally of none ("0 errors", "Failures: 0") says none. An error's word inside the name of a
# file, a flag, an identifier or a package (in_a_name) is no word of a message.
WORD_OPENS = r"(?:(?<![A-Za-z])|(?<=[a-z])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z]))"
SAYS_ERROR = re.compile(
    WORD_OPENS + r"(?i:error|err!|fail|fatal|panic|exception|traceback|denied|refused|aborted|forbidden|unauthorized|"
    r"cannot|can't|couldn't|could not|unable to|not found|no such file|not defined|segmentation fault|core dumped|"
    r"timed out|non-zero|conflict|rejected|rollback)"
    r"|(?<![\w])(?i:invalid|undefined|killed)(?![\w])|^E(?:: |  )|(?<![A-Za-z])(?i:exit(?:ed)?(?:[ :'\"=]*(?:code|status|with))+)"
    r"[ :'\"=]*-?0*[1-9]\d*")
NO_FAILURES = re.compile(r"(?i)(?<![\d])0 (?:errors|failures|failed)\b|\b(?:errors|failures?|failed): 0(?![\d])")
SAYS_WARNING = re.compile(WORD_OPENS + r"(?i:warning:|warn )|::warning|##\[warning\]|status='warning'")


LETTERS = re.compile(r"[A-Za-z]*")
NAME_GOES_ON = re.compile(r"[\d_/\\]|[.-][A-Za-z\d]")


def in_a_name(line, word):
    """Whether a word SAYS_ERROR found stands inside a name: the letters around it joined, before, by a
    digit, "_", "-" or a path's separator ("src/error.c", "-Wno-error"), after, by the same or by a dot or a
    hyphen before a letter or digit ("error.log", "error-chain"), or going on into a CamelCase part
    ("ErrorHandler"). A qualified name's dot before it ("java.lang.Error") names the error itself."""
    begin = word.start()
    while begin and line[begin - 1] in string.ascii_letters:
        begin -= 1
    letters = LETTERS.match(line, word.end())
    return bool(re.match(r"[\d_/\\-]", line[begin - 1:begin]) or re.search(r"[a-z][A-Z]", line[word.end() - 1:letters.end()])
                or NAME_GOES_ON.match(line, letters.end()))


@functools.cache  # a sweep reads each line of a tool's output once in every place it stands
def says_error(line):
    line = NO_FAILURES.sub(" ", line)
    return any(not in_a_name(line, word) for word in SAYS_ERROR.finditer(line))


def ci_steps(lines):
    """The runner's provider and steps, its errors and warnings; per step its lines, and those that say
    error or warning."""
    run = ci_run(lines)
    if not run:
        return {}
    provider, steps = run
    found = {None: {"provider": provider, "steps": len(steps), "errors": 0, "warn": 0}}
    for step, output in steps.items():
        found[step] = {"l": len(output), "e": sum(map(says_error, output)),
                       "w": sum(bool(SAYS_WARNING.search(line)) for line in output)}
        found[None]["errors"] += found[step]["e"]
        found[None]["warn"] += found[step]["w"]
    return found
