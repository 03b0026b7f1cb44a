"""Which of a text's lines come back in a restore, in order: what the pair, planted, heading and
display sweeps read as a line kept.

A line comes back as written (or joined into a longer line that holds it: a JSON body written again
in one line), and, where not every line is found so, in a compact form of its own: a restored line
that holds every word of it ($GCC …), as the uncounted sweep reads words.
"""
import functools
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from follower_sweep import found_in_order  # noqa: E402
from uncounted_sweep import words  # noqa: E402

# A restore's lines are asked for their words once for every wanted line: read each once.
words_of = functools.lru_cache(maxsize=1 << 16)(words)


def holds_its_words(wanted, line):
    """Whether a restored line holds every word of a wanted one: a compact form of it."""
    said = words_of(wanted)
    return bool(said) and said <= words_of(line)


def found_back(wanted, lines):
    """The longest run of `wanted` found in order among `lines`, as written first, else in compact
    forms too: per wanted line found, its index and the index of the line holding it."""
    found = found_in_order(wanted, lines)
    if len(found) < len(wanted):
        found = found_in_order(wanted, lines, holds_its_words)
    return found


def not_back(wanted, lines):
    """The indexes of `wanted` that do not come back among `lines` (`found_back`)."""
    back = {i for i, _ in found_back(wanted, lines)}
    return [i for i in range(len(wanted)) if i not in back]
