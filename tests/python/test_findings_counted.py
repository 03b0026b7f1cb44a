"""A report's findings and warnings through the module: each is kept, or counted
where it stood, whatever line stands before the report."""
import re

import pytest

import zantibrel


def eslint_report(files, findings):
    lines = []
    for f in range(files):
        lines.append(f"/src/mod{f}/index.js")
        lines += [f"  {j + 1}:1  error  'v{f}x{j}' is defined but never used  no-unused-vars" for j in range(findings)]
        lines.append("")
    total = files * findings
    return "\n".join(lines) + f"\n\u2716 {total} problems ({total} errors, 0 warnings)\n"


NPM_DEPRECATION = "npm WARN deprecated inflight@1.0.6: This module is not supported"
SUPPRESSED = re.compile(r"^\((\d+) [^)\n]* lines suppressed\)$", re.M)


@pytest.mark.parametrize("command", ["", "npx eslint src\n", "$ eslint .\n", "> eslint src/**/*.ts\n"])
@pytest.mark.parametrize("files, findings", [(1, 8), (3, 4), (2, 12)])
def test_every_eslint_finding_is_kept_or_counted_whatever_line_stands_before(command, files, findings):
    restored = zantibrel.decompress(zantibrel.compress(command + eslint_report(files, findings)))
    names = [f"'v{f}x{j}'" for f in range(files) for j in range(findings)]
    missing = sum(name not in restored for name in names)
    assert missing == sum(int(count) for count in SUPPRESSED.findall(restored)), restored


@pytest.mark.parametrize("text", [
    "added 457 packages, and audited 458 packages in 1s\n" + NPM_DEPRECATION + "\n",
    NPM_DEPRECATION + "\nadded 457 packages in 1s\n",
    "$ npm ci\n" + NPM_DEPRECATION + "\n" + NPM_DEPRECATION + "\nadded 3 packages in 1s\n\nfound 0 vulnerabilities\n",
])
def test_every_npm_deprecation_is_kept_or_counted_and_none_is_labelled_pnpm(text):
    restored = zantibrel.decompress(zantibrel.compress(text))
    kept = restored.count(NPM_DEPRECATION)
    assert kept + sum(int(count) for count in SUPPRESSED.findall(restored)) == text.count(NPM_DEPRECATION), restored
    assert "PNPM" not in restored


@pytest.mark.parametrize("prefix", ["2024-01-01T00:00:00Z ", "#12 3.456 "])
def test_npm_output_behind_a_prefix_is_not_labelled_pnpm(prefix):
    text = prefix + NPM_DEPRECATION + "\n" + prefix + "added 457 packages in 1s\n"
    restored = zantibrel.decompress(zantibrel.compress(text))
    assert "PNPM" not in restored and "inflight@1.0.6" in restored, restored
