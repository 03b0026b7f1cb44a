"""Instructions of one compress on one core, counted by callgrind: a figure
that does not move with the machine's load, for comparing two builds.

    .venv/bin/python bench/compress_instructions.py [--inputs real,ci,generated]

Inputs: the real samples (tests/fixtures/real) one after the other; CI logs,
each real sample as a failing step of three runners (GitHub Actions, GitLab,
Jenkins), one log per runner, all compressed in turn; 1 MiB of generated
text (bench/generate_corpus.py, seed 0); `manifests`, 900 KB and 10 MB of
Kubernetes manifests (bench/generate_manifests.py), each compressed in turn.
Each count is that of a run that builds the input and compresses it, less
that of the same run without the compress, under `taskset -c 0` so that the call has one worker. Needs
valgrind. Run it with PYTHONPATH naming another build's directory to count
that build.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from generate_corpus import generate  # noqa: E402
from generate_manifests import generate as generate_manifests  # noqa: E402

REAL_SAMPLES = Path(__file__).resolve().parents[1] / "tests" / "fixtures" / "real"
# A failing step of each runner: its opening lines, then the tool's output, then its close.
RUNNER_STEPS = {
    "github": ("##[group]Run make check\nmake check\nshell: /usr/bin/bash -e {0}\n##[endgroup]\n",
               "##[error]Process completed with exit code 2.\n"),
    "gitlab": ("section_start:1718000000:step_script\r\x1b[0KExecuting step_script\n$ make check\n",
               "section_end:1718000001:step_script\r\x1b[0K\nERROR: Job failed: exit code 2\n"),
    "jenkins": ("[Pipeline] { (Check)\n[Pipeline] sh\n+ make check\n",
                "[Pipeline] }\nERROR: script returned exit code 2\nFinished: FAILURE\n"),
}


def real_samples():
    files = sorted(p for p in REAL_SAMPLES.rglob("*") if p.is_file() and p.name != "README.md")
    return [p.read_text(encoding="utf-8", errors="replace") for p in files]


def texts(name):
    if name == "real":
        return ["".join(sample if sample.endswith("\n") else sample + "\n" for sample in real_samples())]
    if name == "ci":
        return ["".join(head + sample + ("" if sample.endswith("\n") else "\n") + close for sample in real_samples())
                for head, close in RUNNER_STEPS.values()]
    if name == "generated":
        return [generate(1 << 20, seed=0)]
    if name == "manifests":
        return [generate_manifests(900_000), generate_manifests(10 << 20)]
    raise SystemExit(f"no input {name}")


def child(name, compress):
    import zantibrel

    inputs = texts(name)
    zantibrel.compress("warm up: loads the module's lazy statics\n" * 20)
    if compress:
        for text in inputs:
            zantibrel.compress(text)


def instructions(name, compress):
    with tempfile.TemporaryDirectory() as scratch:
        out = Path(scratch) / "callgrind.out"
        command = ["taskset", "-c", "0", "valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
                   sys.executable, __file__, "--child", name] + (["--compress"] if compress else [])
        subprocess.run(command, check=True, capture_output=True, env=dict(os.environ, PYTHONHASHSEED="0"))
        totals = re.search(r"^(?:summary|totals): (\d+)", out.read_text(), re.M)
        return int(totals.group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--inputs", default="real,ci,generated", help="comma-separated among real, ci, generated, manifests")
    parser.add_argument("--child", help=argparse.SUPPRESS)
    parser.add_argument("--compress", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.child:
        child(args.child, args.compress)
        return
    for name in args.inputs.split(","):
        count = instructions(name, True) - instructions(name, False)
        size = sum(len(text.encode()) for text in texts(name))
        print(f"{name:10s} {size / (1 << 20):6.2f} MiB  {count / 1e6:9.1f} M instructions", flush=True)


if __name__ == "__main__":
    main()
