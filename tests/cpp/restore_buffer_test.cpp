/*
 * Checks that replaced text is kept for reuse only while a scope object lives, and is handed out
 * once.
 */
#include "core/rehydration_pipeline/restore_buffer.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zantibrel {
namespace {

TEST(RestoreBuffer, AReplacedTextLendsItsMemoryOnlyWithinAScope) {
    std::string outside(1000, 'x');
    keep_replaced_text(std::move(outside));
    EXPECT_LT(take_restore_buffer(0).capacity(), 1000u);

    {
        const RestoreBufferScope scope;
        std::string replaced(5000, 'y');
        const char* memory = replaced.data();
        keep_replaced_text(std::string(2000, 'z'));
        keep_replaced_text(std::move(replaced));
        // Smaller than the 5000 bytes already kept, so it must not displace them: the largest text
        // wins, not the latest.
        keep_replaced_text(std::string(3000, 'w'));
        const std::string buffer = take_restore_buffer(0);
        EXPECT_TRUE(buffer.empty());
        EXPECT_EQ(buffer.data(), memory);
        EXPECT_LT(take_restore_buffer(0).capacity(), 1000u);
        // Left untaken, so the check after the scope shows that its end drops kept memory.
        keep_replaced_text(std::string(4000, 'v'));
    }
    EXPECT_LT(take_restore_buffer(0).capacity(), 1000u);
}

}  // namespace
}  // namespace zantibrel
