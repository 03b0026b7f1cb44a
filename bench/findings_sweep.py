"""Findings sweep: items of a report that come back neither kept nor counted.

usage: .venv/bin/python bench/findings_sweep.py [--cases N] [--seed S] [--show K]

Generates reports whose items (eslint findings and the other reports whose compact forms keep
"the first N" of something: npm deprecation warnings, tsc diagnostics, gcc warnings, maven
warnings, pytest failures, ...) each hold a name of their own, runs
decompress(compress(text)) over each and counts, per generator:
  items    the items written
  missing  items whose own name the restored text no longer holds
  counted  what the restored text's notes count as left out ("N … suppressed", "N … truncated",
           "N … omitted")
  lost     missing items beyond what the notes count: items gone unsaid (goal 0)
The eslint outputs come with and without each kind of command line a terminal or a CI log shows
before them. It asserts nothing: it is a lens, not a test.
"""
import argparse, json, random, re, sys
from collections import defaultdict

import zantibrel

COUNT_NOTE = re.compile(r"(\d+)\b[^\n\d]*?\b(suppressed|truncated|omitted)", re.I)
ESLINT_COMMANDS = ["", "npx eslint src\n", "$ eslint .\n", "> eslint src/**/*.ts\n", "> app@1.0.0 lint\n> eslint src\n\n"]
ESLINT_RULES = [("error", "is defined but never used", "no-unused-vars"), ("error", "is not defined", "no-undef"),
                ("warning", "Unexpected console statement", "no-console"), ("error", "is assigned a value but never used", "no-unused-vars"),
                ("warning", "Missing semicolon", "semi"), ("error", "Expected '===' and instead saw '=='", "eqeqeq")]


def eslint_case(rng, command):
    files = rng.randint(1, 4)
    lines, names, errors, warnings = [command.rstrip("\n")] if command else [], [], 0, 0
    for f in range(files):
        lines.append(f"/home/ci/app/src/mod{f}/file{f}.js")
        for j in range(rng.randint(1, 12)):
            level, message, rule = rng.choice(ESLINT_RULES)
            name = f"f{f}x{j}v"
            names.append(name)
            errors += level == "error"
            warnings += level == "warning"
            lines.append(f"  {j + 1}:{rng.randint(1, 40)}  {level:<7}  '{name}' {message}  {rule}")
        lines.append("")
    problems = errors + warnings
    lines.append(f"\u2716 {problems} problems ({errors} errors, {warnings} warnings)")
    return "\n".join(lines) + "\n", names


def npm_case(rng, command):
    warnings = rng.randint(1, 6)
    names = [f"pkg{j}q{rng.randint(0, 999)}" for j in range(warnings)]
    warn_lines = [f"npm WARN deprecated {name}@1.0.{j}: This module is not supported" for j, name in enumerate(names)]
    added = f"added {rng.randint(100, 900)} packages, and audited {rng.randint(900, 999)} packages in {rng.randint(1, 9)}s"
    body = warn_lines + [added] if rng.random() < 0.5 else [added] + warn_lines
    if rng.random() < 0.5:
        body += ["", "12 packages are looking for funding", "  run `npm fund` for details", "", "found 0 vulnerabilities"]
    return (command + "\n".join(body) + "\n"), names


def tsc_case(rng, command):
    names = [f"tsName{j}z" for j in range(rng.randint(1, 14))]
    lines = [f"src/file{j % 3}.ts:{j + 1}:5 - error TS2304: Cannot find name '{name}'." for j, name in enumerate(names)]
    lines.append(f"Found {len(names)} errors in 3 files.")
    return command + "\n".join(lines) + "\n", names


def gcc_case(rng, command):
    names = [f"gccVar{j}w" for j in range(rng.randint(1, 12))]
    lines = [f"src/unit.c:{j + 10}:5: warning: unused variable '{name}' [-Wunused-variable]" for j, name in enumerate(names)]
    lines.append("gcc -c src/unit.c -o unit.o")
    return command + "\n".join(lines) + "\n", names


def junit_case(rng, command):
    names = [f"test_case{j}k" for j in range(rng.randint(1, 25))]
    cases = "".join(f'<testcase classname="pkg.Mod" name="{name}" time="0.01"><failure message="boom {j}">trace</failure></testcase>\n'
                    for j, name in enumerate(names))
    xml = f'<testsuite name="S" tests="{len(names) + 1}" failures="{len(names)}">\n<testcase classname="pkg.Mod" name="ok" time="0.01"/>\n' + cases + "</testsuite>"
    return command + xml + "\n", names


def sarif_case(rng, command):
    names = [f"sarifFinding{j}q" for j in range(rng.randint(1, 30))]
    results = ",".join('{"level":"error","ruleId":"R%d","message":{"text":"%s is wrong"},"locations":[{"physicalLocation":'
                       '{"artifactLocation":{"uri":"src/a.c"},"region":{"startLine":%d}}}]}' % (j % 5, name, j + 1)
                       for j, name in enumerate(names))
    document = '{"version":"2.1.0","$schema":"sarif","runs":[{"tool":{"driver":{"name":"scan"}},"results":[' + results + "]}]}"
    return json.dumps(json.loads(document), indent=2) + "\n", names


def access_case(rng, command):
    names = [f"/missing{j}z" for j in range(rng.randint(1, 14))]
    lines = []
    for j, name in enumerate(names):
        for _ in range(rng.randint(1, 3)):
            lines.append(f'10.0.0.{j} - - [10/Oct/2023:13:55:{j % 60:02d} +0000] "GET {name} HTTP/1.1" 404 512 "-" "curl/8.0"')
    for j in range(rng.randint(8, 20)):
        lines.append(f'10.0.1.{j} - - [10/Oct/2023:13:56:{j % 60:02d} +0000] "GET /index.html HTTP/1.1" 200 2048 "-" "curl/8.0"')
    rng.shuffle(lines)
    return command + "\n".join(lines) + "\n", names


def maven_case(rng, command):
    names = [f"Unit{j}w" for j in range(rng.randint(1, 12))]
    message = rng.choice(["unchecked call to add(E) as a member of the raw type java.util.List",
                          "[deprecation] getFoo() in Bar has been deprecated"])
    lines = ["[INFO] --- maven-compiler-plugin:3.11.0:compile (default-compile) @ app ---"]
    lines += [f"[WARNING] /home/ci/app/src/main/java/app/{name}.java:[{j + 3},9] {message}" for j, name in enumerate(names)]
    lines.append("[INFO] BUILD SUCCESS")
    return command + "\n".join(lines) + "\n", names


def traceback_case(rng, command):
    names = [f"step{j}fn" for j in range(rng.randint(1, 40))]
    lines = ["Traceback (most recent call last):"]
    for j, name in enumerate(names):
        lines += [f'  File "/srv/app/mod{j % 4}.py", line {j + 10}, in {name}', f"    return next_step(value{j})"]
    lines.append("ValueError: the value is out of range")
    return command + "\n".join(lines) + "\n", names


GENERATORS = {
    "eslint": (eslint_case, ESLINT_COMMANDS),
    "npm install": (npm_case, ["", "$ npm install\n", "npm ci\n"]),
    "tsc": (tsc_case, ["", "$ npx tsc --noEmit\n"]),
    "gcc warnings": (gcc_case, ["", "$ make\n"]),
    "junit failures": (junit_case, [""]),
    "sarif results": (sarif_case, [""]),
    "access log error groups": (access_case, [""]),
    "maven warnings": (maven_case, ["", "$ mvn -B compile\n"]),
    "python traceback frames": (traceback_case, ["", "$ python app.py\n"]),
}


def lost_uncounted(text, names):
    restored = zantibrel.decompress(zantibrel.compress(text))
    missing = sum(1 for name in names if name not in restored)
    counted = sum(int(m.group(1)) for m in COUNT_NOTE.finditer(restored))
    return missing, counted, max(0, missing - counted), restored


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cases", type=int, default=300, help="cases per generator")
    parser.add_argument("--seed", type=int, default=95)
    parser.add_argument("--show", type=int, default=0, help="print K worst cases per generator")
    args = parser.parse_args()
    for label, (make, commands) in GENERATORS.items():
        rng = random.Random(args.seed)
        totals = defaultdict(int)
        by_command = defaultdict(int)
        worst = []
        for case in range(args.cases):
            command = commands[case % len(commands)]
            text, names = make(rng, command)
            missing, counted, lost, restored = lost_uncounted(text, names)
            totals["outputs"] += 1
            totals["items"] += len(names)
            totals["missing"] += missing
            totals["counted"] += counted
            totals["lost"] += lost
            totals["outputs losing"] += lost > 0
            by_command[command.strip() or "(none)"] += lost
            if lost:
                worst.append((lost, text, restored))
        print(f"{label}: " + ", ".join(f"{k} {v}" for k, v in totals.items()))
        print("  lost by command line: " + ", ".join(f"{k!r} {v}" for k, v in by_command.items()))
        for lost, text, restored in sorted(worst, key=lambda w: -w[0])[: args.show]:
            print(f"--- lost {lost}\n{text}--- restored\n{restored}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
