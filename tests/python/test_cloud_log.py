"""Cloud log tool output through the module: chunks rewritten in place, repeats folded."""
import json

import pytest

import zantibrel

INFO = "2024-05-01T10:00:00Z INFO api-gw Request started"
ERROR = "2024-05-01T10:00:01Z ERROR api-gw Upstream timeout"


def compress(text):
    return json.loads(zantibrel.compress(text))["tokens"]


def test_tool_output_keeps_its_lines_in_place_and_its_error_records_whole():
    text = f"aws logs tail my-group --follow\n{INFO}\nretry 1 of 3\n{ERROR}\n"
    assert compress(text) == [
        {"Text": f"aws logs tail my-group --follow\nRequest started\nretry 1 of 3\n{ERROR}"}
    ]


def test_time_stamped_lines_without_a_tool_line_come_back_unchanged():
    text = f"{INFO}\nretry 1 of 3\n{ERROR}\n"
    assert compress(text) == [{"Text": text.rstrip("\n")}]


def test_repeated_records_fold_into_one_line_after_the_meta_line_and_are_counted():
    text = "[2024-05-01 10:00:00,101] ERROR: Upstream timeout\n" * 6
    assert compress(text) == [
        {
            "Text": "$CL|META|providers=cloud|sources=|records=6\n"
            "!$CL|REC|t=2024-05-01 10:00:00,101|lvl=ERROR|msg=Upstream timeout\n"
            "(5 repeated record lines suppressed)\n"
        }
    ]


@pytest.mark.parametrize(
    "runner_line",
    ["2024-05-01T10:00:02.1234567Z ##[error]Process completed with exit code 1"],
)
def test_ci_runner_prefixes_are_still_stripped_after_the_cloud_rewrite(runner_line):
    # The cloud rewrite reaches a fixed point, so the CI log plugin's
    # preprocessing gets its turn on the same chunk.
    text = f"aws logs tail my-group --follow\n{INFO}\n{runner_line}\n"
    tokens = compress(text)
    joined = "".join(t.get("Text", "") for t in tokens)
    assert "Request started" in joined
    assert "2024-05-01T10:00:02.1234567Z" not in joined
    assert "Process completed with exit code 1" in joined


@pytest.mark.parametrize("row_message", ["message queue full", "retry of message 42 failed", "timestamp skew"])
def test_a_table_row_that_speaks_of_a_message_stays(row_message):
    text = ("$ aws logs tail /aws/lambda/api\n| TimeGenerated | Message |\n|----|----|\n"
            f"| 2024-05-01T10:00:00Z | disk full |\n| 2024-05-01T10:00:01Z | {row_message} |\n")
    assert compress(text) == [
        {"Text": f"$ aws logs tail /aws/lambda/api\n(2 table frame lines suppressed)\ndisk full\n{row_message}"}
    ]


# Rows of a "|" table without a log console's time column are some other
# table: words in them that look like markers come back as they went in.
MARKER_ROWS = "".join(f"| $W|E|{i} | 3 |\n| $CL|REC | {i} |\n| $P{i} | 5 |\n" for i in range(4))


@pytest.mark.parametrize("table", [
    MARKER_ROWS,
    "| marker | count |\n|---|---|\n" + MARKER_ROWS,
    "| name | count |\n|------|-------|\n" + "".join(f"| $W|E|{i} | 3 |\n" for i in range(10)),
])
def test_a_table_of_marker_like_words_comes_back_as_it_went_in(table):
    assert zantibrel.decompress(zantibrel.compress(table)) == table
