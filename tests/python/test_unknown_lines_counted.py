"""Every line a compactor reads and does not write comes back as written or is counted where it
stood: a tool's quiet, status and framing lines, what a failing test printed, another tool's lines
between a tool's own, a newer version's lines a reader does not know. Each case names lines a
compactor dropped unsaid and the kind of note that may count them (none: they come back as written)."""
import re

import pytest

from yaml_loading import restored

CASES = {
    "npm ci's script banners and funding notes": (
        "$ npm ci\n"
        "npm WARN deprecated inflight@1.0.6: This module is not supported, and leaks memory.\n"
        "npm WARN deprecated glob@7.2.3: Glob versions prior to v9 are no longer supported\n"
        "> web-app@1.4.0 postinstall\n"
        "> node scripts/fetch-fonts.js\n"
        "added 383 packages, and audited 384 packages in 12s\n"
        "54 packages are looking for funding\n"
        "  run `npm fund` for details\n"
        "found 0 vulnerabilities\n",
        ["> web-app@1.4.0 postinstall", "> node scripts/fetch-fonts.js"], "npm script banner"),
    "pnpm's quiet and restated progress lines": (
        "$ pnpm install --frozen-lockfile\n"
        " WARN  deprecated har-validator@5.1.5: this library is no longer supported\n"
        "Lockfile is up to date, resolution step is skipped\n"
        "Progress: resolved 1, reused 0, downloaded 0, added 0\n"
        "Packages: +12\n"
        "Progress: resolved 12, reused 12, downloaded 0, added 12, done\n"
        "Done in 2.1s\n",
        ["Lockfile is up to date, resolution step is skipped",
         "Progress: resolved 1, reused 0, downloaded 0, added 0"], "pnpm install"),
    "jest's suites, snapshots and closing lines": (
        "$ npx jest --ci\n"
        "PASS src/cart.test.js\n"
        "PASS src/price.test.js\n"
        "FAIL src/tax.test.js\n"
        "  \u25cf tax \u203a rounds half up\n"
        "    expect(received).toBe(expected) // Object.is equality\n"
        "    Expected: 1.13\n"
        "    Received: 1.12\n"
        "Test Suites: 1 failed, 2 passed, 3 total\n"
        "Tests:       1 failed, 11 passed, 12 total\n"
        "Snapshots:   0 total\n"
        "Time:        1.734 s\n"
        "Ran all test suites.\n",
        ["Test Suites: 1 failed, 2 passed, 3 total", "Snapshots:   0 total", "Ran all test suites."], None),
    "a build after bazel version": (
        "$ bazel version && bazel build //app:main\n"
        "Bazelisk version: v1.19.0\n"
        "Build label: 7.0.0\n"
        "Build time: Mon Dec 11 16:51:49 2023 (1702313509)\n"
        "Build timestamp: 1702313509\n"
        "INFO: Analyzed target //app:main (12 packages loaded, 345 targets configured).\n"
        "INFO: Found 1 target...\n"
        "Target //app:main up-to-date:\n"
        "  bazel-bin/app/main\n"
        "INFO: Elapsed time: 3.1s, Critical Path: 2.0s\n"
        "INFO: Build completed successfully, 8 total actions\n",
        ["Build time: Mon Dec 11 16:51:49 2023 (1702313509)", "Build timestamp: 1702313509",
         "INFO: Build completed successfully, 8 total actions"], "other"),
    "a build after bazel query": (
        "$ bazel query //app/... && bazel build //app:main\n"
        "Loading: 0 packages loaded\n"
        "//app:lib\n"
        "//app:main\n"
        "INFO: Analyzed target //app:main (12 packages loaded, 345 targets configured).\n"
        "INFO: Build completed successfully, 8 total actions\n",
        ["Loading: 0 packages loaded", "INFO: Build completed successfully, 8 total actions"], "other"),
    "protoc's version and command lines beside a warning": (
        "$ protoc --version\n"
        "libprotoc 25.1\n"
        "$ protoc -I. --go_out=gen api/v1/orders.proto\n"
        + "".join(f"api/v1/orders.proto:{line}:1: warning: Import \"google/protobuf/{name}.proto\" is unused.\n"
                  for line, name in enumerate(["empty", "any", "duration", "timestamp", "struct", "wrappers"], 4)),
        ["libprotoc 25.1"], "protoc status"),
    "an IIS log's header and comment lines": (
        "#Software: Microsoft Internet Information Services 10.0\n"
        "#Version: 1.0\n"
        "#Date: 2024-06-10 12:00:00\n"
        "#Fields: date time s-ip cs-method cs-uri-stem cs-uri-query s-port cs-username c-ip cs(User-Agent) "
        "cs(Referer) sc-status sc-substatus sc-win32-status time-taken\n"
        + "".join(f"2024-06-10 12:00:{second:02d} 10.0.0.5 GET /api/orders id={second} 443 - 203.0.113.{second} "
                  f"Mozilla/5.0 - {200 if second % 5 else 500} 0 0 {15 + second}\n" for second in range(12)),
        ["#Software: Microsoft Internet Information Services 10.0", "#Version: 1.0", "#Date: 2024-06-10 12:00:00"],
        "header and comment"),
    "dir's volume lines": (
        "C:\\Users\\dev> dir\n"
        " Volume in drive C has no label.\n"
        " Volume Serial Number is 1234-ABCD\n"
        " Directory of C:\\Users\\dev\n"
        "06/10/2024  12:00 PM    <DIR>          .\n"
        "06/10/2024  12:00 PM    <DIR>          ..\n"
        "06/10/2024  11:58 AM             1,024 notes.txt\n"
        "               1 File(s)          1,024 bytes\n"
        "               2 Dir(s)  100,000,000,000 bytes free\n",
        [" Volume in drive C has no label.", " Volume Serial Number is 1234-ABCD"], None),
}


def norm(line):
    return " ".join(line.split())


def counted(back, kind):
    """What the notes of a kind count in a restored text."""
    if kind is None:
        return 0
    return sum(int(count) for count in re.findall(rf"\((\d+) {re.escape(kind)} lines suppressed\)", back))


@pytest.mark.parametrize("case", CASES)
def test_every_line_read_comes_back_or_is_counted_where_it_stood(case):
    text, watched, kind = CASES[case]
    back = restored(text)
    lines = {norm(line) for line in back.split("\n")}
    missing = [line for line in watched if norm(line) not in lines]
    assert len(missing) <= counted(back, kind), (missing, back)
