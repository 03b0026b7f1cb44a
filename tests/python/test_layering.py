"""The source layout is the design: every include points to the same layer or a lower one.

From the bottom: the foundation (base), the result records (result), the core
machinery (every folder of core but the pipelines, the plugin interface
included), the core pipelines (the compression and rehydration pipelines and
the plugin dispatcher that both drive), the plugins (plugins) and the module
entry (module).

Among the plugins, a plugin folder includes no other plugin's folder: only the
kits every plugin may use, and the registry. The version-control family is
one plugin folder (plugins/vcs). The registry, which lists every plugin,
includes them all.
"""
import pathlib
import re

import pytest

SRC = pathlib.Path(__file__).resolve().parents[2] / "src"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)

CORE_PIPELINES = ("core/compression_pipeline/", "core/rehydration_pipeline/", "core/plugin_dispatcher/")
LAYERS = (
    ("base/",),
    ("result/",),
    ("core/",),
    CORE_PIPELINES,
    ("plugins/",),
    ("module/",),
)

# The plugin folders any plugin may include: the plugin kit and the kit of
# the infrastructure tools' plugins.
PLUGIN_KITS = ("plugin_support", "infra_tools_common")
REGISTRY = ("registry.hpp", "registry.cpp")


def layer_of(path):
    rank = None
    for candidate, tops in enumerate(LAYERS):
        if path.startswith(tops):
            rank = candidate  # the pipelines sit inside core/: the later match is the narrower one
    return rank


def plugin_folder(path):
    parts = path.split("/")
    if parts[0] != "plugins" or len(parts) < 2:
        return None
    return parts[1]


def plugin_may_include(own, target):
    if own == target or target in PLUGIN_KITS or target in REGISTRY:
        return True
    return own in REGISTRY


def wrong_includes(sources):
    found = []
    for relative, text in sources:
        own = layer_of(relative)
        own_plugin = plugin_folder(relative)
        for target in INCLUDE.findall(text):
            target_layer = layer_of(target)
            if target_layer is not None and own is not None and target_layer > own:
                found.append(f"{relative} includes {target} (upward)")
                continue
            target_plugin = plugin_folder(target)
            if own_plugin and target_plugin and not plugin_may_include(own_plugin, target_plugin):
                found.append(f"{relative} includes {target} (another plugin)")
    return found


def test_no_include_points_up_or_into_another_plugin():
    sources = [
        (path.relative_to(SRC).as_posix(), path.read_text(encoding="utf-8"))
        for path in sorted(SRC.rglob("*"))
        if path.suffix in {".cpp", ".hpp", ".in"}
    ]
    assert sources, "no sources found"
    assert wrong_includes(sources) == []


@pytest.mark.parametrize(
    "relative, include, wrong",
    [
        ("base/utils/a.hpp", "result/token.hpp", True),
        ("base/json/a.cpp", "core/observability/operation_monitor.hpp", True),
        ("result/token.hpp", "core/plugin_interface/plugin.hpp", True),
        ("core/text_slicer/a.cpp", "core/compression_pipeline/pipeline_error.hpp", True),
        ("core/dictionary_engine/a.cpp", "core/rehydration_pipeline/restore_buffer.hpp", True),
        ("core/observability/a.hpp", "core/plugin_dispatcher/dispatch_stats.hpp", True),
        ("core/plugin_dispatcher/a.cpp", "plugins/registry.hpp", True),
        ("plugins/x_plugin/methods.cpp", "module/module_entry.hpp", True),
        ("plugins/x_plugin/methods.cpp", "plugins/y_plugin/parser.hpp", True),
        ("plugins/infra_tools_common/a.hpp", "plugins/helm_plugin/helm_plugin.hpp", True),
        ("plugins/vcs/tools/git/a.cpp", "plugins/json_plugin/parser.hpp", True),
        ("plugins/json_plugin/a.cpp", "plugins/vcs/shared/block_support/vcs_block_input.hpp", True),
        ("plugins/x_plugin/methods.cpp", "base/utils/regex.hpp", False),
        ("plugins/x_plugin/methods.cpp", "plugins/x_plugin/parser.hpp", False),
        ("plugins/x_plugin/methods.cpp", "plugins/plugin_support/csv_line.hpp", False),
        ("plugins/helm_plugin/methods.cpp", "plugins/infra_tools_common/infra_plugin.hpp", False),
        ("plugins/x_plugin/methods.cpp", "plugins/registry.hpp", False),
        ("plugins/registry.cpp", "plugins/yaml_plugin/yaml_plugin.hpp", False),
        ("plugins/vcs/plugin/a.cpp", "plugins/vcs/tools/git/git_blocks.hpp", False),
        ("plugins/vcs/shared/block_support/a.hpp", "plugins/vcs/shared/command_line/vcs_command.hpp", False),
        ("core/compression_pipeline/a.cpp", "core/plugin_dispatcher/plugin_dispatcher.hpp", False),
        ("core/rehydration_pipeline/a.cpp", "core/restore_memo/restore_memo.hpp", False),
        ("core/plugin_dispatcher/a.cpp", "core/observability/operation_monitor.hpp", False),
        ("core/plugin_dispatcher/a.cpp", "result/token.hpp", False),
        ("core/text_slicer/a.cpp", "core/stream_reader/line_iter.hpp", False),
        ("module/module_entry.cpp", "plugins/registry.hpp", False),
        ("result/token.cpp", "base/utils/utf8.hpp", False),
        ("base/json/a.cpp", "base/utils/utf8.hpp", False),
    ],
)
def test_the_check_tells_wrong_includes(relative, include, wrong):
    assert bool(wrong_includes([(relative, f'#include "{include}"\n')])) == wrong
