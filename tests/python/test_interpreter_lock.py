"""compress and decompress let go of the interpreter's lock while their C++
work runs: other Python threads go on meanwhile, calls from several threads
at once give what each gives alone, and Ctrl-C stops a long call."""
import os
import signal
import sys
import threading
import time
from pathlib import Path

import pytest

import zantibrel

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))
from generate_corpus import generate  # noqa: E402
from test_hostile_inputs import runs_on_threads_at_once, without_time  # noqa: E402

MIB = 1 << 20


class Ticker:
    """A thread that counts, sleeping a millisecond between counts, until
    stopped: a count that does not move while a call runs means the call
    held the interpreter's lock."""

    def __init__(self):
        self.count = 0
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run)

    def _run(self):
        while not self._stop.is_set():
            self.count += 1
            time.sleep(0.001)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._stop.set()
        self._thread.join()


@pytest.fixture
def no_forced_switches():
    # The interpreter hands its lock to a waiting thread only after this
    # long: between the count read before a call and the call itself the
    # ticker cannot run, so only a call that lets the lock go lets it count.
    interval = sys.getswitchinterval()
    sys.setswitchinterval(1.0)
    yield
    sys.setswitchinterval(interval)


@pytest.mark.parametrize("call", ["compress", "decompress"])
def test_another_thread_runs_while_a_long_call_works(call, no_forced_switches):
    text = generate(8 * MIB, 3)
    argument = text if call == "compress" else zantibrel.compress(text)
    function = getattr(zantibrel, call)
    with Ticker() as ticker:
        # Let the ticker start and settle into its loop.
        while ticker.count < 3:
            time.sleep(0.001)
        before = ticker.count
        function(argument)
        during = ticker.count - before
    assert during > 0


def round_trip(text):
    packed = zantibrel.compress(text)
    return without_time(packed), zantibrel.decompress(packed)


def test_calls_from_several_threads_at_once_give_what_each_gives_alone():
    # Below a mebibyte, each on the sequential road, whose result does not
    # depend on timing.
    inputs = [generate(size, seed) for seed, size in enumerate([20_000, 90_000, 250_000, 700_000])]
    alone = [round_trip(text) for text in inputs]
    for index, runs in enumerate(runs_on_threads_at_once(inputs, round_trip)):
        assert runs == [alone[index]] * 3, f"input {index}"


class CallWatch:
    """Tells, through the interpreter's profile hook on this thread, whether
    a call of `function` has begun and not yet ended."""

    def __init__(self, function):
        self.function = function
        self.running = threading.Event()

    def _profile(self, frame, event, arg):
        if arg is not self.function:
            return
        if event == "c_call":
            self.running.set()
        elif event in ("c_return", "c_exception"):
            self.running.clear()

    def interrupted_the_call(self, frame):
        """Whether a signal handler that interrupted `frame` ran inside the
        call: the hook's own code runs before it notes the call's end."""
        return self.running.is_set() and frame.f_code is not CallWatch._profile.__code__

    def __enter__(self):
        sys.setprofile(self._profile)
        return self

    def __exit__(self, *exc):
        sys.setprofile(None)


@pytest.mark.parametrize("call", ["compress", "decompress"])
def test_ctrl_c_stops_a_long_call_and_the_next_call_gives_the_same(call):
    text = generate(16 * MIB, 4)
    argument = text if call == "compress" else zantibrel.compress(text)
    function = getattr(zantibrel, call)
    result = without_time if call == "compress" else str
    before = result(function(argument))
    watch = CallWatch(function)
    # Whether the call was still running each time the handler ran: a
    # handler run only once the call has returned finds it ended.
    handled_while_running = []

    def on_interrupt(signum, frame):
        handled_while_running.append(watch.interrupted_the_call(frame))
        raise KeyboardInterrupt

    def interrupt_once_running():
        watch.running.wait()
        os.kill(os.getpid(), signal.SIGINT)

    previous = signal.signal(signal.SIGINT, on_interrupt)
    sender = threading.Thread(target=interrupt_once_running)
    sender.start()
    try:
        with watch, pytest.raises(KeyboardInterrupt):
            function(argument)
    finally:
        sender.join()
        signal.signal(signal.SIGINT, previous)
    assert handled_while_running == [True]
    assert result(function(argument)) == before
