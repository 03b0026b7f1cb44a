"""Seeded YAML texts in the shapes a hand-written document takes beyond its
scalars, each beside the blank-bearing scalar styles of yaml_scalar_styles:
complex keys (`? key`, plain, quoted or block-scalar, with `: value` or
without), flow collections over lines (empty, nested, with scalars over lines
and blank lines among their entries), anchors on every kind of node and
aliases to them, standard tags, document markers and directives, CRLF line
endings on whole documents, comments at every depth. Also streams: past the
slicer's 2,000 lines (documents joined, hundreds of small documents, one long
document) and past 1 MiB (documents drawn again and again from a pool, so
that their lines repeat). Every text loads with a YAML reader's safe loader;
the draws that do not are skipped and counted (`Draws.skipped`)."""
import random
import re

import yaml

import yaml_scalar_styles
from yaml_loading import LOADER
from yaml_scalar_styles import Writer

TYPED_SCALARS = [("int", '"42"'), ("int", "0x1F"), ("float", "'1.5'"), ("bool", '"yes"'), ("null", "''"),
                 ("timestamp", "2001-12-14"), ("binary", "aGVsbG8="), ("str", "42")]
DIRECTIVES = {"!!": ["%YAML 1.1"], "!e!": ["%TAG !e! tag:yaml.org,2002:"]}


class NamedWriter(Writer):
    """A Writer of the scalar styles alone whose anchor names open with
    `names`, so that the writers of one long document never name two anchors
    alike."""

    def __init__(self, rng, names="", tag_handle="!!"):
        super().__init__(rng)
        self.names = names
        self.tag_handle = tag_handle

    def anchor(self):
        text = super().anchor()
        if text:
            self.anchors[-1] = self.names + self.anchors[-1]
            return f"&{self.anchors[-1]} "
        return ""


class ShapeWriter(NamedWriter):
    """A Writer whose documents also hold complex keys, flow collections over
    lines, anchored and tagged collections, aliases to any node and comments
    at every depth."""

    def __init__(self, rng, names="", tag_handle="!!"):
        super().__init__(rng, names, tag_handle)
        self.collection_anchors = []
        self.anchors_made = 0

    # Properties: anchors, tags and aliases.

    def fresh_anchor_name(self):
        self.anchors_made += 1
        return f"{self.names}c{self.anchors_made}"

    def collection_properties(self, tag):
        """An anchor, a tag, both or neither, and the anchor's name (None for none)."""
        name = self.fresh_anchor_name() if self.rng.random() < 0.3 else None
        parts = [f"&{name}"] if name else []
        if self.rng.random() < 0.2:
            parts.append(self.tag_handle + tag)
        self.rng.shuffle(parts)
        return " ".join(parts), name

    def anchored(self, name):
        """An anchor on a collection stands for it once the collection is whole,
        so that no alias reaches into the node it stands inside."""
        if name:
            self.collection_anchors.append(name)

    def alias(self):
        names = self.anchors + self.collection_anchors
        return f"*{self.rng.choice(names)}" if names else None

    def typed_scalar(self):
        tag, text = self.rng.choice(TYPED_SCALARS)
        return f"{self.tag_handle}{tag} {text}"

    def own_line_comment(self, column):
        if self.rng.random() < 0.1:
            self.lines.append(" " * self.rng.randint(0, column + 2) + "# " + self.words())

    # Block nodes.

    def scalar(self, head, column):
        roll = self.rng.random()
        if roll < 0.08:
            super().scalar(head + self.tag_handle + "str ", column)
        elif roll < 0.13:
            self.lines.append(head + self.typed_scalar() + self.comment())
        elif roll < 0.2:
            self.scalar_on_next_line(head, column)
        else:
            super().scalar(head, column)

    def scalar_on_next_line(self, head, column):
        """A plain or quoted scalar over lines that opens on the line after its
        key or dash, blank lines or a comment between them."""
        self.lines.append(head.rstrip() + self.comment())
        if self.rng.random() < 0.5:
            self.blank_lines()
        indent = " " * (column + self.rng.randint(1, 3))
        if self.rng.random() < 0.7:
            self.plain_over_lines(indent, column)
        else:
            self.quoted_over_lines(indent, column)

    def value(self, head, column, depth):
        roll = self.rng.random()
        if roll < 0.15:
            self.flow_value(head, column, depth)
        elif depth < 3 and roll < 0.25:
            self.collection_with_properties(head, column, depth)
        elif roll < 0.29 and (alias := self.alias()):
            self.lines.append(head + alias + self.comment())
        elif roll < 0.32:
            self.lines.append(head.rstrip() + self.comment())
        else:
            super().value(head, column, depth)

    def collection_with_properties(self, head, column, depth):
        in_mapping = self.rng.random() < 0.6
        properties, name = self.collection_properties("map" if in_mapping else "seq")
        self.lines.append((head + properties).rstrip() + self.comment())
        if in_mapping:
            self.mapping(column + 2, depth + 1)
        else:
            self.sequence(column + self.rng.choice([0, 2]), depth + 1)
        self.anchored(name)

    def mapping(self, column, depth, first_head=None):
        """A block mapping at `column`; `first_head` ("- ") opens its first line
        in place of the indentation, as a sequence item holding it does."""
        for index in range(self.rng.randint(1, 4)):
            if index > 0 or first_head is None:
                self.own_line_comment(column)
            indent = first_head if index == 0 and first_head is not None else " " * column
            roll = self.rng.random()
            if roll < 0.15:
                self.complex_entry(indent, column, depth)
            elif roll < 0.18 and self.anchors:
                self.value(f"{indent}*{self.rng.choice(self.anchors)} : ", column, depth)
            elif roll < 0.25:
                self.value(indent + self.rng.choice([f'"{self.key()}"', f"'{self.key()}'",
                                                     f"{self.tag_handle}str {self.key()}"]) + ": ", column, depth)
            else:
                self.value(indent + self.key() + ": ", column, depth)

    def sequence(self, column, depth):
        for _ in range(self.rng.randint(1, 3)):
            self.own_line_comment(column)
            if depth < 3 and self.rng.random() < 0.15:
                self.mapping(column + 2, depth + 1, first_head=" " * column + "- ")
            else:
                self.value(" " * column + "- ", column, depth)

    def complex_entry(self, indent, column, depth):
        """`? key` with a plain, quoted or block-scalar key, then `: value` or nothing."""
        roll = self.rng.random()
        head = indent + "? " + (self.anchor() if roll < 0.2 else self.tag_handle + "str " if roll < 0.3 else "")
        roll = self.rng.random()
        if roll < 0.3:
            self.lines.append(head + self.words() + self.blanks() + self.comment())
        elif roll < 0.5:
            self.plain_over_lines(head, column)
        elif roll < 0.65:
            self.quoted_over_lines(head, column)
        else:
            self.block(head, column)
        self.own_line_comment(column)
        if self.rng.random() < 0.75:
            self.value(" " * column + ": ", column, depth)

    # Flow collections.

    def flow_value(self, head, column, depth):
        opening = self.rng.choice("[{")
        properties, name = self.collection_properties("seq" if opening == "[" else "map")
        self.lines.append(head + (properties + " " if properties else ""))
        self.flow_collection(opening, column + 2, depth + 1, self.rng.choice([column, column, column + 1]))
        self.lines[-1] += self.comment()
        self.anchored(name)

    def flow_collection(self, opening, indent, depth, closing_indent):
        """The collection from its opening on the current line; entries go on
        the same line or on lines of their own, blank lines and comments among them."""
        self.lines[-1] += opening
        entries = 0 if self.rng.random() < 0.2 else self.rng.randint(1, 4)
        for index in range(entries):
            self.flow_gap(indent)
            self.flow_entry(opening == "{", indent, depth)
            if index < entries - 1 or self.rng.random() < 0.15:
                self.lines[-1] += ","
        self.flow_gap(closing_indent, breaks=0.5 if entries else 0.7)
        self.lines[-1] += "]" if opening == "[" else "}"

    def flow_gap(self, indent, breaks=0.5):
        """A blank, or a line break with now and then a trailing comment or
        blanks before it, blank lines or a comment line after it."""
        if self.rng.random() >= breaks:
            self.lines[-1] += " "
            return
        if self.lines[-1].strip() and self.rng.random() < 0.2:
            self.lines[-1] += "  # " + self.words(1, 2)
        else:
            self.lines[-1] += self.blanks()
        if self.rng.random() < 0.3:
            self.blank_lines()
        if self.rng.random() < 0.1:
            self.lines.append(" " * indent + "# " + self.words())
        self.lines.append(" " * indent)

    def flow_entry(self, in_mapping, indent, depth):
        if in_mapping or self.rng.random() < 0.15:
            self.lines[-1] += self.rng.choice([self.key(), self.key(), f'"{self.key()}"', f"? {self.key()}"])
            if in_mapping and self.rng.random() < 0.15:
                return
            self.lines[-1] += ":"
            self.flow_gap(indent)
        self.flow_node(indent, depth)

    def flow_node(self, indent, depth):
        roll = self.rng.random()
        if depth < 4 and roll < 0.2:
            opening = self.rng.choice("[{")
            properties, name = self.collection_properties("seq" if opening == "[" else "map")
            self.lines[-1] += (properties + " ") if properties else ""
            self.flow_collection(opening, indent + 2, depth + 1, indent)
            self.anchored(name)
            return
        if roll < 0.27 and (alias := self.alias()):
            self.lines[-1] += alias
            return
        properties = self.anchor() + (self.tag_handle + "str " if self.rng.random() < 0.08 else "")
        if roll < 0.5:
            self.plain_over_lines(self.lines.pop() + properties, indent)
        elif roll < 0.75:
            self.flow_quoted(properties, indent)
        else:
            self.lines[-1] += properties + self.rng.choice([self.words(1, 2), str(self.rng.randint(-99, 999))])

    def flow_quoted(self, properties, indent):
        """A quoted scalar over lines, blank lines among them; a double-quoted
        line may end in an escaped line break."""
        quote = self.rng.choice(["'", '"'])
        self.lines[-1] += properties + quote + self.words()
        for _ in range(self.rng.randint(0, 2)):
            escaped = quote == '"' and self.rng.random() < 0.2
            self.lines[-1] += self.blanks() + ("\\" if escaped else "")
            if not escaped and self.rng.random() < 0.5:
                self.blank_lines()
            self.lines.append(" " * (indent + self.rng.randint(0, 2)) + self.words())
        self.lines[-1] += quote

    # Documents.

    def root(self):
        """The document's node; True where it opens on the `---` line itself."""
        roll = self.rng.random()
        if roll < 0.72:
            self.mapping(0, 0)
        elif roll < 0.84:
            self.sequence(0, 0)
        elif roll < 0.93:
            self.lines.append("")
            self.flow_collection(self.rng.choice("[{"), 2, 1, 0)
        else:
            self.scalar("--- ", 0)
            return True
        return False


def document_text(rng, explicit):
    """One document: directives and markers now and then, its lines ending
    in CRLF now and then."""
    tag_handle = "!e!" if rng.random() < 0.05 else "!!"
    writer = ShapeWriter(rng, tag_handle=tag_handle)
    opens_on_marker = writer.root()
    head = []
    if tag_handle != "!!" or rng.random() < 0.03:
        head = DIRECTIVES[tag_handle]
    if not opens_on_marker and (explicit or head or rng.random() < 0.4):
        head = head + ["---" + rng.choice(["", "", " # " + writer.words()])]
    tail = ["..." + rng.choice(["", " # end"])] if rng.random() < 0.2 else []
    text = "\n".join(head + writer.lines + tail) + "\n"
    return text.replace("\n", "\r\n") if rng.random() < 0.1 else text


def joined(documents):
    """Documents as one stream: one that opens with a directive follows an end marker."""
    out = []
    for document in documents:
        if document.startswith("%") and out and not out[-1].rstrip().splitlines()[-1].startswith("..."):
            out.append("...\n")
        out.append(document)
    return "".join(out)


def shape_text(rng):
    """A text of one to three documents."""
    count = rng.choice([1, 1, 1, 1, 2, 3])
    return joined(document_text(rng, explicit=index > 0) for index in range(count))


def loads(text):
    try:
        list(yaml.load_all(text, Loader=LOADER))
        return True
    except Exception:  # a scalar that fits no tag fails in the loader's constructors with any error
        return False


COMPLEX_KEY, FLOW_OVER_LINES, ANCHOR_OR_ALIAS, TAG, MARKER, CRLF, COMMENT = SHAPES = (
    "complex key", "flow collection over lines", "anchor or alias", "tag", "document marker or directive", "CRLF",
    "comment")
TOKEN_SHAPES = {yaml.AnchorToken: ANCHOR_OR_ALIAS, yaml.AliasToken: ANCHOR_OR_ALIAS, yaml.TagToken: TAG,
                yaml.DocumentStartToken: MARKER, yaml.DocumentEndToken: MARKER, yaml.DirectiveToken: MARKER}


def held_shapes(text):
    """The SHAPES a text that loads holds, read from a YAML reader's tokens."""
    tokens = list(yaml.scan(text, Loader=LOADER))
    held = {CRLF} if "\r\n" in text else set()
    openings = []
    for token in tokens:
        if type(token) in TOKEN_SHAPES:
            held.add(TOKEN_SHAPES[type(token)])
        elif isinstance(token, yaml.KeyToken) and text.startswith("?", token.start_mark.index):
            held.add(COMPLEX_KEY)
        elif isinstance(token, (yaml.FlowSequenceStartToken, yaml.FlowMappingStartToken)):
            openings.append(token.start_mark.line)
        elif isinstance(token, (yaml.FlowSequenceEndToken, yaml.FlowMappingEndToken)):
            if openings.pop() != token.start_mark.line:
                held.add(FLOW_OVER_LINES)
    scalars = [(token.start_mark.index, token.end_mark.index)
               for token in tokens if isinstance(token, yaml.ScalarToken)]
    for mark in re.finditer(r"(?m)(?:^|(?<=[ \t]))#", text):
        if not any(start <= mark.start() < end for start, end in scalars):
            held.add(COMMENT)
    return held


class Draws:
    """Draws texts that load, counting those skipped."""

    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.skipped = 0

    def loading(self, make):
        while True:
            text = make(self.rng)
            if loads(text):
                return text
            self.skipped += 1

    def shapes(self, count):
        return [self.loading(shape_text) for _ in range(count)]

    def document(self, writer_class):
        """A document that loads, opening with `---`: of the scalar styles alone, or of every shape."""
        if writer_class is ShapeWriter:
            return self.loading(lambda rng: document_text(rng, explicit=True))
        return self.loading(lambda rng: "---\n" + yaml_scalar_styles.document(rng))

    def pool(self, make):
        """A few texts that a stream draws from again and again, as a stream of
        manifests written from a few templates repeats their shapes."""
        return [make() for _ in range(self.rng.choice(POOL_SIZES))]

    # Streams past the slicer's 2,000 lines.

    def joined_documents(self, writer_class):
        pool = self.pool(lambda: self.document(writer_class))
        lines = self.rng.randint(2000, 6000)
        documents = []
        while sum(document.count("\n") for document in documents) <= lines:
            documents.append(self.rng.choice(pool))
        return joined(documents)

    def small_documents(self, writer_class):
        """400 to 3,000 ConfigMaps with a few values each, under 1 MiB."""
        pool = self.pool(lambda: self.loading(lambda rng: config_map_data(rng, writer_class)))
        documents, size = [], 0
        for index in range(self.rng.randint(400, 3000)):
            document = (f"---\napiVersion: v1\nkind: ConfigMap\nmetadata:\n  name: cm-{index}\n"
                        + self.rng.choice(pool))
            size += len(document.encode())
            if size >= 1 << 20:
                break
            documents.append(document)
        return "".join(documents)

    def long_document(self, writer_class):
        """One mapping of 2,100 lines or more, of entries drawn from a pool,
        each under a key and with anchor names no other entry has."""
        pool = self.pool(lambda: self.loading(lambda rng: long_document_entry(rng, writer_class)))
        lines = []
        target = self.rng.randint(2100, 4000)
        while len(lines) <= target:
            lines.extend(numbered(self.rng.choice(pool), len(lines)).splitlines())
        return "\n".join(lines) + "\n"

    def long_streams(self, count):
        """(kind, text): each kind of stream in turn, of the scalar styles alone or of every shape."""
        kinds = [(make, writer_class) for make in (self.joined_documents, self.small_documents, self.long_document)
                 for writer_class in (NamedWriter, ShapeWriter)]
        return [(stream_kind(make.__name__, writer_class), self.loading(lambda rng: make(writer_class)))
                for make, writer_class in (kinds[index % len(kinds)] for index in range(count))]

    # Streams past 1 MiB.

    def large_stream(self, writer_class):
        """Documents drawn from a pool until the stream passes 1 MiB: past the
        first of each, its lines stand earlier in the stream."""
        pool = self.pool(lambda: self.document(writer_class))
        target = self.rng.randint(11, 20) << 17
        documents, size = [], 0
        while size <= target:
            documents.append(self.rng.choice(pool))
            size += len(documents[-1].encode())
        return joined(documents)

    def large_streams(self, count):
        writer_classes = [NamedWriter, ShapeWriter]
        return [(stream_kind("pooled_documents", writer_class), self.large_stream(writer_class))
                for writer_class in (writer_classes[index % 2] for index in range(count))]


POOL_SIZES = [1, 1, 2, 3, 5, 10, 50, 200]
TEMPLATE_KEY = "_N: "
TEMPLATE_NAMES = "T"


def stream_kind(make, writer_class):
    return f"{make} of {'every shape' if writer_class is ShapeWriter else 'scalar styles'}"


def config_map_data(rng, writer_class):
    writer = writer_class(rng)
    writer.mapping(2, 1)
    return "data:\n" + "\n".join(writer.lines) + "\n"


def long_document_entry(rng, writer_class):
    """A top-level entry of a long document, its key and anchor names to be numbered."""
    writer = writer_class(rng, names=TEMPLATE_NAMES)
    writer.value(writer.key() + TEMPLATE_KEY, 0, 0)
    return "\n".join(writer.lines) + "\n"


def numbered(entry, number):
    for mark in "&*":
        entry = entry.replace(mark + TEMPLATE_NAMES, f"{mark}e{number}_")
    return entry.replace(TEMPLATE_KEY, f"_{number}: ", 1)
