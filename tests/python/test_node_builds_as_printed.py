"""Node.js builds and installs as their current versions print them: webpack 5 (passing, failing,
with warnings, watch rebuilds, `npm run build`), a yarn 1 install and webpack's code frame of a module
it cannot parse, each alone, after its command, coloured and inside a GitHub Actions step. Every line
comes back or is counted where it stood, the verdict stands, sizes keep their units and a code
frame's marked line its indentation."""
import re

import pytest

from colour_twins import shown
from tool_runs import PLACES, placed, uncounted
from yaml_loading import restored

WEBPACK_PASSING = [
    "asset main.js 95.3 KiB [emitted] [minimized] (name: main) 1 related asset", "asset index.html 512 bytes [emitted]",
    "orphan modules 12.4 KiB [orphan] 6 modules", "runtime modules 1.04 KiB 5 modules", "cacheable modules 118 KiB",
    "  ./src/index.tsx 1.91 KiB [built] [code generated]", "  ./src/App.tsx 5.44 KiB [built] [code generated]",
    "  ./node_modules/react/index.js 190 bytes [built] [code generated]",
    "webpack 5.89.0 compiled successfully in 2311 ms"]

WEBPACK_FAILING = [
    "asset main.js 1.2 KiB [emitted] (name: main)", "cacheable modules 412 bytes",
    "  ./src/index.js 412 bytes [built] [code generated] [1 error]", "",
    "ERROR in ./src/index.js 3:0-28", "Module not found: Error: Can't resolve './missing' in '/app/src'",
    "resolve './missing' in '/app/src'", "  using description file: /app/package.json (relative path: ./src)",
    "    Field 'browser' doesn't contain a valid alias configuration", "      no extension",
    "        /app/src/missing doesn't exist", "", "webpack 5.89.0 compiled with 1 error in 312 ms"]

WEBPACK_WARNINGS = [
    "asset main.js 270 KiB [emitted] [minimized] [big] (name: main)", "orphan modules 2.1 KiB [orphan] 3 modules",
    "runtime modules 1.04 KiB 5 modules", "cacheable modules 672 KiB",
    "  modules by path ./node_modules/ 664 KiB 9 modules", "  ./src/index.js 1.2 KiB [built] [code generated]", "",
    "WARNING in asset size limit: The following asset(s) exceed the recommended size limit (244 KiB).",
    "This can impact web performance.", "Assets: ", "  main.js (270 KiB)", "",
    "webpack 5.89.0 compiled with 1 warning in 4012 ms"]

WEBPACK_WATCH = [
    "asset main.js 1.48 MiB [emitted] (name: main)", "runtime modules 27.4 KiB 12 modules",
    "modules by path ./node_modules/ 1.32 MiB 31 modules", "modules by path ./src/ 14.2 KiB",
    "  ./src/index.js 512 bytes [built] [code generated]", "  ./src/App.js 4.1 KiB [built] [code generated]",
    "webpack 5.89.0 compiled successfully in 1623 ms", "asset main.js 1.48 MiB [emitted] (name: main)",
    "cached modules 1.34 MiB [cached] 44 modules", "runtime modules 27.4 KiB 12 modules",
    "./src/App.js 4.2 KiB [built] [code generated]", "webpack 5.89.0 compiled successfully in 87 ms"]

NPM_RUN_BUILD = [
    "", "> acme-web@1.0.0 build", "> webpack --mode production", "",
    "asset 455.ef3ec88e.js 308 KiB [emitted] [immutable] [minimized] [big] (id hint: vendors)",
    "asset main.37fbbfb2.js 1.38 KiB [emitted] [immutable] [minimized] (name: main)",
    "Entrypoint main [big] 309 KiB = 455.ef3ec88e.js 308 KiB main.37fbbfb2.js 1.38 KiB",
    "runtime modules 6.6 KiB 10 modules", "orphan modules 591 bytes [orphan] 6 modules",
    "cacheable modules 335 KiB", "  ./src/index.js + 6 modules 962 bytes [built] [code generated]",
    "  ./node_modules/acme-charts/index.js 334 KiB [built] [code generated]",
    "webpack 5.89.0 compiled successfully in 643 ms"]

YARN_INSTALL = [
    "yarn install v1.22.19", "info No lockfile found.", "[1/4] Resolving packages...", "[2/4] Fetching packages...",
    'info fsevents@2.3.2: The platform "linux" is incompatible with this module.', "[3/4] Linking dependencies...",
    'warning " > react-dom@18.2.0" has unmet peer dependency "react@^18.2.0".', "[4/4] Building fresh packages...",
    "success Saved lockfile.", "Done in 12.34s."]

# yarn 1's add reports what it added after its steps, each list under its own heading.
YARN_ADD = [
    "yarn add v1.22.22", "[1/4] Resolving packages...", "warning axios > form-data > combined-stream@0.0.7: deprecated",
    "[2/4] Fetching packages...", "[3/4] Linking dependencies...", "[4/4] Building fresh packages...",
    "success Saved lockfile.", "success Saved 3 new dependencies.", "info Direct dependencies", "└─ axios@1.7.2",
    "info All dependencies", "├─ axios@1.7.2", "├─ form-data@4.0.0", "└─ proxy-from-env@1.1.0", "Done in 3.42s."]

# A loader of the project's own hands webpack markup it cannot parse: the frame quotes it.
MODULE_PARSE_FAILED = [
    "asset main.js 1.2 KiB [emitted] (name: main)", "./src/Intro.md 1 KiB [built] [code generated] [1 error]", "",
    "ERROR in ./src/Intro.md 3:4", "Module parse failed: Unexpected token (3:4)",
    "File was processed with these loaders:", " * ./loaders/markdown-loader.js",
    "You may need an additional loader to handle the result of these loaders.", "| <section>",
    '|   <div class="intro">', ">     <h1>Hello</h1>", "|   </div>", "| </section>", " @ ./src/index.js 2:0-30", "",
    "webpack 5.89.0 compiled with 1 error in 312 ms"]

# Each run: its name, the command that printed it, its lines, what must read in the restore as
# written (verdicts, warnings, errors, the marked line) and each asset's size with its unit, in the
# summary or on the asset's own line.
RUNS = [
    ("webpack 5 passing", "npx webpack", WEBPACK_PASSING, ["webpack 5.89.0 compiled successfully in 2311 ms"],
     [("main.js", "95.3 KiB"), ("index.html", "512 bytes")]),
    ("webpack 5 failing", "npx webpack", WEBPACK_FAILING,
     ["ERROR in ./src/index.js 3:0-28", "Module not found: Error: Can't resolve './missing' in '/app/src'",
      "webpack 5.89.0 compiled with 1 error in 312 ms"], [("main.js", "1.2 KiB")]),
    ("webpack 5 warnings", "npx webpack", WEBPACK_WARNINGS,
     ["WARNING in asset size limit: The following asset(s) exceed the recommended size limit (244 KiB).",
      "webpack 5.89.0 compiled with 1 warning in 4012 ms"], [("main.js", "270 KiB")]),
    ("webpack 5 watch rebuilds", "npx webpack --watch", WEBPACK_WATCH,
     ["webpack 5.89.0 compiled successfully in 1623 ms", "webpack 5.89.0 compiled successfully in 87 ms"],
     [("main.js", "1.48 MiB")]),
    ("npm run build", "npm run build", NPM_RUN_BUILD,
     ["> webpack --mode production", "webpack 5.89.0 compiled successfully in 643 ms"],
     [("455.ef3ec88e.js", "308 KiB"), ("main.37fbbfb2.js", "1.38 KiB")]),
    ("yarn 1 install", "yarn install", YARN_INSTALL,
     ["success Saved lockfile.", "Done in 12.34s.",
      'warning " > react-dom@18.2.0" has unmet peer dependency "react@^18.2.0".'], []),
    ("yarn 1 add", "yarn add axios", YARN_ADD,
     ["success Saved 3 new dependencies.\ninfo Direct dependencies\n└─ axios@1.7.2\ninfo All dependencies",
      "Done in 3.42s."], []),
    ("module parse failed", "npx webpack", MODULE_PARSE_FAILED,
     [">     <h1>Hello</h1>", "Module parse failed: Unexpected token (3:4)",
      "webpack 5.89.0 compiled with 1 error in 312 ms"], []),
]

# The modules a folded build says it built: webpack writes the modules it concatenated into another
# both after that module ("+ 6 modules") and in its group of orphans, and each is one module.
MODULES_BUILT = {"webpack 5 passing": ["14"], "npm run build": ["18"]}


@pytest.mark.parametrize("place", PLACES)
@pytest.mark.parametrize("name, command, lines, readable, sizes", RUNS, ids=[run[0] for run in RUNS])
def test_every_line_is_back_or_counted_and_the_verdict_and_sizes_read(name, command, lines, readable, sizes, place):
    text = placed(lines, place, command)
    back = restored(text)
    assert uncounted(text, back) == []
    shown_back = shown(back)
    for words in readable:
        assert words in shown_back, (words, shown_back)
    built = re.findall(r"\[WEBPACK\] Built (\d+) modules", shown_back)
    assert built in ([], MODULES_BUILT.get(name, built)), (built, shown_back)
    for asset, size in sizes:
        assert f"{asset} ({size})" in shown_back or f"asset {asset} {size} " in shown_back, (asset, size, shown_back)
