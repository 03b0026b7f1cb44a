#include "base/utils/freed_pages.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace zantibrel {
namespace {

// The system's setting for huge pages behind ordinary memory: "always",
// "madvise" or "never" (the bracketed word of the setting's file), or empty
// where the system has no such setting.
std::string huge_page_setting() {
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    std::getline(file, line);
    const std::size_t open = line.find('[');
    const std::size_t close = line.find(']');
    if (open == std::string::npos || close == std::string::npos || close < open) return {};
    return line.substr(open + 1, close - open - 1);
}

// Whether the system may back the mapping that holds `address` with huge
// pages, as /proc/self/smaps tells it; none where it does not tell.
std::optional<bool> may_take_huge_pages(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream words(line);
        // A mapping's first line opens with its range, "begin-end", in hexadecimal.
        if (words >> std::hex >> begin >> dash >> end && dash == '-') {
            inside = begin <= at && at < end;
        } else if (inside && line.starts_with("THPeligible:")) {
            return line.find('1') != std::string::npos;
        }
    }
    return std::nullopt;
}

// A block of `bytes`, every byte written, advised (or not) by
// prefer_huge_pages: whether its mapping may then take huge pages, and
// whether its bytes are those written.
struct AdvisedBlock {
    std::optional<bool> may_take_huge_pages;
    bool bytes_kept = true;
};

AdvisedBlock advise_block(std::size_t bytes) {
    const auto block = std::make_unique<char[]>(bytes);
    for (std::size_t i = 0; i < bytes; i += 4096) block[i] = static_cast<char>(i / 4096 % 251 + 1);
    prefer_huge_pages(block.get(), bytes);
    AdvisedBlock advised{may_take_huge_pages(block.get() + bytes / 2)};
    for (std::size_t i = 0; i < bytes; i += 4096) {
        advised.bytes_kept = advised.bytes_kept && block[i] == static_cast<char>(i / 4096 % 251 + 1);
    }
    return advised;
}

TEST(FreedPages, OnlyLargeBlocksAreAdvisedToTakeHugePagesAndKeepTheirBytes) {
    const std::string setting = huge_page_setting();
    if (setting.empty() || setting == "never") GTEST_SKIP() << "the system offers no huge pages";
    struct Case {
        std::size_t bytes;
        bool advised;
    };
    const Case cases[] = {
        {std::size_t{1} << 20, false},
        {kHugePagesFrom - 1, false},
        {kHugePagesFrom, true},
        {kHugePagesFrom + 12345, true},
    };
    for (const Case& c : cases) {
        const AdvisedBlock advised = advise_block(c.bytes);
        EXPECT_TRUE(advised.bytes_kept) << c.bytes;
        if (!advised.may_take_huge_pages) GTEST_SKIP() << "the system does not tell which mappings take huge pages";
        // Where every mapping may take them, an unadvised block tells nothing.
        if (c.advised || setting == "madvise") {
            EXPECT_EQ(*advised.may_take_huge_pages, c.advised) << c.bytes;
        }
    }
}

}  // namespace
}  // namespace zantibrel
