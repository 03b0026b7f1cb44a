"""Prints one line of hashes per input: the compress result (its measured time
blanked) and the restored text, over generated text, every test fixture and
every real sample.

Two runs compared line by line tell whether a change left every result
byte-identical:

    .venv/bin/python scripts/golden_results.py > before.txt
    (change, reinstall the module)
    .venv/bin/python scripts/golden_results.py > after.txt && diff before.txt after.txt

`--quick` leaves out the 24 MB input. `--yaml-seeds 94,95` adds the texts of the
YAML sweep (bench/yaml_sweep.py) of those seeds and the machine's real YAML
files, `--colour` the colour twins (bench/colour_twins.py), `--module-path DIR`
measures the module built in DIR instead of the installed one.
"""
import argparse
import hashlib
import importlib
import importlib.util
import json
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "bench"))
from generate_corpus import generate  # noqa: E402

zantibrel = None

SEEDS = (0, 1, 2, 3)
SIZES = (4096, 300_000, 2_000_000)
LARGE_SIZE = 24_000_000


def path_heavy(size, seed=7):
    """Lines dense with file paths, which the path compressor and the
    dictionary work hardest on."""
    rng = random.Random(seed)
    roots = ["/home/dev/app", "/srv/build/out", "/usr/lib/python3.12", "C:\\Users\\dev\\proj"]
    words = ["src", "core", "util", "net", "io", "main", "test", "lib", "vendor", "gen"]
    lines, total = [], 0
    while total < size:
        root = rng.choice(roots)
        sep = "\\" if root.startswith("C:") else "/"
        path = sep.join([root, *rng.choices(words, k=rng.randint(1, 5))]) + rng.choice([".py", ".rs", ".c", ".h", ".ts"])
        line = f"{rng.choice(['compiling', 'error in', 'reading', 'warning:'])} {path}:{rng.randint(1, 999)}\n"
        lines.append(line)
        total += len(line)
    return "".join(lines)


def inputs(quick):
    for seed in SEEDS:
        for size in SIZES:
            yield f"generated/{size}/seed{seed}", generate(size, seed)
    if not quick:
        yield f"generated/{LARGE_SIZE}", generate(LARGE_SIZE, 0)
    yield "path_heavy", path_heavy(8_000_000 if not quick else 1_500_000)
    fixtures = ROOT / "tests" / "fixtures"
    for path in sorted(p for p in fixtures.rglob("*") if p.is_file() and p.name != "README.md"):
        try:
            text = path.read_text(encoding="utf-8")
        except UnicodeDecodeError:
            continue
        yield str(path.relative_to(fixtures)), text


def yaml_sweep_inputs(seeds):
    """The texts the YAML sweep reads, seed by seed, then the real YAML files."""
    import yaml_sweep
    for seed in seeds:
        for index, text in enumerate(yaml_sweep.documents(seed, 1500)):
            yield f"yaml/{seed}/generated/{index}", text
        draws = yaml_sweep.Draws(seed)
        for family, texts in [("shapes", draws.shapes(2000)), ("long", draws.long_streams(60)),
                              ("large", draws.large_streams(6))]:
            for index, text in enumerate(texts):
                yield f"yaml/{seed}/{family}/{index}", text[1] if isinstance(text, tuple) else text
    for name, text in yaml_sweep.real_texts():
        yield f"yaml/real/{name}", text


def colour_twin_inputs():
    # Loaded by its path: the tests' own colour_twins, which it reads, has its name.
    spec = importlib.util.spec_from_file_location("colour_twin_bench", ROOT / "bench" / "colour_twins.py")
    colour_twins = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(colour_twins)
    for _, name, plain, coloured in colour_twins.twins():
        yield f"colour/{name}/plain", plain
        yield f"colour/{name}/coloured", coloured


def digest(text):
    return hashlib.sha256(text.encode("utf-8", "surrogatepass")).hexdigest()[:16]


def result_line(name, text):
    try:
        packed = zantibrel.compress(text)
    except Exception as error:  # a refusal is a result too
        return f"{name} compress-error {type(error).__name__}: {error}"
    record = json.loads(packed)
    record["metadata"]["processing_time_ms"] = 0
    blanked = json.dumps(record, sort_keys=False, ensure_ascii=False)
    try:
        restored = digest(zantibrel.decompress(packed))
    except Exception as error:
        restored = f"decompress-error {type(error).__name__}: {error}"
    return f"{name} {digest(blanked)} {restored}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quick", action="store_true", help="leave out the 24 MB input")
    parser.add_argument("--yaml-seeds", default="", help="comma-separated seeds of the YAML sweep's texts to add")
    parser.add_argument("--colour", action="store_true", help="add the colour twins")
    parser.add_argument("--module-path", help="a directory put first on sys.path to import the module from")
    args = parser.parse_args()
    if args.module_path:
        sys.path.insert(0, args.module_path)
    global zantibrel
    zantibrel = importlib.import_module("zantibrel")
    families = [inputs(args.quick)]
    if args.yaml_seeds:
        families.append(yaml_sweep_inputs([int(seed) for seed in args.yaml_seeds.split(",")]))
    if args.colour:
        families.append(colour_twin_inputs())
    for family in families:
        for name, text in family:
            print(result_line(name, text), flush=True)


if __name__ == "__main__":
    main()
