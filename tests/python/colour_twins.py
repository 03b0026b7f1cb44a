"""Coloured twins of a plain text, what a terminal shows of a text, and how two restores differ.

A colouring writes the escape sequences one kind of tool writes, line by line, around the lines
of any text, so that a coloured twin shows on a terminal exactly what its plain twin shows.
`compare` tells what a coloured twin's restore lost or changed against its plain twin's.
"""
import re
from collections import Counter, defaultdict, deque
from dataclasses import dataclass, field

ESC = "\x1b"
RESET = f"{ESC}[0m"
TERMINFO_RESET = f"{ESC}(B{ESC}[m"  # sgr0 of xterm's terminfo entry: the character set back to ASCII, then SGR 0

# Everything a terminal consumes and shows nothing of, each alternative tried in turn:
ESCAPE_SEQUENCE = re.compile(
    # a control sequence: colours and styles, cursor moves, erasing (ESC [, parameters, intermediates, final)
    r"\x1b\[[0-?]*[ -/]*[@-~]"
    # a control string within its line (a window title, a device control, a runner's time stamp),
    # ended by a bell or a string terminator
    r"|\x1b[\]PX^_][^\x07\x1b\n]*(?:\x07|\x1b\\)"
    # a designation or another escape with intermediates: ESC ( B, ESC ) 0, ESC # 8
    r"|\x1b[ -/]+[0-~]"
    # a one-character escape: ESC =, ESC >, ESC 7, ESC 8, ESC M, ESC c (not the opening of the two above)
    r"|\x1b(?![\[\]PX^_])[0-~]"
)


def shown(text):
    """The text as a terminal shows it: every escape sequence it consumes taken off."""
    return ESCAPE_SEQUENCE.sub("", text)


# The words tools print for a status or a level, as whole words in any case.
STATUS_WORDS = ("ok", "pass", "passed", "success", "succeeded", "fail", "failed", "failure", "failures",
                "error", "errors", "fatal", "warning", "warnings", "warn", "skip", "skipped", "ignored",
                "xfail", "xpass", "unknown", "deprecated")
STATUS_WORD = re.compile(r"(?<![\w-])(?:" + "|".join(STATUS_WORDS) + r")(?![\w-])", re.IGNORECASE)
FAILURE_WORDS = {"fail", "failed", "failure", "failures", "error", "errors", "fatal"}
WARNING_WORDS = {"warning", "warnings", "warn", "skip", "skipped", "ignored", "xfail", "xpass", "deprecated",
                 "unknown"}


def _each_line(text, colour_line):
    """The text with `colour_line` applied to each line; a line's ending (a line feed, a carriage
    return before it) stays outside what the colouring writes, as a tool writes it."""
    lines = text.split("\n")
    coloured = []
    for number, line in enumerate(lines):
        if number == len(lines) - 1 and line == "":
            coloured.append("")
            break
        body, ending = (line[:-1], "\r") if line.endswith("\r") else (line, "")
        coloured.append(colour_line(body) + ending)
    return "\n".join(coloured)


def terraform(text):
    """As terraform writes its messages: each line opened by a reset and bold and closed by a
    reset; an empty line is a reset alone."""
    return _each_line(text, lambda line: f"{RESET}{ESC}[1m{line}{RESET}" if line else RESET)


def _status_colour(word):
    lowered = word.lower()
    if lowered in FAILURE_WORDS:
        return "31"
    return "33" if lowered in WARNING_WORDS else "32"


def terminfo_status(text):
    """Status and level words in red, yellow or green, each ended by terminfo's reset, as a test
    runner that colours through terminfo writes them (cargo test's `ok`, `FAILED`, `ignored`)."""
    return _each_line(text, lambda line: STATUS_WORD.sub(
        lambda word: f"{ESC}[{_status_colour(word.group())}m{word.group()}{TERMINFO_RESET}", line))


FIRST_WORD = re.compile(r"^(\s*)(\S+)")


def _first_word_in(opening, closing):
    def colour(line):
        return FIRST_WORD.sub(lambda m: f"{m.group(1)}{opening}{m.group(2)}{closing}", line, count=1)
    return lambda text: _each_line(text, colour)


# The first word of each line, after its indentation, in bold green, as cargo writes
# `Compiling` and `Running`.
cargo_bold_first_word = _first_word_in(f"{ESC}[1m{ESC}[32m", RESET)

# The first word of each line in gcc's bold, each colour change followed by an erase to the
# line's end (`ESC [ K`), as gcc writes a diagnostic's location.
gcc_bold_first_word = _first_word_in(f"{ESC}[01m{ESC}[K", f"{ESC}[m{ESC}[K")


def terminal_controls(text):
    """A window title and a switch of the second character set before the text, and each line
    ended by an erase to its end, as a program that drives a terminal writes them."""
    return f"{ESC}]0;build: running\x07{ESC})0" + _each_line(text, lambda line: f"{line}{ESC}[K")


COLOURINGS = {
    "terraform": terraform,
    "terminfo_status": terminfo_status,
    "cargo_bold_first_word": cargo_bold_first_word,
    "gcc_bold_first_word": gcc_bold_first_word,
    "terminal_controls": terminal_controls,
}


def coloured_twins(text):
    """Every colouring's twin of a plain text: {colouring name: coloured text}."""
    return {name: colour(text) for name, colour in COLOURINGS.items()}


@dataclass
class Differences:
    """How a coloured restore differs from its plain twin's. Each line is in one list at most:
    a lost line and an extra one that differ only in their numbers are one count difference,
    only in their status words one status difference."""
    lost: list = field(default_factory=list)  # lines the plain restore holds and the coloured one does not
    extra: list = field(default_factory=list)  # lines the coloured restore holds and the plain one does not
    counts: list = field(default_factory=list)  # (plain line, coloured line) that differ in their numbers
    statuses: list = field(default_factory=list)  # (plain line, coloured line) that differ in their statuses

    def __bool__(self):
        return bool(self.lost or self.extra or self.counts or self.statuses)

    def lines(self):
        """The differences as lines to print."""
        return ([f"- {line}" for line in self.lost] + [f"+ {line}" for line in self.extra]
                + [f"count  {plain!r} -> {coloured!r}" for plain, coloured in self.counts]
                + [f"status {plain!r} -> {coloured!r}" for plain, coloured in self.statuses])


def _kept_lines(restore):
    return Counter(line.rstrip() for line in shown(restore).split("\n") if line.strip())


DIGITS = re.compile(r"\d+")


def _numbers_masked(line):
    return DIGITS.sub("#", line) if DIGITS.search(line) else None


def _before_first_number(line):
    """A summary's own words before its first number ("[TEST] ", "PLAN: "): lines that open alike
    and both count something are read as one summary."""
    found = DIGITS.search(line)
    head = line[:found.start()].strip() if found else ""
    return head or None


def _statuses_masked(line):
    return STATUS_WORD.sub("§", line) if STATUS_WORD.search(line) else None


def _pair_off(lost, extra, key, alike=lambda plain, coloured: True):
    """Takes out of `lost` and `extra` the lines whose keys match, each lost line with the first
    extra line of its key not matched yet, where the two are `alike`; returns the pairs."""
    waiting = defaultdict(deque)
    for line in extra:
        waiting[key(line)].append(line)
    pairs, unpaired = [], []
    for plain in lost:
        candidates = waiting[key(plain)] if key(plain) is not None else None
        coloured = candidates.popleft() if candidates else None
        if coloured is not None and alike(plain, coloured):
            pairs.append((plain, coloured))
        else:
            unpaired.append(plain)
    paired = Counter(coloured for _, coloured in pairs)
    lost[:] = unpaired
    extra[:] = [line for line in extra if not _taken(paired, line)]
    return pairs


def _taken(counter, line):
    if counter[line] == 0:
        return False
    counter[line] -= 1
    return True


def _numbers_differ(plain, coloured):
    return DIGITS.findall(plain) != DIGITS.findall(coloured)


def compare(plain_restore, coloured_restore):
    """The differences between the lines of two restores as a terminal shows them (escape
    sequences taken off both, trailing blanks trimmed, blank lines not counted)."""
    plain, coloured = _kept_lines(plain_restore), _kept_lines(coloured_restore)
    lost = list((plain - coloured).elements())
    extra = list((coloured - plain).elements())
    counts = (_pair_off(lost, extra, _numbers_masked)
              + _pair_off(lost, extra, _before_first_number, _numbers_differ))
    statuses = _pair_off(lost, extra, _statuses_masked)
    return Differences(lost, extra, counts, statuses)
