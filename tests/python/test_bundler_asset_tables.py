"""A bundler's build as it prints today (vite 5's build and dev server, Parcel 2, Rsbuild 1, ncc), in
every place a run stands: every line back or counted, the verdict readable, an asset table's sizes
and totals in the units the tool wrote (or its rows as written), an HMR run's count of the modules
its lines name."""
import pytest

from tool_runs import PLACES, placed, uncounted
from yaml_loading import restored

VITE_BUILD = [
    "vite v5.0.12 building for production...", "transforming...", "✓ 142 modules transformed.", "rendering chunks...",
    "computing gzip size...",
    "dist/index.html                   0.46 kB │ gzip:  0.30 kB",
    "dist/assets/index-4sK2hL3e.css    1.39 kB │ gzip:  0.72 kB",
    "dist/assets/index-BxDf2A1c.js    98.21 kB │ gzip: 31.02 kB",
    "✓ built in 1.23s"]
# A chunk over a megabyte: vite groups its thousands with commas; with source maps on, a map column.
VITE_BIG_CHUNKS = [
    "vite v5.2.11 building for production...", "transforming...", "✓ 2201 modules transformed.", "rendering chunks...",
    "computing gzip size...",
    "dist/index.html                           0.71 kB │ gzip:   0.39 kB",
    "dist/assets/index-BYd9BfVN.css           34.12 kB │ gzip:   6.43 kB",
    "dist/assets/vendor-Dk2jz8Qa.js          912.40 kB │ gzip: 288.10 kB │ map: 4,012.55 kB",
    "dist/assets/index-C3x9PqZ1.js         1,204.77 kB │ gzip: 352.91 kB │ map: 5,310.02 kB",
    "✓ built in 14.62s"]
# vite 3 wrote binary units, its gzip column after a slash, and no verdict after the table.
VITE_3_BUILD = [
    "vite v3.2.7 building for production...", "transforming...", "✓ 34 modules transformed.", "rendering chunks...",
    "computing gzip size...",
    "dist/index.html                  0.45 KiB",
    "dist/assets/index.1d5a5a8b.css   1.21 KiB / gzip: 0.63 KiB",
    "dist/assets/index.7b4d8f22.js    142.85 KiB / gzip: 45.93 KiB"]
VITE_DEV = [
    "  VITE v5.0.12  ready in 320 ms", "", "  ➜  Local:   http://localhost:5173/", "  ➜  Network: use --host to expose",
    "10:15:03 AM [vite] hmr update /src/App.vue, /src/style.css",
    "10:15:09 AM [vite] hmr update /src/App.vue (x2)",
    "10:16:02 AM [vite] hmr update /src/components/HelloWorld.vue"]
# Parcel lists its bundles largest first; one over a megabyte is marked large, a warning that stands.
PARCEL = [
    "✨ Built in 1.52s", "",
    "dist/index.975ef6c8.js     143.05 KB    627ms",
    "dist/index.8b1f0a6c.css      1.42 KB    164ms",
    "dist/index.html               389 B    311ms"]
PARCEL_LARGE = [
    "✨ Built in 4.87s", "",
    "dist/vendor.5c2f8a1e.js    ⚠️  2.41 MB    3.12s",
    "dist/index.3d214d75.js     ⚠️  1.21 MB    1.02s",
    "dist/admin.9e0b7c44.js     ⚠️  1.05 MB    884ms",
    "dist/index.8b1f0a6c.css       41.2 KB    164ms",
    "dist/worker.2c9d1e77.js      12.06 KB     97ms",
    "dist/index.html                 389 B     12ms"]
RSBUILD = [
    "  Rsbuild v1.1.8", "", "info    build started...", "ready   built in 0.52 s", "",
    "  File (web)                              Size       Gzip",
    "  dist/static/css/index.7c6f8a1e.css      0.31 kB    0.22 kB",
    "  dist/index.html                         0.39 kB    0.26 kB",
    "  dist/static/js/index.2b5c9a0f.js        1.5 kB     0.83 kB",
    "  dist/static/js/lib-react.8c5b1d2e.js    140.2 kB   45.1 kB", "",
    "  Total: 142.4 kB (gzip: 46.4 kB)"]
NCC = [
    "ncc: Version 0.38.1", "ncc: Compiling file index.js into CJS",
    "   4kB  dist/licenses.txt", "  37kB  dist/sourcemap-register.js", "1192kB  dist/index.js",
    "1233kB  [1044ms] - ncc 0.38.1"]

# A run, its command, its verdict, whether it stands alone folded, and what its restore tells of its
# table: where folded, the summary's parts (the rows' count, their sums in the tool's units, a marked
# row standing); where the table stands as written, every row's size as written.
CASES = [
    ("vite 5 build", VITE_BUILD, "vite build", "✓ built in 1.23s", True,
     ["3 items", "100.06 kB total", "gzip 32.04 kB"], ["0.46 kB", "1.39 kB", "98.21 kB"]),
    ("vite 5 build over a megabyte", VITE_BIG_CHUNKS, "vite build", "✓ built in 14.62s", True,
     ["4 items", "2152.00 kB total", "gzip 647.83 kB", "map 9322.57 kB"], ["1,204.77 kB", "5,310.02 kB"]),
    ("vite 3 build", VITE_3_BUILD, "vite build", "✓ 34 modules transformed.", True,
     ["3 items", "144.51 KiB total", "gzip 46.56 KiB"], ["0.45 KiB", "1.21 KiB", "45.93 KiB"]),
    ("vite 5 dev server", VITE_DEV, "vite", "ready in 320 ms", True,
     ["[HMR] 3 modules updated", "(x2)"], ["/src/App.vue, /src/style.css", "(x2)", "HelloWorld.vue"]),
    ("Parcel 2", PARCEL, "parcel build src/index.html", "✨ Built in 1.52s", True,
     ["3 items", "144.85 KB total", "times"], ["389 B", "1.42 KB", "143.05 KB", "311ms"]),
    ("Parcel 2 large bundles", PARCEL_LARGE, "parcel build src/index.html", "✨ Built in 4.87s", False,
     ["3 items", "53.64 KB total", "⚠️  2.41 MB", "⚠️  1.05 MB"], ["⚠️  2.41 MB", "⚠️  1.05 MB", "41.2 KB", "389 B"]),
    ("Rsbuild 1", RSBUILD, "rsbuild build", "built in 0.52 s", True,
     ["4 items", "142.40 kB total", "Gzip 46.41 kB", "Total: 142.4 kB"], ["0.31 kB", "140.2 kB", "45.1 kB"]),
    ("ncc", NCC, "ncc build index.js -o dist", "1233kB  [1044ms] - ncc 0.38.1", True,
     ["3 items", "1233 kB total"], ["4kB", "37kB", "1192kB"]),
]


@pytest.mark.parametrize("lines, command, verdict, folds, summary, rows",
                         [case[1:] for case in CASES], ids=[case[0] for case in CASES])
def test_a_bundlers_run_keeps_its_verdict_sizes_and_lines(lines, command, verdict, folds, summary, rows):
    for place in PLACES:
        text = placed(lines, place, command)
        back = restored(text)
        assert uncounted(text, back) == [], (place, back)
        assert verdict in back, (place, back)
        assert "KiB" not in back or "KiB" in text, (place, back)
        folded = "[FRONTEND_ASSETS" in back or "[HMR]" in back
        assert folded or not (folds and place == "alone"), back
        assert all(part in back for part in (summary if folded else rows)), (place, back)
