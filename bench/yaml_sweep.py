"""YAML documents through a round trip, loaded with a YAML library before
and after: how many come back loading to other data, and how many no longer
load.

    .venv/bin/python bench/yaml_sweep.py [--count 1500] [--seed 94] [--real] [--show 3]

The generated documents mix every style of scalar (tests/python/yaml_scalar_styles.py).
`--real` adds the YAML files of this machine (`*.yml`, `*.yaml` outside /proc,
/sys and the build trees) and of tests/fixtures, each that loads before.
A benchmark reports; nothing here passes or fails.
"""
import argparse
import os
import sys
from pathlib import Path

import yaml

import zantibrel

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "python"))
from yaml_scalar_styles import documents  # noqa: E402

LOADER = getattr(yaml, "CSafeLoader", yaml.SafeLoader)
SKIPPED_TREES = ("/proc", "/sys", "/dev")


def loaded(text):
    return list(yaml.load_all(text, Loader=LOADER))


def outcome(text):
    """'same', 'changed' or 'unparsable' for a text that loads."""
    back = zantibrel.decompress(zantibrel.compress(text))
    try:
        return "same" if loaded(back) == loaded(text) else "changed"
    except yaml.YAMLError:
        return "unparsable"


def real_yaml_files():
    for top, dirs, files in os.walk("/"):
        if top.startswith(SKIPPED_TREES) or "/build/" in top + "/" or "/.git" in top:
            dirs[:] = []
            continue
        for name in files:
            if name.endswith((".yml", ".yaml")):
                yield Path(top) / name
    yield from (ROOT / "tests" / "fixtures").rglob("*")


def readable_yaml(path):
    try:
        text = path.read_text(encoding="utf-8")
        loaded(text)
        return text
    except (OSError, UnicodeDecodeError, ValueError, yaml.YAMLError, RecursionError):
        return None


def report(name, texts, show):
    counts = {"same": 0, "changed": 0, "unparsable": 0}
    for label, text in texts:
        result = outcome(text)
        counts[result] += 1
        if result != "same" and show > 0:
            show -= 1
            print(f"  {result}: {label}: {text[:300]!r}")
    print(f"{name}: {sum(counts.values())} documents, {counts['changed']} changed, "
          f"{counts['unparsable']} unparsable")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--count", type=int, default=1500)
    parser.add_argument("--seed", type=int, default=94)
    parser.add_argument("--real", action="store_true")
    parser.add_argument("--show", type=int, default=0, help="print this many changed texts")
    args = parser.parse_args()
    generated = documents(args.seed, args.count)
    report("generated", ((f"#{i}", text) for i, text in enumerate(generated)), args.show)
    if args.real:
        files = {path.resolve() for path in real_yaml_files() if path.is_file()}
        texts = ((str(path), text) for path in sorted(files)
                 if path.suffix in (".yml", ".yaml") or "yaml" in path.name
                 if (text := readable_yaml(path)) is not None)
        report("real files", texts, args.show)


if __name__ == "__main__":
    main()
