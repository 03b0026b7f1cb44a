"""Decompress of small results that restore tens or hundreds of millions of lines.

    .venv/bin/python bench/long_restores.py [--cases NAME,NAME] [--interrupt]

Each result is a few hundred bytes: the result of compress("") with its tokens
replaced, as the memory tests build theirs. A tagged line of a restore that
ends every line with a line feed (or the code restore's run of blanks, or the
json restore's marker), then a repeat of bare CRLF line endings;
tagged lines rewritten one and all, longer or shorter; and CRLF lines alone,
whose carriage returns the rehydration drops itself. Each case runs in a fresh
interpreter and prints the time of the decompress call, the memory it added
at its peak (bench/added_peak.py) against the string it gave, and the load
average of the machine, which swings the times on a shared one. Some cases
are refused (the restored text would pass the bound): for them the figures
are those of the refusal. With --interrupt, a thread of the child sends the
process SIGINT one second into the call instead, and the latency column
says how long the call ran on before it raised KeyboardInterrupt.
Further cases: blocks of lines of several restores repeated (every step
meets them in turn, and restores each distinct line once); a repeat of lines
a restore step makes longer, past the bound;
a repeat of no copies of a large repeat; a diff token repeated (its base's
values joined, at several depths, by a join an inner value forms before or
after the base is built, and apart;
a base of two texts in repeats of repeats) or patching the last word of its
base; references to a large joined value and to a chain of large values; many
references to a few large values of restore lines; carriage returns doubled
before each line feed (after a tag, alone, nested, through the dictionary,
and after the json restore's marker); and lines of the code restore's runs
of blanks; one line of fifty million names that have a value. Last,
results that once ran seconds without asking the stop check or reading name
by name (a long line of names no section holds, a diff whose base's words
join into one long line of frame fields), for --interrupt too; and one line
of 300 MB that an xcode, database or system-log restore rewrites a little
shorter, or that a frame, java or near-duplicate restore shrinks to a few
fields (restored from a few of its copies, never built), or whose last
field a frame restore keeps whole; a line of two such runs, a value of
pieces repeated on one line, and a line feed before each marker.
A benchmark reports; nothing here passes or fails on a time.
"""
import argparse
import json
import os
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from added_peak import added_peak  # noqa: E402

LINES_AFTER_A_TAG = 300_000_000
TAGGED_LINES = 10_000_000
TAGS_ENDING_LINES = ["$PY|TB|x", "$ND|x", "$JEX|x", "$JST|x", "$JCB|x", "$DB|PG|x", "$DB|MY|x", "$SYS|x"]
# The code restore's run of blanks and the json restore's marker.
OTHER_MARKER_LINES = ["$S|4", "$JSON|x"]
NEAR_DUPLICATE = "// [FUZZY_DUP] base=$M4, patch=1:a->b\n"
# Blocks repeated, with how often: one restore's lines, CR endings, lines of
# two or four restores, and a line of every tag the restores know (more
# lines than most blocks).
BLOCKS_OF_KINDS = {
    "$DB|PG|x CRLF": ("$DB|PG|x\r\n", 8_000_000),
    "$JST|a + $S|2 b": ("$JST|a\n$S|2 b\n", 8_000_000),
    "$JST|a + $DB|PG|x CRLF": ("$JST|a\n$DB|PG|x\r\n", 8_000_000),
    "java + code + near duplicate + db": ("$JST|a\n$S|2 b\n" + NEAR_DUPLICATE + "$DB|PG|x\r\n", 8_000_000),
    "a line of every tag": ("$PY|FL|a.py|3|f\n$ND|x\r\n$JEX|x\n$JST|x\n$JCB|x\n$DB|PG|x\r\n$DB|MY|x\n"
                            "$SYS|x\n$XC|B|3|x|y\n$S|2 a\n", 1_000_000),
}


def repeat_token(token, count):
    return {"Repeat": {"token": token, "count": count}}


def repeat(text, count):
    return repeat_token({"Text": text}, count)


def reference_values(values, value_bytes, line):
    """Dictionary macros: `values` values of `value_bytes` bytes made of `line`."""
    return {f"$M{k}": line * (value_bytes // len(line)) for k in range(1, values + 1)}


# Cases whose result holds a dictionary too: name -> (tokens, macros).
def cases_with_dictionary():
    values = reference_values(4, 16_384, "$PY|FL|a.py|3|f\n")
    return {
        "60k refs to four 16 KB values of frame lines": ([{"DictRef": f"$M{1 + i % 4}"} for i in range(60_000)],
                                                          values),
        "1M x diff of a 600 MB base of blanks": (
            [{"Text": "x" * 31}, repeat_token({"Diff": {"base": "$M1", "patch": "0:a->b"}}, 1_000_000)],
            {"$M1": "$M2" * 1000, "$M2": "$M3" * 1000, "$M3": " " * 600}),
        # The same base, its placeholders apart: read a piece at a time.
        "1M x diff of a 600 MB base of values apart": (
            [{"Text": "x" * 31}, repeat_token({"Diff": {"base": "$M1", "patch": "0:a->b"}}, 1_000_000)],
            {"$M1": "$M2 " * 1000, "$M2": "$M3 " * 1000, "$M3": " " * 600}),
        # Values joined at every depth of four.
        "1M x diff of a 600 MB base joined at four depths": (
            [{"Text": "x" * 31}, repeat_token({"Diff": {"base": "$M1", "patch": "0:a->b"}}, 1_000_000)],
            {"$M1": "$M2" * 100, "$M2": "$M3" * 100, "$M3": "$M4" * 100, "$M4": " " * 600}),
        # "$M" and the "2" an inner value gives join into "$M2" on the fourth
        # pass, which then expands to 600 MB.
        "1M x diff of a 600 MB base named by a join": (
            [{"Text": "x" * 31}, repeat_token({"Diff": {"base": "$M1", "patch": "0:a->b"}}, 1_000_000)],
            {"$M1": "$M$M5", "$M5": "$M6", "$M6": "2", "$M2": "$M3" * 1000, "$M3": "$M4" * 1000, "$M4": " " * 600}),
        # The same join, formed on the fifth pass, after the base is built.
        "1M x diff of a 600 MB base joined after it is built": (
            [{"Text": "x" * 31}, repeat_token({"Diff": {"base": "$M1", "patch": "0:a->b"}}, 1_000_000)],
            {"$M1": "$M2" * 1000 + "$M$M7", "$M2": "$M3" * 1000, "$M3": " " * 600, "$M7": "$M6", "$M6": "$M5",
             "$M5": "4", "$M4": "z"}),
        # A base that is more than one placeholder, in repeats of repeats.
        "1M x diff of a 600 MB base of two texts in nested repeats": (
            [{"Text": "x" * 31}, repeat_token(repeat_token({"Diff": {"base": "a$M1$M1", "patch": "0:a->b"}}, 1000),
                                              1000)],
            {"$M1": "$M2" * 1000, "$M2": "$M3" * 1000, "$M3": " " * 300}),
        # A patch of the last of 100 M words: the whole base comes back.
        "diff of the last word of a 200 MB base joined": (
            [{"Diff": {"base": "$M1", "patch": "99999999:w->v"}}],
            {"$M1": "$M2" * 1000, "$M2": "$M3" * 1000, "$M3": "w " * 100}),
        "DictRef of a 600 MB value joined": (
            [{"DictRef": "$M1"}], {"$M1": "$M2" * 1000, "$M2": "$M3" * 1000, "$M3": " " * 600}),
        # Every value of a chain built whole as its own copy would hold the
        # text eight times.
        "DictRef of a chain of eight 100 MB values": (
            [{"DictRef": "$M1"}],
            {**{f"$M{k}": f"$M{k + 1}." for k in range(1, 8)}, "$M8": "$M9" * 1000, "$M9": " " * 100_000}),
        # Line endings a step shortens, through the dictionary: a reference
        # repeated, and one value of values.
        "$PY|TB|x + 250M x ref to CRCRLF": ([{"Text": "$PY|TB|x\n"}, repeat_token({"DictRef": "$M7"}, 250_000_000)],
                                            {"$M7": "\r\r\n"}),
        "$PY|TB|x + ref to values of values of 240M CRCRLF": (
            [{"Text": "$PY|TB|x\n"}, {"DictRef": "$M1"}],
            {"$M1": "$M2" * 1000, "$M2": "$M3" * 1000, "$M3": "\r\r\n" * 240}),
        # A value too large to be a small part, and values of values, each
        # standing for lines a step shortens: restored as runs of their pieces.
        "$PY|TB|x + 2000 x ref to a 300 KB value of CRCRLF": (
            [{"Text": "$PY|TB|x\n"}, repeat_token({"DictRef": "$M1"}, 2000)], {"$M1": "\r\r\n" * 100_000}),
        "$PY|TB|x + 3 x ref to values of values of 80M CRCRLF and tags between": (
            [{"Text": "$PY|TB|x\n"}, repeat_token({"DictRef": "$M1"}, 3), {"Text": "$S|2 end\r\n"},
             {"DictRef": "$M1"}],
            {"$M1": "$M2" * 400, "$M2": "$M3" * 1000, "$M3": "\r\r\n" * 200}),
        # A value of a tag and a name's value, repeated on one line.
        "10M x ref to a value of pieces on one line": ([repeat_token({"DictRef": "$M10"}, 10_000_000)],
                                                       {"$M10": "$PY|FL|$M4|3|f"}),
        "$JSON|x + ref to values of values of 240M CRCRLF": (
            [{"Text": "$JSON|x\n"}, {"DictRef": "$M1"}],
            {"$M1": "$M2" * 1000, "$M2": "$M3" * 1000, "$M3": "\r\r\n" * 240}),
    }


# Results that ran seconds without asking the stop check: a line of names
# no section holds, restore lines amid references to an absent name, and a
# diff whose patched base is one long compact line.
CASES_TO_STOP = {
    "one line of 100M names no section holds": [repeat("$P9", 100_000_000)],
    "10M xcode and system lines + 3M node lines + 100M refs to an absent name": [
        repeat("\t$XC|x\n$SYS|x\n", 10_000_000), repeat("$ND|x\n", 3_000_000),
        repeat_token({"DictRef": "$P9"}, 100_000_000)],
    "1M x diff of frame lines patched by java lines": [
        repeat_token({"Diff": {"base": "$PY|FL|a.py|3|f\n" * 30, "patch": "$JEX|x\n" * 30}}, 1_000_000)],
}


# One line of 300 MB: rewritten a little shorter by its restore (held as
# the text and one rewrite), shrunk by it to a few fields (restored from a
# few copies), or kept in its last field.
ONE_LONG_LINE = {
    "one line of 25M x $XC|B|3|x|y": [repeat("$XC|B|3|x|y ", 25_000_000)],
    "one line of 33M x $DB|PG|x": [repeat("$DB|PG|x ", 33_000_000)],
    "one line of 43M x $SYS|x": [repeat("$SYS|x ", 43_000_000)],
    "one line of 20M x $PY|FL|a.py|3|f": [repeat("$PY|FL|a.py|3|f", 20_000_000)],
    "one line of 50M x $JST|x": [repeat("$JST|x", 50_000_000)],
    "one line of 8M near duplicate markers": [repeat(NEAR_DUPLICATE.rstrip("\n"), 8_000_000)],
    "a frame whose last field is 300M copies": [{"Text": "$PY|FL|a.py|3|"}, repeat("f", 300_000_000)],
    "one line of two runs of 25M java tags": [repeat("$JST|x", 25_000_000), repeat("$JEX|y", 25_000_000),
                                              {"Text": "\n"}],
    "8M x a line feed and a near duplicate marker": [repeat("\n" + NEAR_DUPLICATE.rstrip("\n"), 8_000_000)],
}


def cases():
    """Each case's name and tokens."""
    millions_after, millions_tagged = LINES_AFTER_A_TAG // 10**6, TAGGED_LINES // 10**6
    listed = {f"{tag} + {millions_after}M CRLF": [{"Text": tag + "\n"}, repeat("\r\n", LINES_AFTER_A_TAG)]
              for tag in TAGS_ENDING_LINES + OTHER_MARKER_LINES}
    listed[f"{millions_tagged}M x $PY|TB|x CRLF (longer)"] = [repeat("$PY|TB|x\r\n", TAGGED_LINES)]
    listed[f"{millions_tagged}M x $XC|B|3|x|y (shorter)"] = [repeat("$XC|B|3|x|y\n", TAGGED_LINES)]
    listed[f"{millions_after}M CRLF alone"] = [repeat("\r\n", LINES_AFTER_A_TAG)]
    # The speed every restore step is weighed against: plain lines no step rewrites.
    listed["150M plain lines"] = [repeat("a\n", 150_000_000)]
    listed["62.5M x $PY|FL|a.py|3|f (past the bound)"] = [repeat("$PY|FL|a.py|3|f\n", 62_500_000)]
    listed["no copies of 100M lines"] = [{"Text": "a\n"}, repeat_token(repeat_token({"Text": "abcdefgh\n"},
                                                                                     100_000_000), 0)]
    listed["$PY|TB|x + 250M CRCRLF"] = [{"Text": "$PY|TB|x\n"}, repeat("\r\r\n", 250_000_000)]
    listed["250M CRCRLF alone"] = [repeat("\r\r\n", 250_000_000)]
    # The json restore reads the lines after its marker as its block's.
    listed["$JSON|x + 250M CRCRLF"] = [{"Text": "$JSON|x\n"}, repeat("\r\r\n", 250_000_000)]
    listed["$PY|TB|x + 4 x 60M nested CRCRLF and tags"] = [
        {"Text": "$PY|TB|x\n"}, repeat_token(repeat_token({"Text": "\r\r\n"}, 60_000_000), 4),
        repeat("$XC|B|3|x|y\r\n", 3), {"Text": "$S|2 end\r"}]
    listed["60M x $S|3"] = [repeat("$S|3\n", 60_000_000)]
    listed["10M x mixed tagged lines"] = [repeat_token({"Text": "$S|3 a\n$PY|FL|a.py|3|f\n$XC|B|3|x|y\nplain\r\n"},
                                                       10_000_000)]
    listed["8M x near duplicate"] = [repeat("// [FUZZY_DUP] base=$M4, patch=1:a->b\n", 8_000_000)]
    # Blocks of lines of several restores each, which every step meets in turn.
    for name, (block, count) in BLOCKS_OF_KINDS.items():
        listed[f"{count // 10**6}M x {name}"] = [repeat(block, count)]
    listed["6M x near duplicate CRLF"] = [repeat("// [FUZZY_DUP] base=$M4, patch=1:a->b\r\n", 6_000_000)]
    listed["6000 x 1000 near duplicates (nested repeat)"] = [
        repeat_token(repeat_token({"Text": "// [FUZZY_DUP] base=$M4, patch=1:a->b\n"}, 1000), 6000)]
    listed["20M x $JSON marker line"] = [repeat('$JSON|{"a":1}\n', 20_000_000)]
    # Names with a value on one long line, read by every step that expands names.
    listed["50M x $M4 on one line"] = [repeat("$M4 ", 50_000_000)]
    for name, (tokens, _) in cases_with_dictionary().items():
        listed[name] = tokens
    listed.update(CASES_TO_STOP)
    listed.update(ONE_LONG_LINE)
    return listed


def dictionary_of(name):
    """The macros a case's result holds."""
    macros = {"$M4": "one a three"}
    if name in cases_with_dictionary():
        macros.update(cases_with_dictionary()[name][1])
    return macros


def interrupted_after_a_second(call):
    """Runs `call`, SIGINT sent to the process one second in: how long the
    call ran on after the signal, None where it ended first."""
    import signal
    import threading

    sent = []
    returned = []
    ended = threading.Event()

    def on_interrupt(signum, frame):
        # A signal that comes as the call returns is not the call's to stop.
        if not returned:
            raise KeyboardInterrupt

    def send():
        if not ended.wait(1):
            sent.append(time.perf_counter())
            os.kill(os.getpid(), signal.SIGINT)

    signal.signal(signal.SIGINT, on_interrupt)
    sender = threading.Thread(target=send)
    sender.start()
    try:
        call()
    except KeyboardInterrupt:
        return time.perf_counter() - sent[0]
    except RuntimeError:
        pass
    returned.append(True)
    ended.set()
    sender.join()
    # The call ended (or was refused) before the signal.
    return None


def measure(name, interrupt):
    """Runs in the child: the figures of one case, as a dict."""
    import zantibrel

    result = json.loads(zantibrel.compress(""))
    result["tokens"] = cases()[name]
    result["dictionary"]["macros"] = dictionary_of(name)
    packed = json.dumps(result)
    if interrupt:
        return {"latency": interrupted_after_a_second(lambda: zantibrel.decompress(packed)),
                "result_bytes": len(packed), "load": os.getloadavg()[0]}

    def restored_length():
        try:
            return len(zantibrel.decompress(packed))
        except RuntimeError:
            return None

    started = time.perf_counter()
    restored, added = added_peak(restored_length)
    seconds = time.perf_counter() - started
    return {"seconds": seconds, "added": added, "str_bytes": restored, "result_bytes": len(packed),
            "load": os.getloadavg()[0]}


def row(name, r):
    """A case's cells."""
    if "latency" in r:
        latency = "ended first" if r["latency"] is None else f"{r['latency']:.3f}"
        return (name, f"{r['result_bytes']} B", latency, f"{r['load']:.1f}")
    str_bytes = r["str_bytes"]
    return (name, f"{r['result_bytes']} B", f"{r['seconds']:.2f}", f"{r['added'] / (1 << 20):.0f}",
            "refused" if str_bytes is None else f"{str_bytes / (1 << 20):.0f}",
            "" if not str_bytes or str_bytes < (1 << 20) else f"{r['added'] / str_bytes:.2f}", f"{r['load']:.1f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cases", help="comma-separated case names (default: all)")
    parser.add_argument("--interrupt", action="store_true", help="measure how soon SIGINT ends each call")
    parser.add_argument("--child", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.child:
        print(json.dumps(measure(args.child, args.interrupt)))
        return
    names = args.cases.split(",") if args.cases else list(cases())
    header = (("case", "result", "latency s", "load") if args.interrupt else
              ("case", "result", "seconds", "added MiB", "str MiB", "added / str", "load"))
    lines = [header]
    for name in names:
        child = subprocess.run([sys.executable, __file__, "--child", name] + (["--interrupt"] if args.interrupt else []),
                               capture_output=True, text=True, check=False)
        if child.returncode != 0:
            raise SystemExit(f"case {name!r} failed:\n{child.stderr}")
        lines.append(row(name, json.loads(child.stdout)))
    widths = [max(len(line[i]) for line in lines) for i in range(len(header))]
    for index, line in enumerate(lines):
        print("  ".join(cell.rjust(width) for cell, width in zip(line, widths)))
        if index == 0:
            print("  ".join("-" * width for width in widths))
    print("added = the rise of peak resident memory during the decompress call (bench/added_peak.py); "
          "the issue's bound is twice the str (one byte a character here) plus 64 MiB.")


if __name__ == "__main__":
    main()
