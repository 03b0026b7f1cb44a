"""The source layout is the design: every include points to the same layer or a lower one.

From the bottom: the core foundation (base/utils, base/json, base/slice), the
result records (result), the core machinery (every other folder of core, the
plugin interface included), the plugins (plugins) and the module entry
(module).
"""
import pathlib
import re

import pytest

SRC = pathlib.Path(__file__).resolve().parents[2] / "src"
FOUNDATION = ("base/utils/", "base/json/", "base/slice/")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(path):
    if path.startswith(FOUNDATION):
        return 0
    for rank, top in enumerate(("result/", "core/", "plugins/", "module/"), start=1):
        if path.startswith(top):
            return rank
    return None


def upward_includes(sources):
    found = []
    for relative, text in sources:
        own = layer_of(relative)
        for target in INCLUDE.findall(text):
            target_layer = layer_of(target)
            if target_layer is not None and target_layer > own:
                found.append(f"{relative} includes {target}")
    return found


def test_no_include_points_up():
    sources = [
        (path.relative_to(SRC).as_posix(), path.read_text(encoding="utf-8"))
        for path in sorted(SRC.rglob("*"))
        if path.suffix in {".cpp", ".hpp", ".in"}
    ]
    assert sources, "no sources found"
    assert upward_includes(sources) == []


@pytest.mark.parametrize(
    "relative, include, upward",
    [
        ("base/utils/a.hpp", "result/token.hpp", True),
        ("result/token.hpp", "core/plugin_interface/plugin.hpp", True),
        ("core/plugin_dispatcher/a.cpp", "plugins/registry.hpp", True),
        ("plugins/x_plugin/methods.cpp", "module/module_entry.hpp", True),
        ("plugins/x_plugin/methods.cpp", "base/utils/regex.hpp", False),
        ("core/plugin_dispatcher/a.cpp", "result/token.hpp", False),
        ("module/module_entry.cpp", "plugins/registry.hpp", False),
        ("base/json/a.cpp", "base/utils/utf8.hpp", False),
    ],
)
def test_the_check_tells_upward_includes(relative, include, upward):
    assert bool(upward_includes([(relative, f'#include "{include}"\n')])) == upward
