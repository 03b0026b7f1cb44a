// The blocks of a loop on all cores, taken in turn by the workers and the calling thread.

#include "base/utils/parallel_for_asking.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>

namespace zantibrel {

namespace {

// Enough blocks per worker for a worker that is slow (a busy core) to leave
// its share to the others, few enough that taking one costs nothing.
constexpr std::size_t kBlocksPerWorker = 16;

// The waiting thread asks its check this often; a check asked more often
// than it looks answers from what it found last.
constexpr std::chrono::milliseconds kWaitBetweenQuestions{10};

class BlockLoop {
public:
    BlockLoop(std::size_t count, std::size_t blocks, StopCheck& check,
              const std::function<void(std::size_t, std::size_t)>& run_block)
        : count_(count), blocks_(blocks), check_(check), run_block_(run_block) {}

    std::size_t blocks() const { return blocks_; }

    // Takes blocks until none is left; each taken block is counted done,
    // run or (once the loop is given up) skipped.
    void take_blocks() {
        const ScopedStopCheck asked_within_block(&check_);
        for (std::size_t block = next_.fetch_add(1); block < blocks_; block = next_.fetch_add(1)) {
            if (!given_up_.load(std::memory_order_acquire)) run(block);
            if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == blocks_) {
                const std::lock_guard<std::mutex> lock(done_mutex_);
                all_done_.notify_all();
            }
        }
    }

    // Waits until every block is done, asking the check between two waits
    // until it asks the loop to stop.
    void wait_asking() {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(done_mutex_);
                if (all_done_.wait_for(lock, kWaitBetweenQuestions, [this] { return all_blocks_done(); })) return;
            }
            if (!given_up_.load(std::memory_order_acquire) && check_.asked())
                give_up(std::make_exception_ptr(CallStopped()));
        }
    }

    void throw_first_failure() const {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    void run(std::size_t block) {
        try {
            run_block_(count_ * block / blocks_, count_ * (block + 1) / blocks_);
        } catch (...) {
            give_up(std::current_exception());
        }
    }

    void give_up(std::exception_ptr failure) {
        {
            const std::lock_guard<std::mutex> lock(failure_mutex_);
            if (!failure_) failure_ = std::move(failure);
        }
        given_up_.store(true, std::memory_order_release);
    }

    bool all_blocks_done() const { return done_.load(std::memory_order_acquire) == blocks_; }

    const std::size_t count_;
    const std::size_t blocks_;
    StopCheck& check_;
    const std::function<void(std::size_t, std::size_t)>& run_block_;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> done_{0};
    std::atomic<bool> given_up_{false};
    std::mutex done_mutex_;
    std::condition_variable all_done_;
    std::mutex failure_mutex_;
    std::exception_ptr failure_;
};

}  // namespace

void run_blocks_asking(std::size_t count, StopCheck& check,
                       const std::function<void(std::size_t, std::size_t)>& run_block) {
    const auto workers = static_cast<std::size_t>(oneapi::tbb::this_task_arena::max_concurrency());
    BlockLoop loop(count, std::min(count, workers * kBlocksPerWorker), check, run_block);
    oneapi::tbb::task_group helpers;
    for (std::size_t helper = 1; helper < std::min(workers, loop.blocks()); ++helper) {
        helpers.run([&loop] { loop.take_blocks(); });
    }
    loop.take_blocks();
    loop.wait_asking();
    // Every block is done; a helper that has not begun takes none.
    helpers.wait();
    loop.throw_first_failure();
}

}  // namespace zantibrel
