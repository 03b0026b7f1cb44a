"""A log's or a data document's block ends where its tool's output ends: the next tool's output after
it, straight on or after its command line, comes back as written after the block's compact form, none
of its lines counted into the block, dropped or moved before it."""
import json
import sys
from pathlib import Path

import pytest

import zantibrel

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))
import infra_shapes  # noqa: E402
import tool_failures  # noqa: E402
import tool_outputs  # noqa: E402

SHAPES = {**infra_shapes.SHAPES, **tool_failures.SHAPES}


def output(name):
    """A shape of bench's by its name, or a real sample by its path."""
    if name in SHAPES:
        return tool_outputs.shape_output(name, SHAPES[name], 0)
    return next(found for found in tool_outputs.real_outputs(tool_outputs.REAL_BYTES) if found.name == f"real {name}")


def lines_of(text):
    return [line for line in text.split("\n") if line.strip()]


def round_trip(text):
    return zantibrel.decompress(zantibrel.compress(text))


# (first, second, join): the first's reader once took lines of the second's: an access log's report
# counted docker's "#1" and "------" lines as its framing; an NDJSON stream's ends-and-middle cut
# counted the next command's line, and a go test stream's reader took it for its own; a YAML document's rewrite dropped a heading after it as a comment.
PAIRS = [
    ("traefik_text", "docker", "straight"),
    ("web_log", "sanitizer/asan_use_after_free.txt", "straight"),
    ("otel_json", "db_log", "$ prompt"),
    ("otel_json", "helm", "straight"),
    ("go_test_json_cached", "go/test_panic.txt", "$ prompt"),
    ("yaml", "markdown", "straight"),
]


@pytest.mark.parametrize("first, second, join", PAIRS)
def test_the_next_output_comes_back_as_written_after_the_first_blocks_own_form(first, second, join):
    first, second = output(first), output(second)
    alone = tool_outputs.placed(first, "straight")
    text = tool_outputs.placed(second, join, before=first.lines)
    # The first comes back as it does alone, and what follows it after that, as written (blank lines
    # aside, which the slicer parts paragraphs at).
    assert lines_of(round_trip(text)) == lines_of(round_trip(alone)) + lines_of(text[len(alone):])


def test_a_cloud_log_command_line_stays_between_the_outputs_it_parts():
    first, second = output("traefik_json"), output("aws_logs_tail_json")
    text = tool_outputs.placed(second, "$ prompt", before=first.lines)
    restored = round_trip(text).split("\n")
    command = f"$ {second.command}"
    assert restored.index(command) > restored.index(first.lines[-1]), restored[:3]


def test_each_go_test_run_after_its_command_line_is_summarised_on_its_own():
    first, second = output("go_test_json_cached"), output("go_test_json")
    text = tool_outputs.placed(first, "$ prompt") + tool_outputs.placed(second, "$ prompt")
    compact = "".join(token.get("Text", "") for token in json.loads(zantibrel.compress(text))["tokens"])
    # The second command's line ends the first run: each run's summary stands for its own events, under
    # its command line, which stands as written.
    summaries = [line.split(",")[0] for line in compact.split("\n") if line.startswith(("SUMMARY:", "go test", "$"))]
    assert summaries == ["$ go test -json ./...", "go test -json (23 lines omitted", "SUMMARY: 2 packages",
                         "$ go test -json ./...", "go test -json (12 lines omitted", "SUMMARY: 1 packages"], compact
