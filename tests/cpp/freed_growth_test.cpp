#include "base/utils/freed_growth.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "address_space_cap.hpp"

namespace zantibrel {
namespace {

std::size_t resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0;
    std::size_t resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kFreedBytes = 64 * kMiB;

// Small blocks written and freed below one still in use: what a chunk leaves
// among the tokens it keeps. The allocator holds them freed and resident.
class FreedBelowKept {
public:
    FreedBelowKept() {
        for (std::size_t i = 0; i < kFreedBytes / kBlock; ++i) {
            blocks_.push_back(static_cast<char*>(std::malloc(kBlock)));
            for (std::size_t b = 0; b < kBlock; b += 512) blocks_.back()[b] = 1;
        }
        kept_ = static_cast<char*>(std::malloc(kBlock));
        kept_[0] = 1;
    }
    ~FreedBelowKept() {
        for (char* block : blocks_) std::free(block);
        std::free(kept_);
    }
    FreedBelowKept(const FreedBelowKept&) = delete;
    FreedBelowKept& operator=(const FreedBelowKept&) = delete;

    void free_below() {
        for (char* block : blocks_) std::free(block);
        blocks_.clear();
    }

private:
    static constexpr std::size_t kBlock = 4000;
    std::vector<char*> blocks_;
    char* kept_ = nullptr;
};

// The freed pages go back once what the allocator keeps freed has grown past
// the step, and stay while it has not.
TEST(FreedGrowth, FreedPagesGoBackOnlyPastTheStep) {
    if (testing::kUnderSanitizer) GTEST_SKIP() << "a sanitizer's allocator keeps its own free lists";
#if !defined(__GLIBC__)
    GTEST_SKIP() << "pages are handed back only with the GNU C library";
#endif
    struct Case {
        std::size_t step;
        bool handed_back;
    };
    const Case cases[] = {{16 * kMiB, true}, {4 * kFreedBytes, false}};
    for (const Case& c : cases) {
        FreedBelowKept memory;
        FreedGrowth growth(c.step);
        memory.free_below();
        EXPECT_GE(freed_bytes_kept(), kFreedBytes);
        const std::size_t resident = resident_bytes();
        growth.return_freed_pages_past_step();
        const std::size_t handed_back = resident - std::min(resident, resident_bytes());
        EXPECT_EQ(handed_back >= kFreedBytes / 2, c.handed_back) << c.step << ": " << handed_back;
    }
}

}  // namespace
}  // namespace zantibrel
