"""An XML document ends at its root element's close and a helm release's notes at a command line:
what follows is the next text, and comes back readable and in its order. A failing state in a
release's resource table is never counted away, and an XML document keeps its text's blank lines
wherever it stands."""
from pathlib import Path

import pytest

import zantibrel

REAL = Path(__file__).resolve().parents[1] / "fixtures" / "real"

# As ctest --output-junit writes its report: tabs, attributes over lines, blank lines in a test's output.
CTEST_REPORT = """<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="Linux-c++"
\ttests="3"
\tfailures="1"
\tdisabled="0"
\tskipped="0"
\thostname=""
\ttime="0"
\ttimestamp="2026-12-12T21:40:01"
\t>
\t<testcase name="calc_adds" classname="calc_adds" time="0.0104" status="run">
\t\t<system-out>1/1 sums agree
</system-out>
\t</testcase>
\t<testcase name="calc_divides" classname="calc_divides" time="0.0211" status="fail">
\t\t<failure message="Failed"/>
\t\t<system-out>calc_divides: expected 2, got 0

/src/tests/divide_test.cpp:14: failure
</system-out>
\t</testcase>
\t<testcase name="calc_parses" classname="calc_parses" time="0.0098" status="run">
\t\t<system-out>3 inputs parsed</system-out>
\t</testcase>
</testsuite>
"""
REPORTS = {
    "ctest report": CTEST_REPORT,
    "pytest report": (REAL / "pytest" / "junit.xml").read_text() + "\n",
}
POD_TABLE = ["NAME                        READY   STATUS             RESTARTS      AGE",
             "web-6d4cf56db6-x2x9k        1/1     Running            0             5m",
             "api-7f9b8c6d5-abcde         0/1     CrashLoopBackOff   7 (30s ago)   5m",
             "worker-5c8d7b9f4-qwert      1/1     Running            0             5m"]
PROMPTS = {"straight on": [], "after a prompt": ["$ kubectl get pods"], "after a traced command": ["+ kubectl get pods"]}


def restored(text):
    return zantibrel.decompress(zantibrel.compress(text))


def readable_in_order(lines, back):
    """Whether every line comes back as a line of its own (blanks aside), in the order given."""
    back_lines = [" ".join(line.split()) for line in back.split("\n")]
    at = 0
    for line in lines:
        wanted = " ".join(line.split())
        if wanted not in back_lines[at:]:
            return False
        at = back_lines.index(wanted, at) + 1
    return True


@pytest.mark.parametrize("prompt", PROMPTS)
@pytest.mark.parametrize("report", REPORTS)
def test_a_table_after_an_xml_report_comes_back_in_its_order(report, prompt):
    follower = PROMPTS[prompt] + POD_TABLE
    back = restored(REPORTS[report] + "\n".join(follower) + "\n")
    assert readable_in_order(follower, back), back


HELM_INSTALL = ["$ helm install web ./web", "NAME: web", "LAST DEPLOYED: Mon Jun 10 12:00:00 2024", "NAMESPACE: default",
                "STATUS: deployed", "REVISION: 1", "TEST SUITE: None", "NOTES:",
                "1. Get the application URL by running these commands:",
                '  export SERVICE_IP=$(kubectl get svc --namespace default web --template "{{ .spec.clusterIP }}")',
                "  echo http://$SERVICE_IP:80"]
FOLLOWERS = {
    "a pod table": ["$ kubectl get pods"] + POD_TABLE,
    "a traced pod table": ["+ kubectl get pods -n default"] + POD_TABLE,
    "a prompt with its user and host": ["me@ci-runner:~/deploy$ kubectl get pods"] + POD_TABLE,
    "an HTTP 503": ["$ curl -si http://web.default.svc/healthz", "HTTP/1.1 503 Service Unavailable",
                    "content-type: text/plain", "upstream connect error or disconnect/reset before headers"],
    "a failed helm test": ["$ helm test web", "NAME: web", "LAST DEPLOYED: Mon Jun 10 12:00:00 2024",
                           "NAMESPACE: default", "STATUS: deployed", "REVISION: 1",
                           "TEST SUITE:     web-test-connection", "Last Started:   Mon Jun 10 12:01:00 2024",
                           "Last Completed: Mon Jun 10 12:01:09 2024", "Phase:          Failed"],
    "an exited container": ["$ docker ps -a --filter name=web",
                            "CONTAINER ID   IMAGE          COMMAND       CREATED          STATUS                     NAMES",
                            "3f4e5d6c7b8a   web:1.4.2      \"./serve\"     2 minutes ago    Exited (1) 1 minute ago    web"],
}


def helm_follower_readable(follower, back):
    """The follower's lines come back in order; helm's own status fields may stand on its status line."""
    lines = [line for line in follower if not line.split(":")[0] in
             ("NAME", "LAST DEPLOYED", "NAMESPACE", "STATUS", "REVISION", "TEST SUITE", "Last Started",
              "Last Completed", "Phase")]
    status_parts = [" ".join(line.split()) for line in follower if line not in lines]
    after_prompt = back.split(follower[0], 1)[-1]
    return readable_in_order(lines, back) and all(part in after_prompt for part in status_parts)


@pytest.mark.parametrize("follower", FOLLOWERS)
def test_helm_notes_end_at_a_command_line(follower):
    back = restored("\n".join(HELM_INSTALL + FOLLOWERS[follower]) + "\n")
    assert helm_follower_readable(FOLLOWERS[follower], back), back


PULUMI_RUN = ["Updating (dev)", "", "     Type                 Name          Status",
              " +   aws:s3:Bucket        bucket0       created (8s)", "", "Outputs:",
              '    bucketName: "bucket-1ab6050"', "", "Resources:", "    + 1 created", "", "Duration: 9s"]
GIT_LOG = ["commit 3f4e5d6c7b8a9f0e1d2c3b4a5f6e7d8c9b0a1f2e", "Author: Ana Lima <ana@example.com>",
           "Date:   Mon Jun 10 12:00:00 2024 +0000", "", "    chart: raise the replica count"]
# Another tool's output after helm's, which opens with its own first line: helm's notes end there.
TOOLS_AFTER_NOTES = {
    "a pulumi run": ("$ pulumi up --yes", PULUMI_RUN),
    "a git log": ("$ git log -1", GIT_LOG),
    "a git log with its refs": ("+ git log -1 --decorate",
                                [GIT_LOG[0] + " (HEAD -> main, origin/main)"] + GIT_LOG[1:]),
}
JOINS = {"straight on": False, "after its command line": True}


@pytest.mark.parametrize("join", JOINS)
@pytest.mark.parametrize("tool", TOOLS_AFTER_NOTES)
def test_helm_notes_end_at_another_tools_first_line(tool, join):
    command, lines = TOOLS_AFTER_NOTES[tool]
    follower = [command] * JOINS[join] + lines
    back = restored("\n".join(HELM_INSTALL + follower) + "\n")
    # helm counts its own notes alone: the heading and its three lines.
    assert "(4 notes lines suppressed)" in back.split("\n"), back
    assert readable_in_order([line for line in follower if line], back), back


NOTES_KEY_DOCUMENT = ["---", "# Source: web/templates/release-notes.yaml", "apiVersion: v1", "kind: ConfigMap",
                      "metadata:", "  name: web-release-notes", "NOTES:", "  first: read the docs", "data:",
                      "  notes.txt: see the wiki"]
SERVICE_DOCUMENT = ["---", "# Source: web/templates/service.yaml", "apiVersion: v1", "kind: Service", "metadata:",
                    "  name: web", "spec:", "  type: ClusterIP"]
MANIFESTS = {"before another document": NOTES_KEY_DOCUMENT + SERVICE_DOCUMENT,
             "last": SERVICE_DOCUMENT + NOTES_KEY_DOCUMENT}


@pytest.mark.parametrize("notes", ["with notes", "without notes"])
@pytest.mark.parametrize("place", MANIFESTS)
def test_a_notes_key_in_a_rendered_document_opens_no_notes(place, notes):
    manifest = ["MANIFEST:"] + MANIFESTS[place]
    text = ["$ helm install web ./web --dry-run", "NAME: web", "STATUS: pending-install", "REVISION: 1"] + manifest
    back = restored("\n".join(text + (HELM_INSTALL[7:] if notes == "with notes" else [])) + "\n")
    assert readable_in_order(manifest, back), back


FAILING_STATES = ["CrashLoopBackOff", "ImagePullBackOff", "ErrImagePull", "OOMKilled", "Init:CrashLoopBackOff",
                  "CreateContainerConfigError", "Evicted"]
RELEASE_HEADS = {
    "status": ["$ helm status web --show-resources"],
    "upgrade": ["$ helm upgrade --install web ./web", 'Release "web" has been upgraded. Happy Helming!'],
}


@pytest.mark.parametrize("head", RELEASE_HEADS)
@pytest.mark.parametrize("state", FAILING_STATES)
def test_a_pod_in_a_failing_state_stays_readable_under_a_deployed_release(state, head):
    row = f"web-6d4cf56db6-x2x9k   0/1     {state:<26} 5          5m"
    text = "\n".join(RELEASE_HEADS[head] + [
        "NAME: web", "LAST DEPLOYED: Mon Jun 10 12:00:00 2024", "NAMESPACE: default", "STATUS: deployed",
        "REVISION: 2", "RESOURCES:", "==> v1/Service", "NAME   TYPE        CLUSTER-IP     EXTERNAL-IP   PORT(S)   AGE",
        "web    ClusterIP   10.96.120.15   <none>        80/TCP    5m",
        "==> v1/Pod(related)", f"NAME                   READY   {'STATUS':<26} RESTARTS   AGE",
        f"web-6d4cf56db6-aaaaa   1/1     {'Running':<26} 0          5m", row,
        "TEST SUITE: None"]) + "\n"
    back = restored(text)
    assert any(state in line and "web-6d4cf56db6-x2x9k" in line for line in back.split("\n")), back


XML_NOTE = '<?xml version="1.0"?>\n<note>first paragraph\n\nsecond paragraph</note>\n'
LINES_BEFORE = {
    "alone": "",
    "a prompt": "$ cat report.xml\n",
    "a log line": "2026-12-17 10:00:00,123 INFO report written to report.xml\n",
    "a CI time stamp": "2026-12-17T10:00:00.1234567Z Run cat report.xml\n",
    "a build tool's tag": "[INFO] Writing report.xml\n",
}


@pytest.mark.parametrize("before", LINES_BEFORE)
def test_an_xml_document_keeps_its_blank_lines_wherever_it_stands(before):
    back = restored(LINES_BEFORE[before] + XML_NOTE)
    assert "<note>first paragraph\n\nsecond paragraph</note>" in back, back


INDENTED_YAML = "config:\n  name: web\n  replicas: 3\n  image: nginx\n"


# A command line after a YAML document opens the next tool's output: it comes back as written, never
# read as one of the document's keys.
@pytest.mark.parametrize("command", ["+ cat report.xml", "$ cat report.xml", "me@ci-runner:~/web$ cat report.xml"])
@pytest.mark.parametrize("follower", ["", XML_NOTE])
def test_a_command_line_after_indented_yaml_comes_back_as_written(command, follower):
    back = restored(INDENTED_YAML + command + "\n" + follower)
    assert command in back.split("\n"), back
