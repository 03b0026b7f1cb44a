"""The source layout is the design: every include points to the same layer or a lower one.

From the bottom: the foundation (base), the result records (result), the core
machinery (every folder of core but the pipelines, the plugin interface
included), the core pipelines (the compression and rehydration pipelines and
the plugin dispatcher that both drive), the plugins (plugins), the module
entry (module), and on top the C++ tests and fuzz targets (tests, fuzz),
which nothing in src may include.

Among the plugins, a plugin folder includes no other plugin's folder: only the
kits every plugin may use, and the registry. The registry, which lists every
plugin, includes them all. The version-control family (plugins/vcs) has its
own order: a tool's folder (tools/<tool>) includes the pieces the family
shares (shared/) and nothing of the plugin (plugin/) or of another tool;
shared/ includes neither.

No two folders include each other, directly or round a longer loop, at any
depth of the tree: plugins/vcs/tools and plugins/vcs/shared as much as core
and plugins.
"""
import pathlib
import re

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCANNED = ("src", "tests", "fuzz")
SUFFIXES = {".cpp", ".hpp", ".in"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
# Where the tests and fuzz targets find their own helpers named without a folder.
LOCAL_INCLUDE_DIRS = ("tests/cpp", "fuzz")

CORE_PIPELINES = ("src/core/compression_pipeline/", "src/core/rehydration_pipeline/", "src/core/plugin_dispatcher/")
LAYERS = (
    ("src/base/",),
    ("src/result/",),
    ("src/core/",),
    CORE_PIPELINES,
    ("src/plugins/",),
    ("src/module/",),
    ("tests/", "fuzz/"),
)

# The plugin folders any plugin may include: the plugin kit and the kit of
# the infrastructure tools' plugins.
PLUGIN_KITS = ("plugin_support", "infra_tools_common")
REGISTRY = ("registry.hpp", "registry.cpp")
VCS = "src/plugins/vcs/"


def layer_of(path):
    rank = None
    for candidate, tops in enumerate(LAYERS):
        if path.startswith(tops):
            rank = candidate  # the pipelines sit inside core/: the later match is the narrower one
    return rank


def resolve(relative, target, exists):
    """The repository path an include names: src-relative, beside the includer, or a test helper."""
    if layer_of(f"src/{target}") is not None:
        return f"src/{target}"
    beside = pathlib.PurePosixPath(relative).parent / target
    for candidate in (beside.as_posix(), *(f"{folder}/{target}" for folder in LOCAL_INCLUDE_DIRS)):
        if exists(candidate):
            return candidate
    return None


def plugin_folder(path):
    parts = path.split("/")
    if parts[:2] != ["src", "plugins"] or len(parts) < 3:
        return None
    return parts[2]


def plugin_may_include(own, target):
    return own == target or target in PLUGIN_KITS or target in REGISTRY or own in REGISTRY


def vcs_part(path):
    """("plugin",), ("shared",) or ("tools", "<tool>") for a file of the vcs family."""
    if not path.startswith(VCS):
        return None
    parts = path[len(VCS) :].split("/")
    return tuple(parts[:2]) if parts[0] == "tools" else tuple(parts[:1])


def vcs_may_include(own, target):
    if own == ("plugin",) or own == target:
        return True
    return target == ("shared",) and own[0] == "tools"


def wrong_include(relative, target):
    own = layer_of(relative)
    target_layer = layer_of(target)
    if target_layer is not None and own is not None and target_layer > own:
        return "upward"
    own_plugin, target_plugin = plugin_folder(relative), plugin_folder(target)
    if own_plugin and target_plugin and not plugin_may_include(own_plugin, target_plugin):
        return "another plugin"
    own_vcs, target_vcs = vcs_part(relative), vcs_part(target)
    if own_vcs and target_vcs and not vcs_may_include(own_vcs, target_vcs):
        return "against the vcs family's order"
    return None


def include_edges(sources, exists):
    """Every (including file, included file) pair, both as repository paths."""
    edges = []
    for relative, text in sources:
        for target in INCLUDE.findall(text):
            resolved = resolve(relative, target, exists)
            if resolved is not None:
                edges.append((relative, resolved))
    return edges


def wrong_includes(edges):
    found = []
    for relative, target in edges:
        why = wrong_include(relative, target)
        if why:
            found.append(f"{relative} includes {target} ({why})")
    return found


def folder_at(path, depth):
    return "/".join(path.split("/")[:-1][:depth])


def folder_cycles(edges):
    """The groups of folders that include each other, at every depth of the tree."""
    deepest = max((path.count("/") for edge in edges for path in edge), default=0)
    cycles = []
    for depth in range(1, deepest + 1):
        graph = {}
        for source, target in edges:
            own, other = folder_at(source, depth), folder_at(target, depth)
            if own != other:
                graph.setdefault(own, set()).add(other)
        cycles.extend(group for group in strongly_connected(graph) if len(group) > 1)
    return sorted({" <-> ".join(sorted(group)) for group in cycles})


def strongly_connected(graph):
    """Tarjan's grouping of a graph's nodes into the sets that reach each other."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for other in graph.get(node, ()):
            if other not in index:
                visit(other)
                low[node] = min(low[node], low[other])
            elif other in on_stack:
                low[node] = min(low[node], index[other])
        if low[node] == index[node]:
            group = set()
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.add(member)
                if member == node:
                    break
            groups.append(group)

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return groups


def tree_edges(root):
    sources = [
        (path.relative_to(root).as_posix(), path.read_text(encoding="utf-8"))
        for top in SCANNED
        for path in sorted((root / top).rglob("*"))
        if path.suffix in SUFFIXES
    ]
    assert sources, "no sources found"
    return include_edges(sources, lambda relative: (root / relative).is_file())


def test_no_include_points_up_or_into_another_plugin():
    assert wrong_includes(tree_edges(ROOT)) == []


def test_no_folders_include_each_other():
    assert folder_cycles(tree_edges(ROOT)) == []


@pytest.mark.parametrize(
    "relative, include, wrong",
    [
        ("src/base/utils/a.hpp", "src/result/token.hpp", True),
        ("src/base/json/a.cpp", "src/core/observability/operation_monitor.hpp", True),
        ("src/result/token.hpp", "src/core/plugin_interface/plugin.hpp", True),
        ("src/core/text_slicer/a.cpp", "src/core/compression_pipeline/pipeline_error.hpp", True),
        ("src/core/dictionary_engine/a.cpp", "src/core/rehydration_pipeline/restore_buffer.hpp", True),
        ("src/core/observability/a.hpp", "src/core/plugin_dispatcher/dispatch_stats.hpp", True),
        ("src/core/plugin_dispatcher/a.cpp", "src/plugins/registry.hpp", True),
        ("src/plugins/x_plugin/x_plugin.cpp", "src/module/module_entry.hpp", True),
        ("src/module/module_entry.cpp", "tests/cpp/plugin_harness.hpp", True),
        ("src/base/utils/a.cpp", "fuzz/fuzz_check.hpp", True),
        ("src/plugins/x_plugin/x_plugin.cpp", "src/plugins/y_plugin/parser.hpp", True),
        ("src/plugins/infra_tools_common/a.hpp", "src/plugins/helm_plugin/helm_plugin.hpp", True),
        ("src/plugins/vcs/tools/git/a.cpp", "src/plugins/json_plugin/parser.hpp", True),
        ("src/plugins/json_plugin/a.cpp", "src/plugins/vcs/shared/block_support/vcs_block_input.hpp", True),
        ("src/plugins/vcs/tools/git/a.cpp", "src/plugins/vcs/plugin/types.hpp", True),
        ("src/plugins/vcs/tools/git/a.cpp", "src/plugins/vcs/tools/svn/parsers.hpp", True),
        ("src/plugins/vcs/shared/document/a.cpp", "src/plugins/vcs/plugin/types.hpp", True),
        ("src/plugins/vcs/shared/document/a.cpp", "src/plugins/vcs/tools/git/parsers.hpp", True),
        ("src/plugins/x_plugin/x_plugin.cpp", "src/base/utils/regex.hpp", False),
        ("src/plugins/x_plugin/x_plugin.cpp", "src/plugins/x_plugin/parser.hpp", False),
        ("src/plugins/x_plugin/x_plugin.cpp", "src/plugins/plugin_support/csv_line.hpp", False),
        ("src/plugins/helm_plugin/helm_plugin.cpp", "src/plugins/infra_tools_common/infra_plugin.hpp", False),
        ("src/plugins/x_plugin/x_plugin.cpp", "src/plugins/registry.hpp", False),
        ("src/plugins/registry.cpp", "src/plugins/yaml_plugin/yaml_plugin.hpp", False),
        ("src/plugins/vcs/plugin/a.cpp", "src/plugins/vcs/tools/git/git_blocks.hpp", False),
        ("src/plugins/vcs/plugin/a.cpp", "src/plugins/vcs/shared/document/document.hpp", False),
        ("src/plugins/vcs/tools/git/a.cpp", "src/plugins/vcs/tools/git/parsers.hpp", False),
        ("src/plugins/vcs/tools/git/a.cpp", "src/plugins/vcs/shared/document/document.hpp", False),
        ("src/plugins/vcs/tools/git/a.cpp", "src/plugins/plugin_support/text_helpers.hpp", False),
        ("src/plugins/vcs/shared/block_support/a.hpp", "src/plugins/vcs/shared/command_line/vcs_command.hpp", False),
        ("src/core/compression_pipeline/a.cpp", "src/core/plugin_dispatcher/plugin_dispatcher.hpp", False),
        ("src/core/rehydration_pipeline/a.cpp", "src/core/restore_memo/restore_memo.hpp", False),
        ("src/core/plugin_dispatcher/a.cpp", "src/core/observability/operation_monitor.hpp", False),
        ("src/core/plugin_dispatcher/a.cpp", "src/result/token.hpp", False),
        ("src/core/text_slicer/a.cpp", "src/core/stream_reader/line_iter.hpp", False),
        ("src/module/module_entry.cpp", "src/plugins/registry.hpp", False),
        ("src/result/token.cpp", "src/base/utils/utf8.hpp", False),
        ("src/base/json/a.cpp", "src/base/utils/utf8.hpp", False),
        ("tests/cpp/a_test.cpp", "src/plugins/vcs/plugin/vcs_plugin.hpp", False),
        ("fuzz/a_fuzzer.cpp", "tests/cpp/sample_files.hpp", False),
    ],
)
def test_the_check_tells_wrong_includes(relative, include, wrong):
    assert bool(wrong_includes([(relative, include)])) == wrong


@pytest.mark.parametrize(
    "edges, cycles",
    [
        ([("src/core/a/x.cpp", "src/core/b/y.hpp")], []),
        (
            [("src/core/a/x.cpp", "src/core/b/y.hpp"), ("src/core/b/y.cpp", "src/core/a/x.hpp")],
            ["src/core/a <-> src/core/b"],
        ),
        (
            [
                ("src/core/a/x.cpp", "src/core/b/y.hpp"),
                ("src/core/b/y.cpp", "src/core/c/z.hpp"),
                ("src/core/c/z.cpp", "src/core/a/x.hpp"),
            ],
            ["src/core/a <-> src/core/b <-> src/core/c"],
        ),
        (
            [
                ("src/plugins/vcs/shared/p/x.cpp", "src/plugins/vcs/shared/q/y.hpp"),
                ("src/plugins/vcs/shared/q/y.cpp", "src/plugins/vcs/shared/p/x.hpp"),
            ],
            ["src/plugins/vcs/shared/p <-> src/plugins/vcs/shared/q"],
        ),
    ],
)
def test_the_check_finds_folder_cycles_at_every_depth(edges, cycles):
    assert folder_cycles(edges) == cycles


FIXTURE_TREE = {
    "src/base/utils/text.hpp": "",
    "src/core/a/a.hpp": "",
    "src/core/b/b.hpp": '#include "core/a/a.hpp"\n',
    "src/plugins/vcs/shared/document/document.hpp": '#include "base/utils/text.hpp"\n',
    "src/plugins/vcs/tools/git/git.hpp": '#include "plugins/vcs/shared/document/document.hpp"\n',
    "tests/cpp/helper.hpp": "",
    "tests/cpp/git_test.cpp": '#include "helper.hpp"\n#include "plugins/vcs/tools/git/git.hpp"\n',
    "fuzz/fuzzer.cpp": '#include "helper.hpp"\n',
}


def write_tree(root, files):
    for relative, text in files.items():
        (root / relative).parent.mkdir(parents=True, exist_ok=True)
        (root / relative).write_text(text, encoding="utf-8")


@pytest.mark.parametrize(
    "planted, upward, cycles",
    [
        ({}, [], []),
        (
            {"src/base/utils/text.hpp": '#include "core/a/a.hpp"\n'},
            ["src/base/utils/text.hpp includes src/core/a/a.hpp (upward)"],
            [],
        ),
        (
            {"src/core/a/a.hpp": '#include "core/b/b.hpp"\n'},
            [],
            ["src/core/a <-> src/core/b"],
        ),
        (
            {"src/plugins/vcs/shared/document/document.hpp": '#include "plugins/vcs/tools/git/git.hpp"\n'},
            [
                "src/plugins/vcs/shared/document/document.hpp includes src/plugins/vcs/tools/git/git.hpp"
                " (against the vcs family's order)"
            ],
            [
                "src/plugins/vcs/shared <-> src/plugins/vcs/tools",
                "src/plugins/vcs/shared/document <-> src/plugins/vcs/tools/git",
            ],
        ),
    ],
)
def test_the_check_reads_a_fixture_tree(tmp_path, planted, upward, cycles):
    write_tree(tmp_path, {**FIXTURE_TREE, **planted})
    edges = tree_edges(tmp_path)
    assert wrong_includes(edges) == upward
    assert folder_cycles(edges) == cycles
