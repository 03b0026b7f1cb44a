"""The memory a call adds while it runs, measured one way by the benchmarks and
the tests: how far the process's peak resident bytes rise during the call,
without the pages of code and libraries mapped on first use. Those pages are
shared with every process and are not memory the call takes; how many of them
the first large call maps depends on how the kernel holds the module's file in
its page cache, which swung the figure of a 1 MiB call by a whole mebibyte from
one installation of the same module to the next. Linux only."""


def _status_bytes(key):
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith(key + ":"):
                return int(line.split()[1]) * 1024
    raise RuntimeError(f"no {key} in /proc/self/status")


def added_peak(call):
    """Runs `call` and returns its result and the bytes it added at its peak."""
    # The peak so far is set back to what is resident now.
    with open("/proc/self/clear_refs", "w") as refs:
        refs.write("5")
    before, files_before = _status_bytes("VmRSS"), _status_bytes("RssFile")
    result = call()
    return result, _status_bytes("VmHWM") - before - (_status_bytes("RssFile") - files_before)
