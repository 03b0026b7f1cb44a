#include "plugins/vcs_plugin/override_file.hpp"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/utils/ascii.hpp"
#include "core/utils/coded_error.hpp"
#include "core/utils/utf8.hpp"
#include "plugins/vcs_plugin/override_json_reader.hpp"
#include "plugins/vcs_plugin/override_toml_reader.hpp"

namespace zantibrel {
namespace {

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
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxVcsOverrideFileBytes) return std::string("file larger than 1 MiB");
    return std::nullopt;
}

// At most one byte past the limit is read, so a file that grows after the
// check is still refused without being read whole.
Result<std::string, std::string> read_small_regular_file(const std::filesystem::path& path) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) return fail(os_error_text(errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return fail(os_error_text(errno));
    if (auto refusal = refusal_of(info)) return fail(std::move(*refusal));
    // Sized by the file as it was checked, growing only if it has grown.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t filled = 0;
    while (filled <= kMaxVcsOverrideFileBytes) {
        if (filled == text.size()) text.resize(std::min(text.size() * 2, kMaxVcsOverrideFileBytes + 1));
        const ssize_t got = ::read(file.get(), text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail(os_error_text(errno));
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > kMaxVcsOverrideFileBytes) return fail(std::string("file larger than 1 MiB"));
    text.resize(filled);
    if (!is_valid_utf8(text)) return fail(std::string("stream did not contain valid UTF-8"));
    return text;
}

// The part of the file name after its last full stop; none for a name
// without one or whose only full stop is its first character.
std::optional<std::string> lower_extension(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return std::nullopt;
    return ascii_lower(std::string_view(name).substr(dot + 1));
}

}  // namespace

Result<VcsOverrideConfig, std::string> parse_vcs_override_config(const std::filesystem::path& path,
                                                                  std::string_view text) {
    const auto extension = lower_extension(path);
    if (extension == "json") return read_vcs_override_json(text);
    if (extension == "toml") return read_vcs_override_toml(text);
    return fail(std::string(kUnsupportedVcsConfigFormat));
}

Result<VcsOverrideConfig, std::string> read_vcs_override_file(const std::filesystem::path& path) {
    auto text = read_small_regular_file(path);
    if (!text) return fail(CodedError{"E_VCS_OVERRIDE_READ", path.string() + ":" + text.error()}.display());
    return parse_vcs_override_config(path, text.value());
}

}  // namespace zantibrel
