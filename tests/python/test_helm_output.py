"""helm's output through the module: every line comes back or is counted, and a dry run's rendered
documents come back loading to the same data."""
import re
from collections import Counter

import pytest

from yaml_loading import loaded, restored

STATUS = ["NAME: web", "LAST DEPLOYED: Mon Jun 10 12:00:00 2024", "NAMESPACE: default", "STATUS: {status}",
          "REVISION: {revision}", "TEST SUITE: None"]
NOTES = ["NOTES:", "1. Get the application URL by running these commands:",
         '  export POD_NAME=$(kubectl get pods --namespace default -l "app.kubernetes.io/name=web,'
         'app.kubernetes.io/instance=web" -o jsonpath="{.items[0].metadata.name}")',
         '  export CONTAINER_PORT=$(kubectl get pod --namespace default $POD_NAME -o jsonpath='
         '"{.spec.containers[0].ports[0].containerPort}")',
         '  echo "Visit http://127.0.0.1:8080 to use your application"',
         "  kubectl --namespace default port-forward $POD_NAME 8080:$CONTAINER_PORT"]
HOOK = ["---", "# Source: web/templates/tests/test-connection.yaml", "apiVersion: v1", "kind: Pod", "metadata:",
        '  name: "web-test-connection"', "  annotations:", '    "helm.sh/hook": test', "spec:", "  containers:",
        "    - name: wget", "      image: busybox", "      command: ['wget']", "      args: ['web:80']",
        "  restartPolicy: Never"]
SERVICE = ["---", "# Source: web/templates/service.yaml", "apiVersion: v1", "kind: Service", "metadata:", "  name: web",
           "  labels:", "    app.kubernetes.io/name: web", "spec:", "  type: ClusterIP", "  ports:", "    - port: 80",
           "      targetPort: http", "      protocol: TCP", "      name: http"]
DEPLOYMENT = ["---", "# Source: web/templates/deployment.yaml", "apiVersion: apps/v1", "kind: Deployment", "metadata:",
              "  name: web", "spec:", "  replicas: 1", "  template:", "    spec:", "      containers:",
              "        - name: web", '          image: "nginx:1.16.0"', "          livenessProbe:",
              "            failureThreshold: 3", "            httpGet:", "              path: /", "              port: http"]
RESOURCES = ["RESOURCES:", "==> v1/Service", "NAME   TYPE        CLUSTER-IP      EXTERNAL-IP   PORT(S)   AGE",
             "web    ClusterIP   10.96.120.15    <none>        80/TCP    5m", "==> v1/Deployment",
             "NAME   READY   UP-TO-DATE   AVAILABLE   AGE", "web    0/1     1            0           5m",
             "==> v1/Pod(related)", "NAME                   READY   STATUS             RESTARTS   AGE",
             "web-6d4cf56db6-x2x9k   0/1     CrashLoopBackOff   5          5m"]


def status(state, revision=1):
    return [line.format(status=state, revision=revision) for line in STATUS]


OUTPUTS = {
    "install": ["$ helm install web ./web"] + status("deployed") + NOTES,
    "upgrade": ["$ helm upgrade --install web ./web", 'Release "web" has been upgraded. Happy Helming!']
    + status("deployed", 4) + NOTES,
    "dry run with hooks and manifests": ["$ helm upgrade --install web ./web --dry-run"] + status("pending-install")
    + ["HOOKS:"] + HOOK + ["MANIFEST:"] + SERVICE + DEPLOYMENT + NOTES,
    "dry run with a blank line before its notes": ["$ helm install web ./web --dry-run"] + status("pending-install")
    + ["HOOKS:", "MANIFEST:"] + SERVICE + DEPLOYMENT + [""] + NOTES,
    "status of a failed release with resource tables": ["$ helm status web --show-resources"] + status("failed", 2)
    + RESOURCES + NOTES,
    "uninstall": ["$ helm uninstall web", 'release "web" uninstalled'],
    "rollback": ["$ helm rollback web 1", "Rollback was a success! Happy Helming!"],
    "repo update": ["$ helm repo update", "Hang tight while we grab the latest from your chart repositories..."]
    + [f'...Successfully got an update from the "{repo}" chart repository' for repo in ("bitnami", "stable", "jetstack")]
    + ["Update Complete. \u2388Happy Helming!\u2388"],
}
BEFORE = {
    "alone": [],
    "after a shell prompt": ["$ make deploy"],
    "after another tool's lines": ["2024-06-10 12:00:00 INFO starting deploy", "2024-06-10 12:00:01 INFO using context prod"],
}
# A note counting lines left out where they stood, and helm's lines that count what they stand for.
NOTE = re.compile(r"^\((\d+) [^()]+ lines suppressed\)$")
COUNT = re.compile(r"^(?:REPO_UPDATE: repos=|DEPS: downloads=)(\d+)$")
DOCUMENT_HEADINGS = ("HOOKS:", "MANIFEST:")


def norm(line):
    return " ".join(line.split())


def unaccounted(text, back):
    """The input lines that neither come back (whole, or as a part of the status line) nor are
    counted, and the lines written more than once."""
    counted = 0
    written = Counter()
    for line in back.split("\n"):
        note = NOTE.match(line) or COUNT.match(line)
        if note:
            counted += int(note.group(1))
        elif line.strip():
            written[norm(line)] += 1
    read = Counter(norm(line) for line in text.split("\n") if line.strip())
    whole = read & written
    parts = Counter(part for line, n in (written - whole).items() for part in line.split(" | ") for _ in range(n))
    as_parts = (read - whole) & parts
    missing = sum((read - whole - as_parts).values())
    twice = sum(((written - whole) - Counter({line: 1 for line in written - whole})).values())
    twice += sum(((parts - as_parts) & read).values())
    return missing - counted, twice


def document_streams(text):
    """The YAML streams after each heading of rendered documents, loaded."""
    streams, current = [], None
    for line in text.split("\n"):
        if line in DOCUMENT_HEADINGS:
            current = []
            streams.append(current)
        elif line == "NOTES:" or NOTE.match(line):
            current = None
        elif current is not None:
            current.append(line)
    return [loaded("\n".join(stream) + "\n") for stream in streams]


@pytest.mark.parametrize("before", BEFORE)
@pytest.mark.parametrize("output", OUTPUTS)
def test_every_line_comes_back_or_is_counted_and_documents_keep_their_data(output, before):
    text = "\n".join(BEFORE[before] + OUTPUTS[output]) + "\n"
    back = restored(text)
    assert unaccounted(text, back) == (0, 0), back
    assert document_streams(back) == document_streams(text), back
