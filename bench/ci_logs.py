"""Multi-step CI logs made from the real tool output of tests/fixtures/real, and their savings.

    .venv/bin/python bench/ci_logs.py [--passing DIR] [--write DIR] [--size 200000]

For each of six runners (GitHub Actions, Jenkins, GitLab, Azure Pipelines, Travis, TeamCity) it
makes two logs of about `--size` bytes: one passing, whose steps run the samples in which no line
names trouble (or the files of `--passing`, output of passing runs made on this machine) and whose
runner closes every step and the run in its own words of success; one failing, whose steps run
every sample and whose last step fails in the runner's words. It prints
the result bytes over the input bytes of each log and of all passing and all failing logs
together; with `--write` it also writes the logs there (for a profiler's runs).
"""
import argparse
import random
import re
from pathlib import Path

import zantibrel

REAL_SAMPLES = Path(__file__).resolve().parents[1] / "tests" / "fixtures" / "real"
# Lines that name trouble, as a reader finds them (wider than any word list of the module).
TROUBLE = re.compile(r"(?i)\b(errors?|fail(ed|ure|s)?|fatal|exception|traceback|panic|denied|refused|cannot|"
                     r"could not|unable to|not found|no such file|undefined|killed|timed out|aborted|conflicts?)\b")

# Per runner: a step's opening, its close, the run's passing end, a failing step's verdict and the run's failing end.
RUNNERS = {
    "github": ("##[group]Run make {name}\nmake {name}\nshell: /usr/bin/bash -e {{0}}\n##[endgroup]\n", "",
               "Post job cleanup.\nCleaning up orphan processes\n", "##[error]Process completed with exit code 2.\n",
               "Post job cleanup.\nCleaning up orphan processes\n"),
    "jenkins": ("[Pipeline] stage\n[Pipeline] {{ ({name})\n[Pipeline] sh\n+ make {name}\n", "[Pipeline] }}\n[Pipeline] // stage\n",
                "[Pipeline] End of Pipeline\nFinished: SUCCESS\n", "",
                "[Pipeline] End of Pipeline\nERROR: script returned exit code 2\nFinished: FAILURE\n"),
    "gitlab": ("section_start:1718000000:{name}\r\x1b[0K$ make {name}\n", "section_end:1718000001:{name}\r\x1b[0K\n",
               "Job succeeded\n", "", "ERROR: Job failed: exit code 2\n"),
    "azure": ("##[section]Starting: {name}\n", "##[section]Finishing: {name}\n", "", "##[error]Bash exited with code '2'.\n", ""),
    "travis": ("travis_fold:start:{name}\n$ make {name}\n", "travis_fold:end:{name}\nThe command \"make {name}\" exited with {code}.\n",
               "Done. Your build exited with 0.\n", "", "Done. Your build exited with 1.\n"),
    "teamcity": ("##teamcity[blockOpened name='{name}']\n", "##teamcity[blockClosed name='{name}']\n",
                 "##teamcity[buildStatus status='SUCCESS' text='Tests passed']\n",
                 "##teamcity[buildProblem description='Process exited with code 2']\n",
                 "##teamcity[buildStatus status='FAILURE' text='Build failed']\n"),
}
HEADERS = {"gitlab": "Running with gitlab-runner 17.2.1 (4b1fe1a9)\n", "jenkins": "Started by user admin\n[Pipeline] Start of Pipeline\n"}


def samples(folder=REAL_SAMPLES):
    """Every sample's text, and whether it is passing output: no line names trouble."""
    out = []
    for path in sorted(folder.rglob("*")):
        if path.is_file() and path.name != "README.md":
            text = path.read_text(encoding="utf-8", errors="replace")
            out.append((path.stem, text if text.endswith("\n") else text + "\n", not TROUBLE.search(text)))
    return out


def ci_log(runner, pieces, passing, size, rng):
    opening, close, passed_end, failed_verdict, failed_end = RUNNERS[runner]
    text = HEADERS.get(runner, "")
    step = 0
    while len(text) < size:
        step += 1
        name, body, _ = rng.choice(pieces)
        last = len(text) + len(body) >= size
        fails = last and not passing
        text += opening.format(name=f"{name}_{step}") + body
        text += failed_verdict if fails else ""
        text += close.format(name=f"{name}_{step}", code=2 if fails else 0)
    return text + (passed_end if passing else failed_end)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--passing", type=Path)
    parser.add_argument("--write", type=Path)
    parser.add_argument("--size", type=int, default=200_000)
    args = parser.parse_args()
    every = samples()
    passing_pieces = [piece for piece in (samples(args.passing) if args.passing else every) if piece[2]]
    totals = {True: [0, 0], False: [0, 0]}
    for runner in RUNNERS:
        for passing in (True, False):
            rng = random.Random(f"{runner}{passing}")
            text = ci_log(runner, passing_pieces if passing else every, passing, args.size, rng)
            result = len(zantibrel.compress(text).encode())
            kind = "passing" if passing else "failing"
            print(f"{runner:9} {kind}: {len(text.encode()):7} bytes, result {result:7} bytes, result / input {result / len(text.encode()):.3f}")
            totals[passing][0] += len(text.encode())
            totals[passing][1] += result
            if args.write:
                args.write.mkdir(parents=True, exist_ok=True)
                (args.write / f"{runner}_{kind}.log").write_text(text, encoding="utf-8")
    for passing, (size, result) in totals.items():
        print(f"all {'passing' if passing else 'failing'}: {size} bytes, result {result} bytes, result / input {result / size:.3f}")


if __name__ == "__main__":
    main()
