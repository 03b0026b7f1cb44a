// A StopCheck for tests: it counts the questions and asks to stop from a chosen one on.
#pragma once

#include <atomic>

#include "base/utils/stop_check.hpp"

namespace zantibrel::testing {

// Asks the call to stop from its `stop_from`-th question on (never where 0),
// counting the questions, which may come from several workers at once.
class CountingStop final : public StopCheck {
public:
    explicit CountingStop(int stop_from) : stop_from_(stop_from) {}
    bool asked() override {
        const int question = ++questions_;
        return stop_from_ != 0 && question >= stop_from_;
    }
    int questions() const { return questions_.load(); }

private:
    const int stop_from_;
    std::atomic<int> questions_{0};
};

}  // namespace zantibrel::testing
