"""What an output keeps standing alone it keeps with another tool's line above it or inside it, where
pytest's report reads the one or the other: a run's first line heads its report whatever stands above
it, so that what follows a session's rule is read from that rule on; a line of a failure's report that
no traceback holds is another tool's (in the session's header as between the results); a long
traceback ends with the place naming its exception; a test id opens with its file."""
import pytest

import zantibrel

HEADER = (
    "============================= test session starts ==============================\n"
    "platform linux -- Python 3.12.1, pytest-9.2.0, pluggy-1.7.0 -- /home/ci/proj/.venv/bin/python3\n"
    "rootdir: /home/ci/proj\n"
    "configfile: pytest.ini\n"
    "plugins: rerunfailures-16.7, xdist-3.9.0, cov-7.1.0\n"
    "collecting ... collected 7 items\n"
)
# A slice as the slicer hands it after a blank line: a run's result lines from its first test's id.
XDIST_RESULTS = "".join(f"tests/test_a.py::test_many[{i}] \n[gw{i % 2}] [{25 * (i + 1):3d}%] PASSED tests/test_a.py::"
                        f"test_many[{i}] \n" for i in range(4))
LONG_TRACEBACK_TAIL = (
    "tests/test_a.py:31: AssertionError\n"
    "=========================== short test summary info ============================\n"
    "FAILED tests/test_a.py::test_e - assert 1 == 2\n"
    "============== 1 failed, 5 passed, 1 skipped, 1 xfailed in 1.34s ===============\n"
)
DOCKER_BUILD = (
    "#1 [internal] load build definition from Dockerfile\n#1 transferring dockerfile: 512B done\n#1 DONE 0.0s\n"
    "#5 [build 3/6] COPY package*.json ./\n#5 DONE 0.1s\n#6 [build 4/6] RUN npm ci\n#6 2.114 npm ERR! code E404\n"
    "#6 2.115 npm ERR! 404 Not Found - GET https://registry.npmjs.org/acme-connect\n"
    '#6 ERROR: process "/bin/sh -c npm ci" did not complete successfully: exit code: 1\n'
    "------\n > [build 4/6] RUN npm ci:\n------\nDockerfile:8\n--------------------\n"
    "   7 |     COPY package*.json ./\n   8 | >>> RUN npm ci\n--------------------\n"
    'ERROR: failed to solve: process "/bin/sh -c npm ci" did not complete successfully: exit code: 1\n'
)


def after_line(text, at, line):
    lines = text.splitlines(keepends=True)
    return "".join(lines[:at] + [line + "\n"] + lines[at:])


# name: (an output alone, another tool's line, where it stands among the output's lines)
CASES = {
    "a pulumi heading above a run's first test id": (XDIST_RESULTS, "Resources:", 0),
    "a session's rule among docker's build lines": (DOCKER_BUILD, HEADER.splitlines()[0], 1),
    "an npm script's command inside the session's header": (HEADER, "> webpack --mode production", 3),
    "an npm script's command after the collected line": (HEADER, "> webpack --mode production", 6),
    "a JVM's assertion inside the session's header": (HEADER, "java.lang.AssertionError: expected:<3> but was:<2>", 2),
    "a URN's line after a long traceback's last place":
        (LONG_TRACEBACK_TAIL, "        [urn=urn:pulumi:dev::infra::aws:sqs/queue:Queue::jobs]", 1),
}


def restored(text):
    return zantibrel.decompress(zantibrel.compress(text))


@pytest.mark.parametrize("name", CASES)
def test_an_output_keeps_beside_another_tools_line_what_it_keeps_alone(name):
    alone, line, at = CASES[name]
    beside = restored(after_line(alone, at, line)).splitlines()
    kept_alone = [kept for kept in restored(alone).splitlines() if kept.strip() and "lines suppressed" not in kept]
    assert [kept for kept in kept_alone if kept not in beside] == []
    assert all(other in beside for other in line.splitlines())
