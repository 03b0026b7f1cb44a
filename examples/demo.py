"""Compresses a log file and restores it, printing both results."""
import os
import sys

import zantibrel


def main(path: str) -> None:
    with open(path, encoding="utf-8") as handle:
        text = handle.read()
    compressed = zantibrel.compress(text)
    restored = zantibrel.decompress(compressed)
    print("== compressed JSON ==")
    print(compressed)
    print("== restored text ==")
    print(restored, end="" if restored.endswith("\n") else "\n")
    print(f"== {len(text.encode())} bytes in, {len(compressed.encode())} bytes of JSON out ==")
    print(how_to_use())


def how_to_use() -> str:
    """Where the module is installed and how to call it from there."""
    python = os.path.relpath(sys.executable)
    if python.startswith(".."):
        python = sys.executable
    return (
        f"The module is installed for {python}: run it and\n"
        "    import zantibrel\n"
        "    packed = zantibrel.compress(text)    # a JSON string\n"
        "    text = zantibrel.decompress(packed)  # the restored text"
    )


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "examples/sample.log")
