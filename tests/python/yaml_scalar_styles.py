"""Seeded YAML documents written line by line, in every style of scalar a
YAML writer may use and a library's dumper never writes: plain scalars over
lines with blank lines among them, quoted scalars over lines, literal and
folded scalars with every chomping and indentation indicator, trailing
blanks, comments and anchors. Each text is one a YAML reader loads; the
sweep (bench/yaml_sweep.py) and the tests load it before and after a round
trip."""
import random

import yaml

WORDS = ["alpha", "beta", "gamma", "delta", "nginx", "db", "redis", "api", "worker", "pending", "ready",
         "backend", "error", "build", "step", "image", "port", "cache", "deploy", "spec"]


class Writer:
    """Writes one document's lines, each value in a style drawn at random."""

    def __init__(self, rng):
        self.rng = rng
        self.lines = []
        self.anchors = []

    def words(self, low=1, high=4):
        return " ".join(self.rng.choice(WORDS) for _ in range(self.rng.randint(low, high)))

    def key(self):
        return f"{self.rng.choice(WORDS)}_{self.rng.randint(0, 99)}"

    def blanks(self):
        """Trailing blanks, now and then."""
        return " " * self.rng.choice([0, 0, 0, 1, 2]) + ("\t" if self.rng.random() < 0.05 else "")

    def comment(self):
        return f"  # {self.rng.choice(WORDS)}" if self.rng.random() < 0.15 else ""

    def blank_lines(self, most=2):
        for _ in range(self.rng.randint(1, most)):
            self.lines.append(" " * self.rng.choice([0, 0, 1, 3]))

    def anchor(self):
        if self.rng.random() < 0.06:
            name = f"a{len(self.anchors)}"
            self.anchors.append(name)
            return f"&{name} "
        return ""

    def plain_over_lines(self, head, column):
        """A plain scalar whose lines, deeper than its holder, have blank lines among them."""
        self.lines.append(f"{head}{self.words()}{self.blanks()}")
        for _ in range(self.rng.randint(1, 3)):
            if self.rng.random() < 0.7:
                self.blank_lines()
            self.lines.append(" " * (column + self.rng.randint(1, 4)) + self.words() + self.blanks())

    def quoted_over_lines(self, head, column):
        quote = self.rng.choice(["'", '"'])
        self.lines.append(f"{head}{quote}{self.words()}{self.blanks()}")
        for _ in range(self.rng.randint(0, 2)):
            if self.rng.random() < 0.7:
                self.blank_lines()
            self.lines.append(" " * (column + self.rng.randint(1, 3)) + self.words() + self.blanks())
        self.lines.append(" " * (column + 1) + self.words() + quote + self.comment())

    def block(self, head, column):
        """A literal or folded scalar with any chomping and indentation
        indicator; its lines may open with more blanks than the first and
        end with blanks, and blank lines stand inside and after it."""
        indicator = self.rng.choice(["", "", "1", "2", "3"])
        chomping = self.rng.choice(["", "-", "+"])
        header = self.rng.choice("|>") + "".join(self.rng.sample([indicator, chomping], 2))
        self.lines.append(f"{head}{header}{self.comment()}")
        indent = column + (int(indicator) if indicator else self.rng.randint(1, 3))
        for index in range(self.rng.randint(1, 4)):
            # Only an indentation indicator lets the first line open deeper.
            deeper = self.rng.random() < 0.25 and (indicator or index > 0)
            self.lines.append(" " * (indent + (self.rng.randint(1, 2) if deeper else 0)) + self.words()
                              + self.blanks())
            if self.rng.random() < 0.25:
                self.blank_lines()
        if self.rng.random() < 0.5:
            self.blank_lines(3)

    def scalar(self, head, column):
        roll = self.rng.random()
        if roll < 0.2:
            self.lines.append(f"{head}{self.anchor()}{self.words()}{self.blanks()}{self.comment()}")
        elif roll < 0.25 and self.anchors:
            self.lines.append(f"{head}*{self.rng.choice(self.anchors)}")
        elif roll < 0.5:
            self.plain_over_lines(head, column)
        elif roll < 0.65:
            self.quoted_over_lines(head, column)
        else:
            self.block(head + self.anchor(), column)

    def value(self, head, column, depth):
        """The value after `head` (a key with its colon, or a dash) of a node at `column`."""
        roll = self.rng.random()
        if depth < 3 and roll < 0.2:
            self.lines.append(head.rstrip() + self.comment())
            self.mapping(column + 2, depth + 1)
        elif depth < 3 and roll < 0.3:
            self.lines.append(head.rstrip())
            self.sequence(column + self.rng.choice([0, 2]), depth + 1)
        else:
            self.scalar(head, column)

    def mapping(self, column, depth):
        for _ in range(self.rng.randint(1, 4)):
            if self.rng.random() < 0.1:
                self.lines.append(" " * column + "# " + self.words())
            self.value(" " * column + self.key() + ": ", column, depth)

    def sequence(self, column, depth):
        for _ in range(self.rng.randint(1, 3)):
            self.value(" " * column + "- ", column, depth)


def document(rng):
    writer = Writer(rng)
    writer.mapping(0, 0)
    return "\n".join(writer.lines) + "\n"


def loads(text):
    try:
        return True, yaml.safe_load(text)
    except yaml.YAMLError:
        return False, None


def documents(seed, count):
    """`count` texts a YAML reader loads."""
    rng = random.Random(seed)
    found = []
    while len(found) < count:
        text = document(rng)
        if loads(text)[0]:
            found.append(text)
    return found
