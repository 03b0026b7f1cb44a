// Writing a line to standard error in one call, or once per process for each distinct text.

#include "base/utils/stderr_line.hpp"

#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_set>

namespace zantibrel {

void write_line_to_stderr(std::string_view text) {
    std::string line(text);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void write_line_to_stderr_once(std::string_view text) {
    static std::mutex mutex;
    static std::unordered_set<std::string> written;
    {
        const std::lock_guard lock(mutex);
        if (!written.emplace(text).second) return;
    }
    write_line_to_stderr(text);
}

}  // namespace zantibrel
