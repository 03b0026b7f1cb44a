#include "base/json/json_read_paths.hpp"

#include <gtest/gtest.h>

namespace zantibrel {
namespace {

// A member at or below a read path is used whole; one a read path runs
// through, or one whose presence alone is asked, is the way; no other is
// used.
TEST(JsonReadPaths, UseOfAMemberByItsKeyPath) {
    const std::string_view present[] = {"logGroup", "resource"};
    const JsonReadPaths paths({{"message"}, {"resource", "labels", "name"}, {"request", "url"}}, present);
    using Use = JsonMemberUse;
    const std::pair<std::vector<std::string_view>, Use> cases[] = {
        {{"message"}, Use::Whole},
        {{"message", "x", "y"}, Use::Whole},
        {{"logGroup"}, Use::Way},
        {{"logGroup", "x"}, Use::None},
        {{"resource"}, Use::Way},
        {{"resource", "labels"}, Use::Way},
        {{"resource", "labels", "name"}, Use::Whole},
        {{"resource", "labels", "name", "first"}, Use::Whole},
        {{"resource", "labels", "zone"}, Use::None},
        {{"resource", "type"}, Use::None},
        {{"request"}, Use::Way},
        {{"request", "url"}, Use::Whole},
        {{"request", "method"}, Use::None},
        {{"url"}, Use::None},
    };
    for (const auto& [path, use] : cases) EXPECT_EQ(paths.use_at(path), use) << path.size() << " " << path.back();
    for (const std::string_view key : {"message", "logGroup", "resource", "request"}) EXPECT_TRUE(paths.asks(key));
    for (const std::string_view key : {"labels", "url", "name", "Message"}) EXPECT_FALSE(paths.asks(key));
}

TEST(JsonReadPaths, KeysOfAPath) {
    EXPECT_EQ(keys_of_path("a/b/c"), (std::vector<std::string_view>{"a", "b", "c"}));
    EXPECT_EQ(keys_of_path("message"), (std::vector<std::string_view>{"message"}));
    EXPECT_TRUE(keys_of_path("").empty());
}

}  // namespace
}  // namespace zantibrel
