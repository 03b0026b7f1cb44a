"""Seeded YAML texts whose values a chunk cut past 1 MiB falls inside, and
documents whose first key is written in another shape:
- one scalar longer than a chunk, in every style a reader reads over blank
  lines (literal, kept literal, folded, folded strip, plain, single- and
  double-quoted), under a few keys, with blank lines, deeper lines and
  trailing blanks among its lines;
- a stream of Services holding one ConfigMap whose `init.sql: |` is a script
  of 3,000 lines with blank lines, at a given place in the stream;
- a document whose first key holds a blank, is quoted, or is a complex key
  (`? key` then `: value`).
Every text is one a YAML reader loads."""
import random

WORDS = ["alpha", "beta", "gamma", "delta", "nginx", "db", "redis", "api", "worker", "pending", "ready",
         "backend", "error", "build", "step", "image", "port", "cache", "deploy", "spec"]
LONG_SCALAR_STYLES = ["|", "|+", ">", ">-", "plain", "'", '"']


def words(rng, low=1, high=6):
    return " ".join(rng.choice(WORDS) for _ in range(rng.randint(low, high)))


def scalar_lines(rng, size, indent, deeper):
    """Lines of at least `size` bytes at `indent`, with runs of blank lines
    among them; with `deeper`, some lines open deeper and end with blanks."""
    lines, total = [], 0
    while total < size:
        # The first line sets a block scalar's indentation.
        extra = " " * rng.choice([1, 2, 4]) if deeper and lines and rng.random() < 0.1 else ""
        trailing = " " * rng.choice([1, 2]) if deeper and rng.random() < 0.05 else ""
        lines.append(" " * indent + extra + words(rng) + trailing)
        if rng.random() < 0.4:
            lines.extend([""] * rng.choice([1, 1, 2, 3]))
        total += len(lines[-1]) + 1
    while not lines[-1]:
        lines.pop()
    return lines


def long_scalar(rng, style, size):
    """A document whose `data.body` is one scalar of `size` bytes or more in `style`."""
    head = [f"name: {words(rng, 1, 2)}", "data:", f"  before: {words(rng)}"]
    tail = [f"  after: {words(rng)}", f"kind: {words(rng, 1, 1)}"]
    if style in ("|", "|+", ">", ">-"):
        body = [f"  body: {style}"] + scalar_lines(rng, size, 4, deeper=True)
    elif style == "plain":
        body = [f"  body: {words(rng)}"] + scalar_lines(rng, size, 4, deeper=False)
    else:
        lines = scalar_lines(rng, size, 4, deeper=False)
        body = [f"  body: {style}{words(rng)}"] + lines[:-1] + [lines[-1] + style]
    return "\n".join(head + body + tail) + "\n"


SERVICE = """---
apiVersion: v1
kind: Service
metadata:
  name: svc-{index}
  labels:
    app: {name}
spec:
  selector:
    app: {name}
  ports:
    - port: {port}
      targetPort: {target}
"""


def sql_script(rng, lines):
    """A script of `lines` lines in statements parted by blank lines, as an init script is written."""
    out = []
    while len(out) < lines:
        table = f"{rng.choice(WORDS)}_{rng.randint(0, 999)}"
        out.append(f"CREATE TABLE IF NOT EXISTS {table} (")
        out.extend(f"  {rng.choice(WORDS)}_{column} {rng.choice(['TEXT', 'INTEGER', 'BIGINT', 'TIMESTAMP'])},"
                   for column in range(rng.randint(2, 8)))
        out.append("  id SERIAL PRIMARY KEY")
        out.append(");")
        out.append("")
        out.append(f"-- seed rows of {table}")
        for _ in range(rng.randint(2, 12)):
            out.append(f"INSERT INTO {table} (id, name, status, created_at) VALUES ({rng.randint(1, 99999)}, "
                       f"'{words(rng, 1, 3)}', '{rng.choice(WORDS)}', now());")
        out.append("")
    return out[:lines]


def config_map(rng, script_lines=3000):
    script = "\n".join(("    " + line) if line else "" for line in sql_script(rng, script_lines))
    return ("---\napiVersion: v1\nkind: ConfigMap\nmetadata:\n  name: db-init\ndata:\n"
            f"  init.sql: |\n{script}\n  level: info\n")


def config_map_stream(rng, size, place):
    """Services of about `size` bytes in all, the ConfigMap at `place` (0 to 1) of the way."""
    services = []
    total = 0
    while total < size:
        services.append(SERVICE.format(index=len(services), name=rng.choice(WORDS), port=rng.choice([80, 443, 8080]),
                                       target=rng.randint(1024, 9999)))
        total += len(services[-1])
    at = round(place * len(services))
    return "".join(services[:at] + [config_map(rng)] + services[at:])


FIRST_KEY_SHAPES = ["blank", "single-quoted", "double-quoted", "complex"]


def with_first_key(text, shape, rng):
    """The document with its first key (a plain one at the margin) written in `shape`."""
    first, _, rest = text.partition("\n")
    key, _, value = first.partition(":")
    name = f"{key.replace('_', ' ')} {rng.choice(WORDS)}"
    if shape == "complex":
        return f"? {name}\n:{value}\n{rest}"
    quote = {"single-quoted": "'", "double-quoted": '"'}.get(shape, "")
    return f"{quote}{name}{quote}:{value}\n{rest}"


def first_key_documents(texts, seed):
    """(shape, text) for each text, the shapes in turn."""
    rng = random.Random(seed)
    return [(FIRST_KEY_SHAPES[index % len(FIRST_KEY_SHAPES)],
             with_first_key(text, FIRST_KEY_SHAPES[index % len(FIRST_KEY_SHAPES)], rng))
            for index, text in enumerate(texts)]
