/*
 * Lays out files of several kinds in a scratch directory and compares what read_guarded_file gives
 * for each with an expected text or error. A readable file comes back byte for byte, and for the
 * others the error's wording is compared in full. A second test reads a live file under /proc.
 */
#include "base/utils/guarded_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scratch_directory.hpp"

namespace zantibrel {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDirectory;

TEST(GuardedFile, ReadsSmallRegularUtf8FilesAndRefusesTheRest) {
    const ScratchDirectory scratch("guarded_file");
    // The limit is inclusive: a file of exactly this many bytes is read, and the same text with
    // one more byte is refused.
    const std::string at_the_limit(kMaxGuardedFileBytes, 'a');
    struct Case {
        fs::path path;
        Result<std::string, std::string> expected;
    };
    const std::vector<Case> cases = {
        {scratch.write("small.json", "{\"a\": \"\xC3\xA9\"}"), std::string("{\"a\": \"\xC3\xA9\"}")},
        {scratch.write("empty.json", ""), std::string()},
        {scratch.write("limit.json", at_the_limit), at_the_limit},
        {scratch.root() / "missing.json", fail(std::string("No such file or directory"))},
        {scratch.root(), fail(std::string("Is a directory"))},
        {scratch.make_fifo("fifo.json"), fail(std::string("not a regular file"))},
        {scratch.link("zero.json", "/dev/zero"), fail(std::string("not a regular file"))},
        {scratch.write("over.json", at_the_limit + "a"), fail(std::string("file larger than 1 MiB"))},
        {scratch.write("latin1.json", "caf\xE9"), fail(std::string("stream did not contain valid UTF-8"))},
    };
    for (const auto& c : cases) {
        const auto got = read_guarded_file(c.path);
        // ASSERT leaves the test on a mismatch, so value() and error() below are asked only of a
        // result of the matching kind.
        ASSERT_EQ(got.ok(), c.expected.ok()) << c.path;
        if (got.ok()) {
            EXPECT_EQ(got.value(), c.expected.value()) << c.path;
        } else {
            EXPECT_EQ(got.error(), c.expected.error()) << c.path;
        }
    }
}

// Files of the process table tell no size: they are read to their end all
// the same.
TEST(GuardedFile, ReadsAFileThatTellsNoSize) {
    // Such a file reports a size of 0 while its reads give text, so a reader that trusted the size
    // would return nothing.
    const auto status = read_guarded_file("/proc/self/status");
    ASSERT_TRUE(status.ok()) << status.error();
    EXPECT_NE(status.value().find("VmHWM:"), std::string::npos);
}

}  // namespace
}  // namespace zantibrel
