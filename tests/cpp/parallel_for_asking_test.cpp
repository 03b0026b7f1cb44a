#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <oneapi/tbb/info.h>
#include <oneapi/tbb/task_arena.h>

#include "base/utils/parallel_for_asking.hpp"
#include "counting_stop.hpp"

namespace zantibrel {
namespace {

using testing::CountingStop;

// Counts the questions asked on the thread that made it, and asks to stop
// from its `stop_from`-th such question on (never where 0), answering every
// thread alike from then on, as the module's check does.
class CallerStop final : public StopCheck {
public:
    explicit CallerStop(int stop_from) : stop_from_(stop_from) {}
    bool asked() override {
        if (std::this_thread::get_id() == caller_ && ++caller_questions_ == stop_from_) stopped_ = true;
        return stopped_.load();
    }
    int caller_questions() const { return caller_questions_.load(); }

private:
    const std::thread::id caller_ = std::this_thread::get_id();
    const int stop_from_;
    std::atomic<int> caller_questions_{0};
    std::atomic<bool> stopped_{false};
};

// Waits until `done` says so, or a few seconds have passed (so that a loop
// that never asks fails its test instead of hanging it).
template <class Done>
void wait_until(const Done& done) {
    const auto give_up_at = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < give_up_at) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Two indices in an arena of two threads: the calling thread's index waits
// until a worker has begun the other, so the caller is sure to wait for it,
// and the worker's index runs `on_worker`.
template <class OnWorker>
void run_one_index_on_a_worker(StopCheck& check, const OnWorker& on_worker) {
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> worker_began{false};
    oneapi::tbb::task_arena(2).execute([&] {
        const ScopedStopCheck scope(&check);
        parallel_for_asking(2, [&](std::size_t) {
            if (std::this_thread::get_id() == caller) {
                wait_until([&] { return worker_began.load(); });
                return;
            }
            worker_began = true;
            on_worker();
        });
    });
}

bool machine_has_two_cores() { return oneapi::tbb::info::default_concurrency() >= 2; }

TEST(ParallelForAsking, TheCallerAsksItsCheckWhileItWaitsForAWorker) {
    if (!machine_has_two_cores()) GTEST_SKIP() << "needs a worker beside the calling thread";
    CallerStop never(0);
    bool worker_saw_questions = false;
    run_one_index_on_a_worker(never, [&] {
        wait_until([&] { return never.caller_questions() >= 3; });
        worker_saw_questions = never.caller_questions() >= 3;
    });
    EXPECT_TRUE(worker_saw_questions);
}

TEST(ParallelForAsking, AStopSeenByTheWaitingCallerEndsTheWorkersIndexAndIsThrown) {
    if (!machine_has_two_cores()) GTEST_SKIP() << "needs a worker beside the calling thread";
    CallerStop stop_at_second(2);
    std::atomic<int> running{0};
    std::atomic<bool> worker_stopped{false};
    EXPECT_THROW(run_one_index_on_a_worker(stop_at_second,
                                           [&] {
                                               ++running;
                                               try {
                                                   wait_until([] {
                                                       stop_if_asked_now();
                                                       return false;
                                                   });
                                               } catch (const CallStopped&) {
                                                   worker_stopped = true;
                                                   --running;
                                                   throw;
                                               }
                                               --running;
                                           }),
                 CallStopped);
    EXPECT_TRUE(worker_stopped);
    EXPECT_EQ(running.load(), 0);
}

TEST(ParallelForAsking, EveryIndexIsVisitedOnceAndAFailureIsThrownToTheCaller) {
    CountingStop never(0);
    const ScopedStopCheck scope(&never);
    for (const std::size_t count :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{33}, std::size_t{100003}}) {
        std::vector<std::atomic<int>> visits(count);
        parallel_for_asking(count, [&](std::size_t i) { ++visits[i]; });
        std::size_t visited_once = 0;
        for (const std::atomic<int>& v : visits) visited_once += v.load() == 1 ? 1 : 0;
        EXPECT_EQ(visited_once, count) << count;
    }
    EXPECT_THROW(parallel_for_asking(1000,
                                     [](std::size_t i) {
                                         if (i == 777) throw std::runtime_error("index 777");
                                     }),
                 std::runtime_error);
}

// A stage run on at most two workers of a larger pool never has more than
// two of its bodies running at once, runs on the calling thread (every body
// runs with that thread's stop check), and gives back what the stage
// returns or throws what a body throws.
TEST(ParallelForAsking, AStageRunOnAtMostTwoWorkersHoldsAtMostTwoBodiesAtOnce) {
    const std::thread::id caller = std::this_thread::get_id();
    oneapi::tbb::task_arena(4).execute([&] {
        CountingStop never(0);
        const ScopedStopCheck scope(&never);
        std::atomic<int> running{0};
        std::atomic<int> most_running{0};
        std::thread::id ran_on;
        std::atomic<int> without_the_check{0};
        run_on_at_most(2, [&] {
            ran_on = std::this_thread::get_id();
            parallel_for_asking(64, [&](std::size_t) {
                const int now = ++running;
                int most = most_running.load();
                while (now > most && !most_running.compare_exchange_weak(most, now)) {
                }
                if (thread_stop_check() != &never) ++without_the_check;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                --running;
            });
        });
        EXPECT_LE(most_running.load(), 2);
        EXPECT_EQ(ran_on, caller);
        EXPECT_EQ(without_the_check.load(), 0);
        EXPECT_EQ(run_on_at_most(2, [] { return std::string("made in the stage"); }), "made in the stage");
        EXPECT_THROW(run_on_at_most(2, [] { throw std::runtime_error("in the stage"); }), std::runtime_error);
    });
}

}  // namespace
}  // namespace zantibrel
