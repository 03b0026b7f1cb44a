"""pulumi's reader takes only lines of its run and keeps each under its heading: one diff step line
(`  pulumi:pulumi:Stack: (same)`) inside another tool's output makes none of that output pulumi's;
another tool's line at the margin among a resource's diagnostics leaves the diagnostic's
continuations as written after it; a failing row of the resource table stands where it stood, its
indentation kept, under the run's link and the table's header."""
import pytest
import zantibrel

STEP = "  pulumi:pulumi:Stack: (same)"
# Other tools' outputs, each with the step line planted after its first line.
HOSTS = {
    "go test": ["=== RUN   TestParse", STEP, "    parse_test.go:21: total() = 41, want 42",
                "--- FAIL: TestParse (0.00s)", "=== RUN   TestLine", "--- FAIL: TestLine (0.00s)",
                "panic: runtime error: index out of range [3] with length 1 [recovered]"],
    "maven": ["[INFO] Scanning for projects...", STEP, "[INFO] ", "[INFO] Building app 1.0",
              "[INFO] BUILD FAILURE", "[ERROR] -> [Help 1]"],
    "python traceback": ["Traceback (most recent call last):", STEP, '  File "/app/main.py", line 42, in <module>',
                         "    main()", "ValueError: bad input"],
}

DIAGNOSTIC = ["Updating (prod)", "", *(f" +   aws:s3:Bucket  logs{n}  created ({n}s)" for n in range(4)),
              " +   aws:ec2:Instance  web  **creating failed**     1 error", "", "Diagnostics:",
              "  aws:ec2:Instance (web):", "    error: 1 error occurred:",
              '    \t* creating EC2 Instance: InvalidAMIID.Malformed: Invalid id: "ami-12345"', None,
              "    \tstatus code: 400, request id: fb90c6ec-7ee8-466a-a0b1-5312ec129ecf", "",
              "Resources:", "    + 1 created", "", "Duration: 8s"]

TABLE = ["Updating (prod)", "", "View in Browser (Ctrl+O): https://app.pulumi.com/acme/infra/prod/updates/51", "",
         "     Type                 Name         Status                  Info",
         " +   pulumi:pulumi:Stack  infra-prod  **failed**              1 error",
         " +   \u251c\u2500 aws:iam:Role  res2  created (9s)",
         " +   \u2514\u2500 aws:lambda:Function  handler  **creating failed**     1 error", "",
         "Resources:", "    + 1 created", "", "Duration: 68s"]


def restored(lines):
    return zantibrel.decompress(zantibrel.compress("".join(line + "\n" for line in lines)))


@pytest.mark.parametrize("host", HOSTS)
def test_one_diff_step_line_makes_no_lines_around_it_pulumis(host):
    back = restored(HOSTS[host]).split("\n")
    assert [line for line in HOSTS[host] if line.strip() and line.strip() not in map(str.strip, back)] == [], back


@pytest.mark.parametrize("foreign", ["> Task :app:jar", "You have unmerged paths."])
def test_a_diagnostics_continuation_stays_after_another_tools_line(foreign):
    back = restored([foreign if line is None else line for line in DIAGNOSTIC])
    assert f"{foreign}\n{DIAGNOSTIC[13]}\n" in back, back


def test_a_failing_table_row_stands_where_it_stood_under_the_runs_link_and_header():
    back = restored(TABLE)
    assert "\n".join([TABLE[2], TABLE[4], TABLE[5]]) in back, back
    assert f"{TABLE[5]}\n{TABLE[7]}\n" in back, back
