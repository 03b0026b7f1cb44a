"""Seeded YAML documents written by a YAML library: quoted and plain scalars
of every type, block scalars, anchors, streams of documents, comments and
blank lines between sections, for the tests that a document comes back with
the same data."""
import random

import yaml

STR = "tag:yaml.org,2002:str"
MAP = "tag:yaml.org,2002:map"
SEQ = "tag:yaml.org,2002:seq"

# Strings a YAML reader reads as another type when they stand unquoted.
LOOK_ALIKES = [
    "true", "True", "false", "yes", "Yes", "no", "NO", "on", "off", "y", "n", "null", "Null", "~", "",
    "0755", "0o17", "22:22", "190:20:30", "0x1F", "0b101", "007", "1_000", "1e3", "-1.5", "+12", ".5",
    ".inf", "-.Inf", ".nan", "2024-01-01", "2001-12-14t21:59:43.10-05:00", "12345678901234567890",
    "3.10", "8080", "0", "=", "<<",
]
PLAIN_STRINGS = [
    "nginx:1.25", "web", "ubuntu-latest", "/usr/local/bin/app", "ReadWriteOnce", "value with spaces",
    "a-b_c.d", "Always", "v1", "apps/v1", "http://example.org/x?y=1", "x86_64", "IfNotPresent",
]
QUOTED_STRINGS = ["has: colon", "has #hash", " leading blank", "trailing blank ", "- dash", "{brace}",
                  "[bracket]", "*star", "&amp", "!bang", "%pct", "@at", "`tick", "quote ' inside",
                  'dq " inside', "back\\slash", "tab\there", "ünïcødé"]
PLAIN_TYPED = ["42", "-7", "3.14", "1e-3", "true", "false", "null", "~", "0x1F", "0755", "22:22",
               "2024-01-01", "yes", "off", ".inf", "1_000"]
WORDS = ["alpha", "beta", "gamma", "delta", "error", "build", "step", "image", "port", "name", "run",
         "cache", "deploy", "spec", "data", "labels", "env", "volume", "python-version", "containerPort"]


def scalar(value, style=None):
    """A string in the given style (None: plain, where a reader reads it so)."""
    return yaml.ScalarNode(STR, value, style=style)


def plain(value):
    """A plain scalar, typed by the reader as it reads it."""
    return yaml.ScalarNode(yaml.resolver.Resolver().resolve(yaml.ScalarNode, value, (True, False)), value)


def block_text(rng):
    """A text for a block scalar: a script's or a message's lines, with empty
    lines among them and, for a scalar that keeps them, after them."""
    lines = [" ".join(rng.choice(WORDS) for _ in range(rng.randint(1, 5))) for _ in range(rng.randint(1, 4))]
    if rng.random() < 0.2:
        lines.append("  indented " + rng.choice(WORDS))
    for _ in range(rng.choice([0, 0, 1, 2])):
        lines.insert(rng.randint(1, len(lines)), "")
    if lines[-1] == "":
        lines.append(rng.choice(WORDS))
    return "\n".join(lines) + rng.choice(["", "\n", "\n", "\n\n", "\n\n\n"])


def random_scalar(rng):
    kind = rng.random()
    if kind < 0.25:
        return scalar(rng.choice(LOOK_ALIKES), rng.choice(["'", '"']))
    if kind < 0.4:
        return plain(rng.choice(PLAIN_TYPED))
    if kind < 0.55:
        return plain(rng.choice(PLAIN_STRINGS))
    if kind < 0.65:
        return scalar(rng.choice(QUOTED_STRINGS), '"' if rng.random() < 0.5 else None)
    if kind < 0.8:
        # A folded scalar of several lines is written with blank lines between them.
        return scalar(block_text(rng), "|" if rng.random() < 0.7 else ">")
    if kind < 0.9:
        return plain(str(rng.randint(-10**6, 10**6)))
    long_text = "/".join(rng.choice(WORDS) for _ in range(rng.randint(20, 30)))
    return scalar(long_text, rng.choice([None, '"']))


def random_key(rng):
    key = rng.choice(WORDS) + ("_" + rng.choice(WORDS) if rng.random() < 0.4 else "")
    return plain(key) if rng.random() < 0.8 else scalar(rng.choice(LOOK_ALIKES[:12]) or "k", '"')


def random_node(rng, depth, anchors):
    if anchors and rng.random() < 0.08:
        return rng.choice(anchors)
    roll = rng.random()
    if depth >= 4 or roll < 0.45:
        return random_scalar(rng)
    if roll < 0.7:
        node = yaml.SequenceNode(SEQ, [random_node(rng, depth + 1, anchors) for _ in range(rng.randint(0, 5))])
    else:
        node = random_mapping(rng, depth + 1, anchors, rng.randint(0, 5))
    if rng.random() < 0.04:
        anchors.append(node)
    return node


def random_mapping(rng, depth, anchors, members):
    pairs, seen = [], set()
    for _ in range(members):
        key = random_key(rng)
        if key.value in seen:
            continue
        seen.add(key.value)
        pairs.append((key, random_node(rng, depth, anchors)))
    return yaml.MappingNode(MAP, pairs)


def block_scalar_lines(lines):
    """For each line inside a block scalar (its header excluded), the header's
    indicators ("|", ">+", ...); None for the others."""
    inside, header_indent, header = [], None, None
    for line in lines:
        indent = len(line) - len(line.lstrip(" "))
        if header_indent is not None and (not line.strip() or indent > header_indent):
            inside.append(header)
            continue
        header_indent = None
        inside.append(None)
        header = line.rstrip().rsplit(" ", 1)[-1]
        if header.lstrip("|>") != header and len(header) <= 3:
            header_indent = indent
    return inside


def with_comments_and_blank_lines(text, rng):
    """Comment lines and blank lines between sections, never inside a block scalar."""
    lines = text.split("\n")
    inside = block_scalar_lines(lines)
    out = []
    for index, line in enumerate(lines):
        opens_key = line.lstrip(" ")[:1] not in ("-", "#", "") and (": " in line or line.endswith(":"))
        if index > 0 and not inside[index] and not line.startswith("---") and opens_key:
            roll = rng.random()
            # A kept block scalar takes the blank lines after it as its own.
            if roll < 0.15 and "+" not in (inside[index - 1] or ""):
                out.append("")
            elif roll < 0.25:
                out.append(" " * (len(line) - len(line.lstrip(" "))) + "# " + rng.choice(WORDS) + " section")
        out.append(line)
    return "\n".join(out)


def random_stream(rng):
    """A text of one to five documents and the library's reading of it."""
    documents = []
    for _ in range(rng.choice([1, 1, 1, 2, 5])):
        anchors = []
        documents.append(random_mapping(rng, 0, anchors, rng.randint(4, 9)))
    text = yaml.serialize_all(documents, explicit_start=len(documents) > 1 or rng.random() < 0.3, width=10**6,
                              allow_unicode=True)
    return with_comments_and_blank_lines(text, rng)


def documents(seed, count):
    rng = random.Random(seed)
    return [random_stream(rng) for _ in range(count)]


class Literal(str):
    """A text the dumper writes as a literal block scalar ("|")."""


class ListingDumper(getattr(yaml, "CSafeDumper", yaml.SafeDumper)):
    pass


ListingDumper.add_representer(
    Literal, lambda dumper, text: dumper.represent_scalar(STR, str(text), style="|"))


def text_of_lines(rng):
    """A text holding line feeds, some of them in a row: in block context the
    library writes it quoted over several lines or as a literal block, in a
    flow collection quoted over several lines, each empty line a line feed."""
    return "\n".join(" ".join(rng.choice(WORDS) for _ in range(rng.randint(1, 3)))
                     if rng.random() < 0.8 else "" for _ in range(rng.randint(2, 4))).strip("\n") + "\nend"


def kubectl_item(rng, i, texts_of_lines):
    """An object as `kubectl get -o yaml` lists it: metadata, a spec with
    containers and their nested lists, a status with conditions; now and
    then (at the rate given) a text of several lines."""
    containers = [{"name": rng.choice(WORDS), "image": f"registry.example.org/{rng.choice(WORDS)}:1.{i % 30}",
                   "args": [rng.choice(WORDS) for _ in range(rng.randint(0, 3))],
                   "ports": [{"containerPort": rng.choice([80, 443, 8080]), "protocol": "TCP"}]}
                  for _ in range(rng.randint(1, 2))]
    item = {"apiVersion": "v1", "kind": "Pod",
            "metadata": {"name": f"web-{i}", "namespace": rng.choice(["default", "shop"]),
                         "labels": {"app": rng.choice(WORDS)}},
            "spec": {"containers": containers},
            "status": {"phase": rng.choice(["Running", "Pending"]),
                       "conditions": [{"type": kind, "status": rng.choice(["True", "False"])}
                                      for kind in ("Ready", "PodScheduled")]}}
    if rng.random() < texts_of_lines:
        item["metadata"]["annotations"] = {"description": text_of_lines(rng)}
    if rng.random() < 0.1:
        item["spec"]["matrix"] = [[rng.randint(0, 9) for _ in range(rng.randint(1, 3))] for _ in range(2)]
    return item


def record_item(rng, i, texts_of_lines):
    """A small object: an id, a name, now and then a list or (at the rate
    given) a text of several lines."""
    item = {"id": i, "name": f"n{i}"}
    if rng.random() < texts_of_lines:
        item["note"] = text_of_lines(rng)
    if rng.random() < 0.15:
        item["tags"] = [rng.choice(WORDS), text_of_lines(rng) if rng.random() < texts_of_lines else rng.randint(0, 99)]
    return item


def as_literal_blocks(value, rng):
    """The value with some of its texts of several lines marked for literal blocks."""
    if isinstance(value, dict):
        return {key: as_literal_blocks(member, rng) for key, member in value.items()}
    if isinstance(value, list):
        return [as_literal_blocks(member, rng) for member in value]
    if isinstance(value, str) and "\n" in value and rng.random() < 0.5:
        return Literal(value)
    return value


def listing(rng, count):
    """A list of `count` objects, as kubectl writes a List or as a bare list
    or a mapping holding one, in block style, block style with flow leaves,
    or flow style."""
    # kubectl's objects in lists of up to five hundred (past the slicer's
    # 2,000 lines, within a test's time); small objects in any.
    make = kubectl_item if count <= 500 and rng.random() < 0.5 else record_item
    # A text of several lines written quoted leaves the document as the yaml
    # plugin found it: some documents hold none, so that its cut is tried.
    texts_of_lines = rng.choice([0, 0, 0.01, 0.15])
    items = [make(rng, i, texts_of_lines) for i in range(count)]
    shape = rng.choice(["list", "items", "bare"])
    if shape == "list":
        data = {"apiVersion": "v1", "items": items, "kind": "List", "metadata": {"resourceVersion": ""}}
    else:
        data = {"items": items} if shape == "items" else items
    flow_style = rng.choice([False, None, True])
    if flow_style is False:
        data = as_literal_blocks(data, rng)
    return yaml.dump(data, Dumper=ListingDumper, default_flow_style=flow_style, allow_unicode=True)


def listings(seed, counts):
    rng = random.Random(seed)
    return [listing(rng, count) for count in counts]
