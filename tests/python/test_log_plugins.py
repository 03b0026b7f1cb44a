"""Node.js errors, Rust and Go output, go test JSON streams and database logs through the module."""
import json

import zantibrel


def compressed(text):
    result = json.loads(zantibrel.compress(text))
    return result["tokens"], result["dictionary"]["paths"]


def restored(text):
    """decompress of a result whose only token is the text, with an empty dictionary."""
    result = json.loads(zantibrel.compress("x"))
    result["tokens"] = [{"Text": text}]
    return zantibrel.decompress(json.dumps(result))


def test_node_frames_become_compact_lines_and_come_back():
    text = "    at main (/home/user/project/src/index.js:10:5)\n    at run (/home/user/project/src/index.js:20:3)\n"
    tokens, paths = compressed(text)
    assert tokens == [{"Text": "$ND|FL|4|main|$P1/index.js|10|5\n$ND|FL|4|run|$P1/index.js|20|3\n"}]
    assert paths == {"$P1": "/home/user/project/src"}
    assert zantibrel.decompress(zantibrel.compress(text)) == text


def test_node_restore_rebuilds_error_and_frame_lines_and_keeps_short_ones():
    text = ("$ND|EX|TypeError|Cannot read properties of undefined (reading 'x')\n"
            "$ND|FL|\"  \"|Array.map|<anonymous>\n$ND|EX|TypeError")
    assert restored(text) == (
        "TypeError: Cannot read properties of undefined (reading 'x')\n  at Array.map (<anonymous>)\n$ND|EX|TypeError\n")


def test_go_test_json_stream_becomes_a_package_report():
    e = '{"Action":"%s","Package":"example.com/m"%s}\n'
    text = ("go test -json ./...\n" + e % ("run", ',"Test":"TestAdd"') + e % ("pass", ',"Test":"TestAdd","Elapsed":1.004')
            + e % ("fail", ',"Test":"TestSub","Elapsed":0.5') + e % ("fail", ',"Elapsed":1.6'))
    report = ("go test -json\nPKG: {} | 2 tests, 1 passed, 1 failed, 0 skipped\n  ✓ TestAdd (1.00s)\n"
              "  ✗ TestSub (0.50s)\nSUMMARY: 1 packages, 2 tests, 1 passed, 1 failed, 0 skipped in this block")
    tokens, paths = compressed(text)
    assert tokens == [{"Text": report.format("$P1/m")}]
    assert paths == {"$P1": "example.com"}
    # The report comes back with the line feed that every restored line ends with.
    assert zantibrel.decompress(zantibrel.compress(text)) == report.format("example.com/m") + "\n"


def test_rustc_error_keeps_its_message_location_and_label_under_the_statistics():
    text = ("error[E0308]: mismatched types\n --> /home/user/project/src/main.rs:8:30\n  |\n"
            "8 |     println!(\"{}\", v.len() + parse(\"4\"));\n"
            "  |                              ^^^^^^^^^^ expected `usize`, found `i32`")
    tokens, paths = compressed(text)
    assert tokens == [{"Text": "[ERROR_STATS] error[E0308] occurred 1 times in this block\n"
                               "error[E0308]: mismatched types\n --> $P1/main.rs:8:30\n"
                               "^ expected `usize`, found `i32`\n"}]
    assert paths == {"$P1": "/home/user/project/src"}


def test_postgres_duration_line_becomes_a_slow_query_line():
    text = "2024-01-15 10:00:00.123 UTC [1234] LOG:  duration: 250.5 ms  statement: SELECT *   FROM users\n"
    assert compressed(text)[0] == [{"Text": "PG|pid=1234|SLOW|250.5ms|SELECT * FROM users\n"}]


def test_database_restore_rebuilds_six_field_lines_only():
    text = ("$DB|PG|2024-01-01 00:00:00.000 UTC|42|LOG|a|b\n"
            "$DB|MY|2024-01-15T10:00:00.123456Z|8|Warning|Aborted connection\n$DB|PG|x|y\nPG|pid=42|ERROR|x")
    assert restored(text) == (
        "2024-01-01 00:00:00.000 UTC [42] LOG:  a|b\n2024-01-15T10:00:00.123456Z 8 [Warning] Aborted connection\n"
        "$DB|PG|x|y\nPG|pid=42|ERROR|x\n")
