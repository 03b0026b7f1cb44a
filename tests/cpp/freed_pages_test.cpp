#include "base/utils/freed_pages.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <memory>

#include <unistd.h>

namespace zantibrel {
namespace {

const std::size_t kPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));

struct FreeBlock {
    void operator()(char* block) const { std::free(block); }
};

// A byte every place can tell apart from a zero the system gives back.
char byte_at(std::size_t place) { return static_cast<char>(place % 251 + 1); }

// Room handed back past a list's last element reads as zeros wherever it
// spans whole pages, and every byte outside it, on the pages it only
// shares, keeps what was written.
TEST(FreedPages, SparePagesGoBackWithoutTouchingTheBytesAroundThem) {
    struct Case {
        std::size_t begin;
        std::size_t bytes;
    };
    const Case cases[] = {
        {kPage, 4 * kPage},          // whole pages
        {kPage + 100, 4 * kPage},    // the first and last pages only partly
        {100, kPage - 200},          // no whole page: nothing goes
        {3 * kPage - 1, kPage + 2},  // one whole page between two partial ones
    };
#if !defined(__GLIBC__)
    GTEST_SKIP() << "pages are handed back only with the GNU C library";
#endif
    const std::size_t kBlockBytes = 8 * kPage;
    for (const Case& c : cases) {
        const std::unique_ptr<char, FreeBlock> owner(static_cast<char*>(std::aligned_alloc(kPage, kBlockBytes)));
        ASSERT_NE(owner, nullptr);
        char* const block = owner.get();
        for (std::size_t i = 0; i < kBlockBytes; ++i) block[i] = byte_at(i);
        return_spare_pages(block + c.begin, c.bytes);
        const std::size_t first_whole = (c.begin + kPage - 1) / kPage * kPage;
        const std::size_t end_whole = (c.begin + c.bytes) / kPage * kPage;
        for (std::size_t i = 0; i < kBlockBytes; ++i) {
            const bool handed_back = i >= first_whole && i < end_whole;
            ASSERT_EQ(block[i], handed_back ? 0 : byte_at(i)) << c.begin << "+" << c.bytes << " at " << i;
        }
    }
}

}  // namespace
}  // namespace zantibrel
