// json's LineBeginnings: whether only white space stands before a place on its line.

#include "base/utils/unicode_space.hpp"
#include "plugins/json_plugin/json_plugin.hpp"

namespace zantibrel {

bool LineBeginnings::begins_its_line(std::size_t at) {
    if (at <= read_) return blank_so_far_;
    const std::string_view unread = text_.substr(read_, at - read_);
    const std::size_t line_feed = unread.rfind('\n');
    if (line_feed != std::string_view::npos) {
        read_ += line_feed + 1;
        blank_so_far_ = true;
    }
    // Only the bytes up to the first that is not white space are read.
    blank_so_far_ = blank_so_far_ && trim_unicode_space(text_.substr(read_, at - read_)).empty();
    read_ = at;
    return blank_so_far_;
}

}  // namespace zantibrel
