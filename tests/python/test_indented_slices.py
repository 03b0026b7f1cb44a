"""A slice that opens indented comes back at its own indentation, whichever plugin claims it.

Sections parted by blank lines are slices of their own: a plugin that reads such a section
and writes it again must not move it to the margin, where it reads as another document.
Blank lines do not come back; every other line comes back as written.
"""
import pytest

import zantibrel

K8S_DEPLOYMENT = """apiVersion: apps/v1
kind: Deployment
metadata:
  name: web
spec:
  replicas: 3

  template:
    metadata:
      labels:
        app: web
    spec:
      containers:
        - name: web
          image: nginx:1.25
          ports:
            - containerPort: 80
"""

HELM_VALUES = """values:
  image:
    tag: 1.2

  resources:
    limits:
      cpu: 100m
      memory: 128Mi
    requests:
      cpu: 50m
"""

WORKFLOW_STEPS = """steps:

  - name: build
    run: make
  - name: test
    run: make test
  - name: lint
    run: make lint
"""

DOCSTRING_FIELDS = '''def send(msg, code):
    """Send a message.

    msg: the text to send
    code: the status code
    retries: how often to try
    timeout: seconds to wait

    Returns the reply.
    """
'''

INDENTED_EXAMPLE = """Example settings:

    key_one: 1
    key_two: 2
    key_three: 3
    key_four: 4
"""


def without_blank_lines(text):
    return "".join(line for line in text.splitlines(keepends=True) if line.strip())


@pytest.mark.parametrize(
    "text",
    [K8S_DEPLOYMENT, HELM_VALUES, WORKFLOW_STEPS, DOCSTRING_FIELDS, INDENTED_EXAMPLE],
    ids=["k8s deployment", "helm values", "workflow steps", "docstring fields", "indented example"],
)
def test_an_indented_section_comes_back_at_its_indentation(text):
    assert zantibrel.decompress(zantibrel.compress(text)) == without_blank_lines(text)


def test_a_document_at_the_margin_is_still_compacted():
    keys = "".join("  key_number_%02d_with_a_long_name: value\n" % k for k in range(12))
    text = "settings:\n" + keys
    result = zantibrel.compress(text)
    assert "$YAML|" in result
    assert zantibrel.decompress(result) == text
