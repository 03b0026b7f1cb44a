"""Real tool output (tests/fixtures/real, made by scripts/make_real_samples.sh) through the module.

Every sample must come back whole from compress and decompress, and every line that
reports an error or a failure must stay readable in what a model reads: the compact
text, with its placeholders expanded through the dictionary. A line stays readable when
one line of that text holds every word of its message; the words of its paths may stand
anywhere in the text or the dictionary's values, since paths can move into a legend.
"""
import json
import re
from pathlib import Path

import pytest

import zantibrel

REAL = Path(__file__).resolve().parents[1] / "fixtures" / "real"
NOT_TAKEN = "its plugin does not take this form of its output"
GENERAL_ONLY = "no tool plugin: the general ones"

# Per sample: the plugin that must handle it and a text its output must hold.
# Where the tool's plugin does not take this form of its output (NOT_TAKEN), the
# row checks only that the errors stay readable.
EXPECTED = {
    "ansible/playbook_failure.txt": ("ansible", "RECAP: localhost ok=3 changed=3"),
    "ansible/loop_failures_default.txt": ("ansible", "RECAP: localhost ok=2 changed=2 unreachable=0 failed=1"),
    "ansible/loop_failures_yaml_callback.txt": ("ansible", "RECAP: localhost ok=2 changed=2 unreachable=0 failed=1"),
    "ansible/loop_failures_result_format_yaml.txt": ("ansible",
                                                     "RECAP: localhost ok=2 changed=2 unreachable=0 failed=1"),
    # Coloured output, read as a terminal shows it: a line of a reset code alone is a
    # blank line, so the plan and the apply come back paragraph by paragraph, as
    # their plain twin does.
    "terraform/apply_failure.txt": ("terraform", NOT_TAKEN),
    "terraform/apply_replace.txt": ("terraform", NOT_TAKEN),
    "terraform/destroy.txt": ("terraform", NOT_TAKEN),
    "c_make/build_errors.txt": ("gcc_log", "$GCC"),
    "c_make/build_errors_color.txt": ("gcc_log", "[SUMMARY]"),
    "cmake_ninja/build_errors.txt": ("gcc_log", "$NINJA"),
    "cmake_ninja/configure.txt": ("gcc_log", "$CMAKE"),
    "ctest/test_failures.txt": ("gcc_log", "$CTEST"),
    # A combined diff ("diff --cc", "@@@") is not the two-sided diff git_diff claims.
    "git/conflict_diff.txt": (GENERAL_ONLY, None),
    # The git samples below hold no echoed command line; the vcs plugin takes each
    # paragraph that one of git's own records opens ("On branch", a status section,
    # "commit" over "Author:", "Auto-merging"). Copied blocks carry no marker; the
    # dispatch of every paragraph is checked in tests/cpp/vcs_real_output_test.cpp.
    "git/conflict_status.txt": ("vcs", None),
    # git_diff gives these back as they were: their one hunk keeps every
    # unchanged line, which the fold would make a byte longer, and colour
    # hides the hunk header. Nothing in the output can show who handled them.
    "git/diff.txt": ("git_diff", None),
    "git/diff_color.txt": ("git_diff", None),
    # Its patches go to git_diff, and the stat lines under each message to the general plugins.
    "git/log_patches.txt": ("vcs", None),
    "git/merge_conflict.txt": ("vcs", None),
    "git/status.txt": ("vcs", None),
    "go/test_json.txt": ("ndjson", "SUMMARY: 1 packages (1 failed), 3 tests, 1 passed, 2 failed"),
    # One passing test is all its go test block could leave out, and the count
    # standing for it would be longer: the block comes back as written.
    "go/test_verbose.txt": ("rust_go", None),
    # A short chain of three exceptions: the summary that counts each of them
    # makes the compact form no shorter, so it comes back as it was.
    "java/chained_stack_trace.txt": ("java_stack", None),
    # javac writes its diagnostics in gcc's "file:line: error: message" form, and
    # gcc_log takes them by that keyword; two errors leave nothing to fold, so
    # they come back as they were.
    "java/javac_errors.txt": ("gcc_log", None),
    # Too short to shorten: java_stack gives it back as it was.
    "java/short_stack_trace.txt": ("java_stack", None),
    "maven/color_build.txt": ("maven", "[MAVEN] BUILD FAILURE"),
    "maven/offline_build.txt": ("maven", "[MAVEN] BUILD FAILURE"),
    "nginx/access.log": ("web_log", "$W|SUMMARY|records=15|"),
    "nginx/error.log": ("web_log", "$W|E|2026/12/12 21:40:13|error|"),
    # Node's TAP reporter writes each error and stack as YAML fields, frames
    # without "at": node_error reads error lines and "at" frames, which this
    # form does not hold, and no plugin reads TAP.
    "node/test_failures.txt": (GENERAL_ONLY, None),
    "node/test_failures_color.txt": ("node_error", "$ND|FL|"),
    "node/uncaught_error.txt": ("node_error", "$ND|"),
    "postgresql/server.log": ("db_log", "!PG|pid=30078|postgres@shop|ERROR|division by zero"),
    "pytest/junit.xml": ("artifact_summary", "JUNIT|SUMMARY|suites=1 tests=8 failures=2 errors=1 skipped=1"),
    # Its slices are the short summary and the tracebacks: no report is shorter.
    "pytest/quiet.txt": ("pytest", None),
    "pytest/verbose.txt": ("pytest", "PYTEST: passed="),
    "pytest/verbose_color.txt": ("pytest", "PYTEST: passed="),
    # Its last traceback repeats the first one's type with another message: it keeps
    # its frames, so where it was raised stays readable.
    "python/chained_traceback.txt": ("python_traceback", "$PY|FL|25|start|"),
    # Each diagnostic is a slice of its own whose frames stay whole, every label under
    # its line: the statistics over one would make it longer, so it comes back as written.
    "rust/borrow_errors.txt": ("rust_go", None),
    "rust/build_errors.txt": ("rust_go", None),
    # Its first block goes to rust_go without its colour codes; the later ones
    # keep them, as no plugin claims them more surely without.
    "rust/build_errors_color.txt": ("rust_go", None),
    # Its test block is shorter than the counts and failing names it would
    # become, so the fold of its build lines is what shows.
    "rust/test_failures.txt": ("rust_go", "[CARGO] Compiling 1 crates"),
    # Its trait help lists the types in notes under locations in the library: no
    # plugin claims that slice, nor shortens the frames of the others.
    "rust/type_errors.txt": ("rust_go", None),
    "valgrind/leak_check.txt": (GENERAL_ONLY, None),
    # git log and status in a repository of HTML and a markdown table, printed without the
    # command. A commit message alone between blank lines goes to no plugin and stays as it
    # was; the patches go to git_diff.
    "git/docs_log.txt": ("vcs", None),
    "git/docs_log_patches.txt": ("vcs", None),
    "git/docs_status.txt": ("vcs", None),
    # The other version-control tools, each printed without the command that ran it. The
    # plugin takes output that opens with "cvs ..." (its line pass marks it "$VCS cvs") or
    # with one of the tool's own records (a log record, an annotated line: copied as they
    # are); the first line of every other sample reads as a command of another program, so
    # the general plugins have them.
    "bzr/annotate.txt": ("vcs", NOT_TAKEN),
    "bzr/diff.txt": ("vcs", NOT_TAKEN),
    "bzr/log.txt": ("vcs", None),
    "bzr/merge_conflict.txt": ("vcs", NOT_TAKEN),
    "bzr/status.txt": ("vcs", NOT_TAKEN),
    "bzr/update.txt": ("vcs", NOT_TAKEN),
    "cvs/annotate.txt": ("vcs", NOT_TAKEN),
    "cvs/diff.txt": ("vcs", None),
    "cvs/log.txt": ("vcs", None),
    "cvs/status.txt": ("vcs", NOT_TAKEN),
    "cvs/update.txt": ("vcs", "$VCS cvs\ncvs update: Updating ."),
    "cvs/update_conflict.txt": ("vcs", "$VCS cvs\ncvs update: Updating ."),
    "darcs/annotate.txt": ("vcs", None),
    "darcs/diff.txt": ("vcs", NOT_TAKEN),
    "darcs/log.txt": ("vcs", None),
    "darcs/merge_conflict.txt": ("vcs", NOT_TAKEN),
    "darcs/status.txt": ("vcs", NOT_TAKEN),
    "darcs/update.txt": ("vcs", NOT_TAKEN),
    "fossil/annotate.txt": ("vcs", NOT_TAKEN),
    "fossil/diff.txt": ("vcs", NOT_TAKEN),
    "fossil/log.txt": ("vcs", None),
    "fossil/merge_conflict.txt": ("vcs", NOT_TAKEN),
    "fossil/status.txt": ("vcs", NOT_TAKEN),
    "fossil/update.txt": ("vcs", NOT_TAKEN),
    "hg/annotate.txt": ("vcs", NOT_TAKEN),
    "hg/diff.txt": ("vcs", NOT_TAKEN),
    "hg/log.txt": ("vcs", None),
    "hg/merge_conflict.txt": ("vcs", NOT_TAKEN),
    "hg/status.txt": ("vcs", NOT_TAKEN),
    "hg/update.txt": ("vcs", NOT_TAKEN),
    "svn/annotate.txt": ("vcs", NOT_TAKEN),
    "svn/diff.txt": ("vcs", NOT_TAKEN),
    "svn/log.txt": ("vcs", None),
    "svn/merge_conflict.txt": ("vcs", NOT_TAKEN),
    "svn/status.txt": ("vcs", NOT_TAKEN),
    "svn/update.txt": ("vcs", NOT_TAKEN),
    # Tools sampled since: compilers, sanitizers and debuggers, build systems, interpreters,
    # linters, package tools, data tools and a server. Where a sample's slices go to the
    # general plugins only, or its plugin gives it back as it was, the row checks only that
    # its errors stay readable.
    "autoconf/config.log": ("gcc_log", "$GCC conftest.c:48:10 fatal error zstd_missing.h"),
    "autoconf/configure.txt": ("gcc_log", None),
    "clang/build_errors.txt": ("gcc_log", None),
    "clang/build_errors_color.txt": ("gcc_log", None),
    "flake8/lint_errors.txt": (GENERAL_ONLY, None),
    # gcc's JSON diagnostics are a JSON document: the json plugin's own text.
    "gcc_json/diagnostics.json": ("json", "$JSON|"),
    # The same JSON between make's command and error lines: no gcc log, as the compiler
    # is no program named there ("cc", "gcc.gnu.org" in its option links).
    "gcc_json/make_diagnostics.txt": (GENERAL_ONLY, None),
    "gdb/backtrace.txt": (GENERAL_ONLY, None),
    "go/test_panic.txt": ("rust_go", None),
    "go/test_race.txt": (GENERAL_ONLY, None),
    # A package header over vet's records: no Markdown heading.
    "go/vet.txt": (GENERAL_ONLY, None),
    "http_server/access.log": ("web_log", None),
    "http_server/address_in_use.txt": ("python_traceback", "$PY|EX|OSError|[Errno 98] Address already in use"),
    # Its "parse error:" is no diagnostic's level.
    "jq/parse_error.txt": (GENERAL_ONLY, None),
    "jq/type_error.txt": (GENERAL_ONLY, None),
    # A record holding a traceback in a string value stays the log's.
    "json_logs/service.ndjson": ("ndjson", None),
    "make_parallel/build_errors.txt": ("gcc_log", "$GCC"),
    "meson/compile_errors.txt": ("gcc_log", "$NINJA 1/6 Compiling C object"),
    "meson/setup.txt": ("gcc_log", None),
    # mypy writes "file:line: error: message", gcc's form.
    "mypy/type_errors.txt": ("gcc_log", None),
    "perl/die_and_warn.txt": (GENERAL_ONLY, None),
    # TAP's "#" diagnostics are no Markdown headings; no plugin reads TAP.
    "perl/prove_tap.txt": (GENERAL_ONLY, None),
    "php/fatal_error.txt": ("php_ruby", None),
    "php/lint_error.txt": ("php_ruby", None),
    "pip/missing_package.txt": (GENERAL_ONLY, None),
    "pip/setup_failure.txt": ("python_traceback", None),
    "pylint/lint_errors.txt": (GENERAL_ONLY, None),
    "python_logging/worker.txt": ("python_traceback", "$PY|EX|ValueError|order 2 has no amount"),
    "ruby/uncaught_error.txt": ("php_ruby", None),
    "ruff/lint_errors.txt": (GENERAL_ONLY, None),
    "sanitizer/asan_heap_overflow.txt": (GENERAL_ONLY, None),
    "sanitizer/asan_use_after_free.txt": (GENERAL_ONLY, None),
    # "runtime error:" is the sanitizer's phrase, not a compiler diagnostic's level.
    "sanitizer/ubsan_overflow.txt": (GENERAL_ONLY, None),
    "shellcheck/warnings.txt": (GENERAL_ONLY, None),
    # Statements quoted under their errors, with a caret: the shell's report, not SQL text.
    "sqlite3/statement_errors.txt": (GENERAL_ONLY, None),
    "tsc/type_errors.txt": ("nodejs", None),
    # Markup quoted under its errors, with a caret: xmllint's report, not a document.
    "xmllint/parse_errors.txt": (GENERAL_ONLY, None),
    "yamllint/lint_errors.txt": (GENERAL_ONLY, None),
    # Package logs of this machine and hand-written system-log shapes (named handwritten_*).
    "system_logs/apt_term.log": (GENERAL_ONLY, None),
    "system_logs/dpkg.log": (GENERAL_ONLY, None),
    "system_logs/handwritten_java_app.log": (GENERAL_ONLY, None),
    "system_logs/handwritten_ras_kernel.log": (GENERAL_ONLY, None),
    "system_logs/handwritten_syslog_sshd.log": ("syslog", "$SYS|Jun 14 15:16:01|"),
}

# Samples whose plugin regroups their lines, so that the line-by-line check below cannot
# hold. The JUnit summary writes each failing test on a line of its own, its message cut
# at the summary's length; the go test report lists each failed test once with the output it printed (first
# lines only), while the check wants every event's kind ("output") and test name on the
# same report line as each printed message.
REGROUPED = {
    "go/test_json.txt": "the report groups events by test; an event's kind and test name are not on each message line",
    "pytest/junit.xml": "the report summary gives one line per failing test; one line of the document holds the end "
                        "of one failure and the markup and start of the next",
}



def readability_cases():
    return [pytest.param(name, marks=pytest.mark.xfail(strict=True, reason=REGROUPED[name])) if name in REGROUPED
            else name for name in sorted(EXPECTED)]


# Failure lines that a plugin restates on purpose in a summary line of its own,
# as its issue's expected results ask: the count of javac errors stands beside
# the "[JAVAC]" lines that list them, and the status in the "[MAVEN] BUILD" line.
RESTATED = {
    "maven/color_build.txt": {"[INFO] 2 errors ", "[INFO] BUILD FAILURE"},
    "maven/offline_build.txt": {"[INFO] 2 errors ", "[INFO] BUILD FAILURE"},
}

FAILURE = re.compile(r"error|fail|fatal|panic|exception|traceback|denied|refused|timeout", re.IGNORECASE)
ANSI = re.compile(r"\x1b\[[0-?]*[ -/]*[@-~]|\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)|\x1b[@-_]")
# Time stamps may be dropped or turned into offsets: their month and zone names are no message words.
TIMESTAMP = re.compile(
    r"\d{4}-\d\d-\d\d[T ]\d\d:\d\d(?::\d\d(?:[.,]\d+)?)?(?:\s?(?:Z|UTC|GMT|[+-]\d\d:?\d\d))?"
    r"|\d\d/[A-Z][a-z]{2}/\d{4}:\d\d:\d\d:\d\d(?: [+-]\d{4})?"
    r"|\b[A-Z][a-z]{2} [ \d]\d \d\d:\d\d:\d\d\b"
)
PLACEHOLDER = re.compile(r"\$\w+")
# Fixed compact-line markers that stand for fixed words of the line they replace (the
# words decompress writes back); a model reads them as those words.
COMPACT_FORMS = {
    "$PY|TB": "Traceback (most recent call last):",
    "$JCB|": "Caused by: ",
}
TOKEN = re.compile(r"\w+")
HEX_ID = re.compile(r"(?=.*\d)[0-9a-fA-F]{7,}")
EXPANSION_PASSES = 10


def sample_files():
    return sorted(str(p.relative_to(REAL)) for p in REAL.rglob("*") if p.is_file() and p.name != "README.md")


def is_word(token):
    """Letter-led and at least three long: numbers, times, addresses and ids vary or fold legitimately."""
    return len(token) >= 3 and token[0].isalpha() and not HEX_ID.fullmatch(token)


def json_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for item in value.values():
            yield from json_strings(item)
    elif isinstance(value, list):
        for item in value:
            yield from json_strings(item)


def json_object_strings(line):
    """The string values of a line that is one JSON object; None for any other line."""
    stripped = line.strip()
    if not stripped.startswith("{"):
        return None
    try:
        return list(json_strings(json.loads(stripped)))
    except ValueError:
        return None


def line_words(line):
    """(message words, path words) of one input line; a JSON object line speaks through its string values."""
    values = json_object_strings(line)
    if values is not None:
        line = " ".join(values)
    message, path = [], []
    for chunk in TIMESTAMP.sub(" ", line).split():
        into = path if "/" in chunk or "\\" in chunk else message
        into.extend(t.lower() for t in TOKEN.findall(chunk) if is_word(t))
    return message, path


def view_line_words(line):
    """The words of one line of the view; a JSON object line also speaks through its string
    values, as an input line does, so that a record kept as written reads as it went in."""
    words = {w.lower() for w in TOKEN.findall(line)}
    words.update(w.lower() for value in json_object_strings(line) or [] for w in TOKEN.findall(value))
    return words


def failure_lines(text):
    return [line for line in (ANSI.sub("", raw) for raw in text.splitlines()) if FAILURE.search(line)]


def token_texts(token):
    """The texts of one token as a model reads them, placeholders not yet expanded."""
    kind, payload = next(iter(token.items()))
    if kind == "Repeat":
        return token_texts(payload["token"])
    if kind in ("Text", "DictRef"):
        return [payload]
    if kind == "Marker":
        return [payload["value"]]
    if kind == "Diff":
        return [payload["base"], payload["patch"]]
    raise AssertionError(f"unknown token kind {kind}")


def dictionary_values(dictionary):
    values = {}
    for name, entries in dictionary.items():
        maps = entries.values() if name == "custom" else [entries]
        for entry_map in maps:
            values.update(entry_map)
    return values


def expand(text, values):
    for _ in range(EXPANSION_PASSES):
        expanded = PLACEHOLDER.sub(lambda m: values.get(m.group(0), m.group(0)), text)
        if expanded == text:
            break
        text = expanded
    return text


class ReadableText:
    """What a model reads of one compress result: its lines' words, and every word at all."""

    def __init__(self, result):
        values = dictionary_values(result["dictionary"])
        text = "".join(piece for token in result["tokens"] for piece in token_texts(token))
        for form, words in COMPACT_FORMS.items():
            text = text.replace(form, words)
        text = ANSI.sub("", expand(text, values))
        self.line_words = [view_line_words(line) for line in text.splitlines()]
        everywhere = [text, *(expand(v, values) for v in values.values())]
        self.all_words = {w.lower() for piece in everywhere for w in TOKEN.findall(piece)}

    def lost_words(self, line):
        """The words of one input line that a model cannot read; empty when the line stayed readable."""
        message, path = line_words(line)
        lost_paths = [w for w in path if w not in self.all_words]
        wanted = set(message)
        if any(wanted <= words for words in self.line_words):
            return lost_paths
        best = max(self.line_words, key=lambda words: len(wanted & words), default=set())
        return sorted(wanted - best) + lost_paths


def unreadable_failures(text, result, restated=frozenset()):
    readable = ReadableText(result)
    report = []
    for line in failure_lines(text):
        if line in restated:
            continue
        lost = readable.lost_words(line)
        if lost:
            report.append(f"{line!r}: lost {lost}")
    return report


def compressed(name):
    text = (REAL / name).read_text(encoding="utf-8")
    return text, json.loads(zantibrel.compress(text))


def test_every_sample_has_a_row_and_every_row_a_sample():
    assert sample_files() == sorted(EXPECTED)


@pytest.mark.parametrize("name", readability_cases())
def test_sample_comes_back_from_decompress_with_its_failures(name):
    text, result = compressed(name)
    restored = zantibrel.decompress(json.dumps(result))
    assert isinstance(restored, str) and restored.strip()
    restored_result = {"tokens": [{"Text": restored}], "dictionary": {}}
    assert unreadable_failures(text, restored_result, RESTATED.get(name, frozenset())) == []


@pytest.mark.parametrize("name", readability_cases())
def test_failure_lines_stay_readable(name):
    text, result = compressed(name)
    assert unreadable_failures(text, result, RESTATED.get(name, frozenset())) == []


NUMBER = re.compile(r"(?<![\w.])\d+(?:\.\d+)?(?![\w.])")


# A test runner's progress column ("[ 37%]") is its framing, which its plugin folds.
PROGRESS = re.compile(r"\[\s*\d+%\]")


def numbers_of(line):
    """The numbers a failure line states (line numbers, counts, codes), its time stamps,
    progress column and ids aside."""
    return NUMBER.findall(PROGRESS.sub(" ", TIMESTAMP.sub(" ", line)))


@pytest.mark.parametrize("name", readability_cases())
def test_failure_lines_keep_their_numbers(name):
    """A restore writes back the numbers an error line held, never others in their place."""
    text, result = compressed(name)
    restored = ANSI.sub("", zantibrel.decompress(json.dumps(result)))
    restored_numbers = set(NUMBER.findall(restored))
    changed = [(line, number) for line in failure_lines(text) if line not in RESTATED.get(name, frozenset())
               for number in numbers_of(line) if number not in restored_numbers]
    assert changed == []


# A path legend's value is one path or file name: no blank, no bracketed word or colour
# code's tail ("96msrc/model") before it.
PATH_VALUE = re.compile(r"(?![0-9;]+m)[^\s\[\]]+")


@pytest.mark.parametrize("name", sorted(EXPECTED))
def test_path_legend_holds_paths_only(name):
    _, result = compressed(name)
    not_paths = [value for value in result["dictionary"]["paths"].values() if not PATH_VALUE.fullmatch(value)]
    assert not_paths == []


@pytest.mark.parametrize("name", [n for n, (_, marker) in sorted(EXPECTED.items()) if marker not in (NOT_TAKEN, None)])
def test_sample_carries_its_plugin_marker(name):
    plugin, marker = EXPECTED[name]
    _, result = compressed(name)
    text = "".join(piece for token in result["tokens"] for piece in token_texts(token))
    assert marker in text, f"{plugin} did not handle {name}"


@pytest.mark.parametrize("name, dropped", [
    ("c_make/build_errors.txt", "undeclared"),
    ("postgresql/server.log", "division by zero"),
    ("go/test_json.txt", "TestPerimeter (0.00s)"),
])
def test_check_catches_one_dropped_failure_line(name, dropped):
    """A result that loses one error line, as a broken plugin would, is reported."""
    text = (REAL / name).read_text(encoding="utf-8")
    kept = "".join(line for line in text.splitlines(keepends=True) if dropped not in line)
    assert kept != text
    result = {"tokens": [{"Text": kept}], "dictionary": {}}
    assert unreadable_failures(text, result) != []
    assert unreadable_failures(text, {"tokens": [{"Text": text}], "dictionary": {}}) == []
