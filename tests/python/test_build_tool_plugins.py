"""The Node.js toolchain, webpack/Vite and .NET plugins through the module.

No input here holds '/' or '\\' below a confidence of 1.0 (smart_path would
claim it) nor a brace pair (json).
"""
import json

import zantibrel

JEST_RUN = "\n".join([
    "> jest",
    "PASS a.test.js",
    "PASS b.test.js",
    "Test Suites: 2 passed, 2 total",
    "Tests:       1 failed, 2 skipped, 40 passed, 43 total",
    "Snapshots:   0 total",
    "Time:        2.5 s",
    "Ran all test suites.",
])

WEBPACK_BUILD = "\n".join([
    "Hash: 4f2a9c1b7d3e8a6f0b5c",
    "Version: webpack 4.46.0",
    "Time: 2314ms",
    "  Asset      Size  Chunks             Chunk Names",
    "main.js   1.2 MiB    main  [emitted]  main",
    "vendor.js   640 KiB  vendor  [emitted]  vendor",
    "style.css  12.5 KiB    main  [emitted]  main",
    "Entrypoint main = main.js style.css",
])

DOTNET_FAILURE = "\n".join([
    "Unhandled exception. System.InvalidOperationException: Sequence contains no elements",
    "   at System.Linq.ThrowHelper.ThrowNoElementsException()",
    "   at App.Program.Main(String[] args) in C:\\src\\App\\Program.cs:line 12",
    "Program.cs(12,5): error CS0103:   The name 'x' does not exist in the current context",
])


def tokens(text):
    return json.loads(zantibrel.compress(text))["tokens"]


def test_jest_run_becomes_one_tests_line_over_the_summary_lines_it_does_not_restate():
    assert tokens(JEST_RUN) == [{"Text": "> jest\n[JEST] Tests: 40 passed, 1 failed, 2 skipped (43 total, 2.5)\n"
                                         "Test Suites: 2 passed, 2 total\nSnapshots:   0 total\nRan all test suites.\n"}]


def test_node_slice_the_walk_would_lengthen_comes_back_as_it_was():
    assert tokens("npm run build:prod\ndone") == [{"Text": "npm run build:prod\ndone"}]


def test_webpack_asset_table_folds_and_noise_goes():
    assert tokens(WEBPACK_BUILD) == [
        {"Text": "(3 build stats lines suppressed)\n[FRONTEND_ASSETS: 3 items, 1881.3 KiB total]\n"
                 "(4 asset table lines suppressed)\nEntrypoint main = main.js style.css\n"}]


def test_dotnet_frames_and_compiler_error_are_rewritten():
    assert tokens(DOTNET_FAILURE) == [{"Text": (
        "Unhandled exception. System.InvalidOperationException: Sequence contains no elements\n"
        "  at System.Linq.ThrowHelper.ThrowNoElementsException(...)\n"
        "  at App.Program.Main(...) in C:\\src\\App\\Program.cs:line 12\n"
        "Program.cs(12,5): error CS0103: The name 'x' does not exist in the current context\n")}]


def test_summaries_restore_as_written():
    for text in (JEST_RUN, WEBPACK_BUILD, DOTNET_FAILURE):
        compressed = zantibrel.compress(text)
        restored = zantibrel.decompress(compressed)
        assert restored == "".join(token["Text"] for token in json.loads(compressed)["tokens"])
