"""A number a summary states is the count of what it names over the run it speaks for, through the
module, alone and after the run's command: vite's HMR summary counts a module once however many update
lines name it."""
import re

import pytest

from tool_runs import placed
from yaml_loading import restored

PLACES = ("alone", "after its command")
VITE_DEV = [
    "  VITE v5.0.12  ready in 320 ms", "", "  ➜  Local:   http://localhost:5173/",
    "10:15:03 AM [vite] hmr update /src/App.vue, /src/style.css",
    "10:15:09 AM [vite] hmr update /src/App.vue (x2)",
    "10:16:02 AM [vite] hmr update /src/App.vue",
    "10:16:30 AM [vite] hmr update /src/components/Cart.vue"]
# (what the run is, its lines, its command, the summary's line, the numbers it must state, the places
# where it is summed up)
CASES = [
    ("vite's HMR updates naming a module again", VITE_DEV, "npx vite", r"^\[HMR\] (\d+) modules updated; (\d+) line",
     ["3", "1"], PLACES),
]


@pytest.mark.parametrize("lines, command, summary, numbers, place", [
    pytest.param(*case[1:5], place, id=f"{case[0]}, {place}") for case in CASES for place in case[5]])
def test_a_summary_states_the_count_of_what_it_names(lines, command, summary, numbers, place):
    back = restored(placed(lines, place, command))
    stated = [found.groups() for line in back.split("\n") for found in [re.match(summary, line)] if found]
    assert stated == [tuple(numbers)], back
