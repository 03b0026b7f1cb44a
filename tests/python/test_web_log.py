"""Web access logs through the module: the report, the line rewrite and its restore, the dense report."""
import json
from pathlib import Path

import zantibrel

HEALTH = '127.0.0.1 - - [10/Oct/2000:13:55:36 -0700] "GET /health HTTP/1.1" 200 2326 "-" "curl/8.0"'
REAL_NGINX = Path(__file__).resolve().parents[1] / "fixtures" / "real" / "nginx"
GIF = '192.168.10.20 - - [10/Oct/2000:13:55:36 -0700] "GET /a.gif HTTP/1.0" 200 2326 "-" "Mozilla/5.0 (X11)"'
ITEMS = '10.0.0.1 - - [10/Oct/2000:13:55:36 -0700] "GET /api/items HTTP/1.1" {} 512 "-" "curl/8.0"'


def compressed(text):
    return json.loads(zantibrel.compress(text))


def restored(text):
    """decompress of a result whose only token is the text, with an empty dictionary."""
    result = compressed("")
    result["tokens"] = [{"Text": text}]
    return zantibrel.decompress(json.dumps(result))


def only_text(result):
    assert len(result["tokens"]) == 1
    return result["tokens"][0]["Text"]


def dictionary_entries(dictionary):
    for name, entries in dictionary.items():
        if name == "custom":
            for custom in entries.values():
                yield from custom.items()
        else:
            yield from entries.items()


def items_log(statuses):
    return "".join(ITEMS.format(status) + "\n" for status in statuses)


def test_healthy_traffic_to_one_route_is_one_summary_line():
    result = compressed((HEALTH + "\n") * 2)
    assert result["tokens"] == [{"Text": "$W|SUMMARY|records=2|2xx=2|3xx=0|4xx=0|5xx=0|TOP_URL=GET /health:2"
                                         "|TOP_IP=127.0.0.1:2|TOP_UA=curl/8.0:2\n"}]
    assert list(dictionary_entries(result["dictionary"])) == []


def test_a_combined_line_becomes_an_access_line_and_comes_back_as_it_was():
    line = GIF.replace("HTTP/1.0", "HTTP/1.1")
    result = compressed(line + "\n")
    assert result["tokens"] == [{"Text": "$W|A|$M1|10/Oct/2000:13:55:36 -0700|GET|/a.gif|200|2326|-|$M2\n"}]
    assert result["dictionary"]["macros"] == {"$M1": "192.168.10.20", "$M2": "Mozilla/5.0 (X11)"}
    assert zantibrel.decompress(json.dumps(result)) == line + "\n"


def test_a_combined_line_the_access_line_cannot_hold_stays_as_written():
    # The access line knows no protocol but HTTP/1.1, no identity or user, nothing after the user agent.
    for line in (GIF, GIF.replace("- -", "- alice"), GIF.replace("HTTP/1.0", "HTTP/1.1") + " 0.004"):
        result = compressed(line + "\n")
        assert "$W|A|" not in json.dumps(result["tokens"]), line
        assert zantibrel.decompress(json.dumps(result)) == line + "\n"


def test_restore_rebuilds_error_lines_and_ends_every_line_with_a_line_feed():
    assert restored("$W|E|2024/01/15 10:30:45|error|10841#10841: *231 open() failed | retry\n") == (
        "2024/01/15 10:30:45 [error] 10841#10841: *231 open() failed | retry\n")
    assert zantibrel.decompress(zantibrel.compress("abc")) == "abc\n"


def test_nginx_error_sample_restores_its_process_and_connection_numbers():
    text = (REAL_NGINX / "error.log").read_text(encoding="utf-8")
    restored_lines = zantibrel.decompress(zantibrel.compress(text)).splitlines()
    assert restored_lines == text.splitlines()
    assert "0#0: *0" not in "\n".join(restored_lines)


def test_access_report_of_the_real_sample_keeps_its_window_and_names_no_local_attacker():
    text = (REAL_NGINX / "access.log").read_text(encoding="utf-8")
    first, last = text.splitlines()[0], text.splitlines()[-1]
    window = f"window={first.split('[')[1].split(' ')[0]}..{last.split('[')[1].split(' ')[0]}"
    for copies in (1, 2):
        result = compressed(text * copies)
        view = "".join(token["Text"] for token in result["tokens"])
        assert window in view
        assert "$IP_ATK" not in view and "$W|SUMMARY|" in view


def test_a_bar_in_the_path_keeps_the_line_as_it_stood():
    line = GIF.replace("GET /a.gif HTTP/1.0", "GET /search?q=a|b HTTP/1.1")
    result = compressed(line)
    assert result["tokens"] == [{"Text": line}]
    assert zantibrel.decompress(json.dumps(result)) == line + "\n"


def test_four_hundred_requests_carry_the_dense_report_after_the_summary_block():
    text = only_text(compressed(items_log(["200"] * 399 + ["500"])))
    dense = ("$W|DICT_IP|$IP1=10.0.0.1(Internal)\n"
             "$W|DICT_UA|$UA_CLI=curl/8.0(Bot/Script)\n"
             "$W|DIAG|err_rate=0.2%|4xx=0|5xx=1\n"
             "$W|ROUTINE|kind=bot|200 OK|GET /api/items|count=399|ips=$IP1|ua=$UA_CLI|avg_ms=-\n")
    assert dense in text
    assert "!$W|BURST|" not in text
    assert text.index("$W|TOP_URL|") < text.index(dense) < text.index("!$W|ANOMALY|500 GET /api/items|hits=1|")


def test_the_dense_report_needs_twenty_four_records():
    thirty = only_text(compressed(items_log(["200"] * 27 + ["404"] * 3)))
    assert "$W|DIAG|err_rate=10.0%|4xx=3|5xx=0\n" in thirty

    twenty_three = only_text(compressed(items_log(["200"] * 22 + ["404"])))
    assert "$W|SUMMARY|records=23|window=" in twenty_three
    assert "!$W|ANOMALY|404 GET /api/items|hits=1|" in twenty_three
    assert "$W|DICT_IP|" not in twenty_three
    assert "$W|DIAG|" not in twenty_three
