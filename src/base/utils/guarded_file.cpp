// Reading a file only when it is a small regular file, refusing it before any byte is read otherwise.

#include "base/utils/guarded_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/utils/utf8.hpp"

namespace zantibrel {
namespace {

constexpr std::string_view kTooLarge = "file larger than 1 MiB";

std::string os_error_text(int error_number) { return std::generic_category().message(error_number); }

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// Why a file is refused before any byte of it is read, if it is.
std::optional<std::string> refusal_of(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return os_error_text(EISDIR);
    if (!S_ISREG(info.st_mode)) return std::string("not a regular file");
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxGuardedFileBytes) return std::string(kTooLarge);
    return std::nullopt;
}

}  // namespace

Result<std::string, std::string> read_guarded_file(const std::filesystem::path& path) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) return fail(os_error_text(errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return fail(os_error_text(errno));
    if (auto refusal = refusal_of(info)) return fail(std::move(*refusal));
    // Sized by the file as it was checked, growing only if it has grown (or,
    // as files of the process table do, tells no size).
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t filled = 0;
    while (filled <= kMaxGuardedFileBytes) {
        if (filled == text.size()) text.resize(std::min(text.size() * 2, kMaxGuardedFileBytes + 1));
        const ssize_t got = ::read(file.get(), text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail(os_error_text(errno));
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > kMaxGuardedFileBytes) return fail(std::string(kTooLarge));
    text.resize(filled);
    if (!is_valid_utf8(text)) return fail(std::string("stream did not contain valid UTF-8"));
    return text;
}

}  // namespace zantibrel
