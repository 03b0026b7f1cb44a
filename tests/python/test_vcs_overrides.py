"""Override files of the "vcs" plugin, seen on stderr of a fresh interpreter."""
import json
import os
import subprocess
import sys

import pytest

import zantibrel

HG_UPDATE = (
    "hg update -C stable\n     resolving manifests\n\t\tgetting main.c\n"
    "1 files updated, 0 files merged, 0 files removed, 0 files unresolved\n"
)


def vcs_plugin_registered():
    tokens = json.loads(zantibrel.compress(HG_UPDATE))["tokens"]
    return bool(tokens) and tokens[0].get("Text", "").startswith("$VCS hg\n")


pytestmark = pytest.mark.skipif(not vcs_plugin_registered(), reason="the vcs plugin is not registered yet")

NO_VALID_REPO = "[zantibrel:vcs] no valid repo vcs_plugin config found; using previous defaults/overrides"
CALLS = {
    "compress": "zantibrel.compress('x')",
    "decompress": "zantibrel.decompress(" + repr(zantibrel.compress("x")) + ")",
    "compress thrice": "[zantibrel.compress('x') for _ in range(3)]",
}


def vcs_lines(directory, call, environment_value=None):
    env = {k: v for k, v in os.environ.items() if k != "ZANTIBREL_VCS_CONFIG"}
    env["KORVELIN_LOCALE"] = "en_US.UTF-8"
    if environment_value is not None:
        env["ZANTIBREL_VCS_CONFIG"] = environment_value
    done = subprocess.run(
        [sys.executable, "-c", "import zantibrel; " + CALLS[call]],
        cwd=directory, env=env, capture_output=True, text=True, check=True, timeout=60,
    )
    return [line for line in done.stderr.splitlines(keepends=True) if line.startswith("[zantibrel:vcs]")]


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")
    return path


@pytest.mark.parametrize("call", sorted(CALLS))
def test_nothing_set_up_writes_nothing(tmp_path, call):
    assert vcs_lines(tmp_path, call) == []


@pytest.mark.parametrize("call", sorted(CALLS))
def test_variable_naming_a_yaml_file(tmp_path, call):
    config = write(tmp_path / "vcs.yaml", "max_blank_lines: 2\n")
    assert vcs_lines(tmp_path, call, str(config)) == [
        "[zantibrel:vcs] invalid ZANTIBREL_VCS_CONFIG: Unsupported VCS config format\n"
    ]


@pytest.mark.parametrize("call", sorted(CALLS))
def test_unknown_tool_key(tmp_path, call):
    write(tmp_path / "config" / "vcs_plugin.json", '{"command_whitelists":{"gti":["status"]}}')
    assert vcs_lines(tmp_path, call) == ["[zantibrel:vcs] unknown VCS tool key in command_whitelists: gti\n"]


@pytest.mark.parametrize("call", sorted(CALLS))
def test_only_a_bad_toml_in_the_repo_layer(tmp_path, call):
    path = write(tmp_path / "config" / "vcs_plugin.toml", "max_blank_lines = \n")
    lines = vcs_lines(tmp_path, call)
    assert len(lines) == 2
    assert lines[0].startswith(f"[zantibrel:vcs] invalid repo config {path}: TOML parse error at line ")
    assert lines[1] == NO_VALID_REPO + "\n"


@pytest.mark.parametrize("call", sorted(CALLS))
@pytest.mark.parametrize("kind, reason", [("fifo", "not a regular file"), ("big", "file larger than 1 MiB")])
def test_fifo_or_huge_file_is_refused_without_blocking(tmp_path, call, kind, reason):
    path = tmp_path / "config" / "vcs_plugin.json"
    path.parent.mkdir()
    if kind == "fifo":
        os.mkfifo(path)
    else:
        path.write_bytes(b" " * (2 << 20))
    assert vcs_lines(tmp_path, call) == [
        f"[zantibrel:vcs] invalid repo config {path}: E_VCS_OVERRIDE_READ:{path}:{reason}\n",
        NO_VALID_REPO + "\n",
    ]


def test_a_bad_file_is_told_once_per_process(tmp_path):
    write(tmp_path / "config" / "vcs_plugin.json", '{"command_whitelists":{"gti":["status"]}}')
    assert vcs_lines(tmp_path, "compress thrice") == [
        "[zantibrel:vcs] unknown VCS tool key in command_whitelists: gti\n"
    ]
