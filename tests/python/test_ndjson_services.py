"""A stream of JSON records as services write them next to other output: each service's records are cut on
their own (the first and last of its own records kept, those between counted unless they report an error),
whatever stands next to them: another service's records, a command line above them, another tool's line
among them, which stays as written."""
import json

import pytest
import zantibrel


def restored(text):
    return zantibrel.decompress(zantibrel.compress(text))


def gateway(count):
    """An access log's records, the fourth a failure."""
    return [json.dumps({"ClientHost": "10.0.0.2", "DownstreamStatus": 502 if j == 3 else 200, "RequestPath": f"/api/{j}",
                        "level": "info", "msg": "", "time": f"2024-09-15T10:15:{j:02d}Z"}, separators=(",", ":"))
            for j in range(count)]


def proxy(count):
    """Another service's records, written with members of its own."""
    return [json.dumps({"start_time": f"2024-09-15T10:16:{j:02d}Z", "path": f"/reviews/{j}", "response_code": 200,
                        "upstream_host": "10.0.0.9:9080"}, separators=(",", ":")) for j in range(count)]


def lines_back(text):
    return [line for line in restored(text).split("\n") if line]


def in_order(wanted, lines):
    found = iter(lines)
    return all(line in found for line in wanted)


# (case, the services' records in order, other tools' lines planted at their places among them): each
# service's records that come back alone come back, in order, and the planted lines as written.
CASES = [
    ("one service's records, then another's", [gateway(16), proxy(16)], []),
    ("a command line above the records", [gateway(16)], [(0, "$ cat access.ndjson")]),
    ("another tool's line among the records", [gateway(16)], [(8, "Found 2 pods, using pod/api-7f9c")]),
    ("two lines of another tool among the records", [gateway(20)],
     [(5, "warning: clock skew detected"), (6, "retrying")]),
]


@pytest.mark.parametrize("case, services, plants", CASES, ids=[case for case, _, _ in CASES])
def test_each_services_records_come_back_as_they_do_alone_whatever_stands_next_to_them(case, services, plants):
    lines = [line for records in services for line in records]
    for at, line in plants:
        lines.insert(at, line)
    back = lines_back("\n".join(lines) + "\n")
    for records in services:
        assert in_order([line for line in lines_back("\n".join(records) + "\n") if line in records], back)
    assert in_order([line for _, line in plants], back)
