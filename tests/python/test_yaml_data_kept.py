"""A YAML document comes back with the same data: what a YAML reader reads in
the restored text is what it read in the input, whether the yaml plugin
rewrote a part of it or gave it back as written."""
import json
import random
import re

import pytest
import yaml

import zantibrel
from yaml_documents import documents, kubectl_item, listings
from yaml_loading import loaded, restored


QUOTED_LOOK_ALIKES = ["0755", "22:22", "0x1F", "'007'", "yes", "on", "no", "off", "2024-01-01", "1_000",
                      "12345678901234567890", ".inf", "true", "null", "~", "3.10", "8080", "1e3", "0o17", "y",
                      "2001-12-14t21:59:43.10-05:00", "-.5"]

MANIFEST = """apiVersion: apps/v1
kind: Deployment
metadata:
  name: web{i}
  namespace: production
  labels:
    app.kubernetes.io/name: web{i}
spec:
  replicas: 3
  template:
    spec:
      containers:
        - name: web
          image: registry.example.org/team/web:1.25.{i}
          ports:
            - containerPort: 8080
"""

REPROS = [
    pytest.param("apiVersion: v1\nkind: ConfigMap\nmetadata:\n  name: c\ndata:\n  ENABLED: \"true\"\n",
                 'ENABLED: "true"', id="configmap-quoted-true"),
    pytest.param("name: ci\non:\n  push:\n    branches: [main]\njobs:\n  test:\n    runs-on: ubuntu-latest\n"
                 "    timeout-minutes: 30\n    continue-on-error: false\n    steps:\n      - uses: actions/checkout@v4\n"
                 "      - uses: actions/setup-python@v5\n        with:\n          python-version: \"3.10\"\n"
                 "          cache-dependency-path: requirements.txt\n      - run: pytest -q\n"
                 "        working-directory: src\n",
                 'python-version: "3.10"', id="workflow-python-version"),
    pytest.param("apiVersion: apps/v1\nkind: Deployment\nmetadata:\n  name: api\nspec:\n  template:\n    spec:\n"
                 "      containers:\n        - name: api\n          image: registry.example.org/api:2.1\n"
                 "          ports:\n            - containerPort: \"8080\"\n",
                 'containerPort: "8080"', id="container-port-string"),
    pytest.param("".join(f"quoted_setting_{i:02d}: " + (value if value.startswith("'") else f'"{value}"') + "\n"
                         for i, value in enumerate(QUOTED_LOOK_ALIKES)),
                 None, id="twenty-two-quoted-look-alikes"),
    pytest.param("\n---\n".join(MANIFEST.format(i=i) for i in range(5)), None, id="five-manifests-one-stream"),
    pytest.param("apiVersion: v1\nkind: Pod\nmetadata:\n  name: job\nspec:\n  containers:\n    - name: runner\n"
                 "      image: busybox\n      command: |\n        set -e\n        echo start\n        ./run.sh\n",
                 "command: |\n", id="block-scalar-last"),
    pytest.param("steps:\n- name: build\n  run: make\n  working-directory: src\n  timeout-minutes: 10\n\n"
                 "- name: test\n  run: make test\n  working-directory: src\n  timeout-minutes: 20\n",
                 None, id="sections-parted-by-a-blank-line"),
    pytest.param("apiVersion: v1\nkind: ConfigMap\nmetadata:\n  name: scripts\ndata:\n  run.sh: |\n    #!/bin/sh\n"
                 "    set -e\n\n    echo hi\n  motd: |+\n    welcome\n\n\n  level: info\n",
                 "    set -e\n\n    echo hi\n", id="configmap-script-with-blank-lines"),
    # The library writes a text holding line feeds quoted over several lines,
    # each empty line standing for a line feed.
    pytest.param(yaml.safe_dump({"script": "x\n\ny\n", "steps": [{"note": "one two\nthree", "n": 1}, "a\n\n\nb"]},
                                sort_keys=False),
                 None, id="quoted-over-several-lines"),
    # Longer than a slice: each piece was written as a whole document, its
    # list cut short where the next piece went on with it.
    pytest.param(yaml.safe_dump({"apiVersion": "v1", "kind": "List",
                                 "items": [kubectl_item(random.Random(i), i, 0) for i in range(120)]}),
                 None, id="kubectl-list-of-120-pods"),
    pytest.param(yaml.safe_dump({"items": [{"id": i, "name": f"n{i}"} for i in range(2000)]}),
                 None, id="two-thousand-items"),
    # An empty line inside a scalar over several lines in a flow collection
    # stands for a line feed.
    pytest.param("a: ['x\n\n    y', 1]\nb: 1\n", None, id="flow-sequence-single-quoted"),
    pytest.param('a: ["x\n\n    y", 1]\nb: 1\n', None, id="flow-sequence-double-quoted"),
    pytest.param("a: [x\n\n    y, 1]\nb: 1\n", None, id="flow-sequence-plain"),
    pytest.param("a: {k: 'x\n\n  y'}\nb: 2\n", None, id="flow-mapping-single-quoted"),
    pytest.param("- [1,\n  &t 'x\n\n\n  y', {k: z\n\n   w}]\n- 2\n", None, id="flow-scalar-on-a-later-line"),
]


@pytest.mark.parametrize("text, kept", REPROS)
def test_a_yaml_document_comes_back_with_the_same_data(text, kept):
    back = restored(text)
    assert loaded(back) == loaded(text), back
    if kept is not None:
        assert kept in back, back


def test_every_generated_document_comes_back_with_the_same_data():
    changed, rewritten = [], 0
    texts = documents(seed=86, count=300)
    for text in texts:
        packed = zantibrel.compress(text)
        if loaded(zantibrel.decompress(packed)) != loaded(text):
            changed.append(text)
        rewritten += any(token.get("Text", "").startswith("$YAML|") for token in json.loads(packed)["tokens"])
    assert changed == []
    # The plugin rewrote a good share of them: the test looks at its writing.
    # (An indented block goes on past a blank line into one slice, which the
    # plugin leaves as written where one of its values cannot be written: a
    # quarter of the streams, not a third.)
    assert rewritten >= len(texts) // 4


def test_every_generated_document_in_the_librarys_own_styles_comes_back_with_the_same_data():
    # Written again by the library as it writes by default: a text holding
    # line feeds quoted over several lines, each empty line a line feed.
    changed = []
    for text in documents(seed=87, count=300):
        dumped = yaml.safe_dump_all(loaded(text), sort_keys=False)
        if loaded(restored(dumped)) != loaded(dumped):
            changed.append(dumped)
    assert changed == []


# The notice the yaml plugin puts last in a sequence it cuts after its first
# fifty items, with the number of items it dropped.
CUT_NOTICE = re.compile(r"\.\.\. (\d+) more elements truncated \.\.\.")
ITEMS_KEPT = 50


def kept_but_for_the_cut(read, back):
    """Whether `back` is the data `read` but for sequences cut as the yaml
    plugin cuts them: whole items, the first fifty and after them only those
    it keeps for their trouble, then its notice, counting what went."""
    if isinstance(read, dict):
        return isinstance(back, dict) and list(read) == list(back) and all(
            kept_but_for_the_cut(read[key], back[key]) for key in read)
    if not isinstance(read, list):
        return type(read) is type(back) and read == back
    if not isinstance(back, list):
        return False
    if len(back) == len(read) and all(map(kept_but_for_the_cut, read, back)):
        return True
    notice = back and isinstance(back[-1], str) and CUT_NOTICE.fullmatch(back[-1])
    items = back[:-1]
    if not notice or len(items) < ITEMS_KEPT or len(items) + int(notice[1]) != len(read):
        return False
    later = iter(read[ITEMS_KEPT:])
    return all(map(kept_but_for_the_cut, read[:ITEMS_KEPT], items)) and all(
        any(kept_but_for_the_cut(item, kept) for item in later) for kept in items[ITEMS_KEPT:])


# Lists of 1 to 5,000 objects, around the cut's fifty and past the slicer's
# 2,000 lines.
LISTING_COUNTS = [1, 2, 3, 5, 8, 13, 21, 34, 49, 50, 51, 52, 60, 89, 144, 233, 377, 500, 987, 1597, 2000, 2584, 5000]


def test_every_long_listing_comes_back_with_its_data_but_for_the_counted_cut():
    changed, cut = [], 0
    for text in listings(seed=90, counts=LISTING_COUNTS):
        back = restored(text)
        if back == text:
            continue
        try:
            read, read_back = loaded(text), loaded(back)
        except yaml.YAMLError:
            read, read_back = [], None
        if len(read) != len(read_back or []) or not all(map(kept_but_for_the_cut, read, read_back)):
            changed.append(text)
        cut += read != read_back
    assert changed == []
    # The plugin cut a good share of them: the test looks at its cut.
    assert cut >= len(LISTING_COUNTS) // 4


def test_the_cut_is_counted_as_the_plugin_cuts():
    # The reading that the test above relies on, held to what it must refuse.
    read = {"items": list(range(60)), "k": "v"}
    assert kept_but_for_the_cut(read, {"items": list(range(50)) + ["... 10 more elements truncated ..."], "k": "v"})
    assert not kept_but_for_the_cut(read, {"items": list(range(50)) + ["... 9 more elements truncated ..."], "k": "v"})
    assert not kept_but_for_the_cut(read, {"items": list(range(50)), "k": "v"})
    assert not kept_but_for_the_cut(
        read, {"items": list(range(50)) + ["... 10 more elements truncated ...", 55], "k": "v"})
    assert not kept_but_for_the_cut({"n": 1}, {"n": True})


def test_a_document_past_a_megabyte_keeps_the_blank_lines_inside_its_scalars():
    # From a megabyte on, a line that repeats an earlier one is written as a
    # placeholder, apart from the lines around it: one that opens or goes on
    # with a scalar over lines stays with the scalar, whose blank lines are
    # its value.
    text = "items:\n" + "".join(f"- note: 'first words\n\n    more words'\n  id: {i}\n  tags: [a, 'b\n\n\n    c']\n"
                                for i in range(16000))
    assert len(text) > 2**20
    assert restored(text) == text
