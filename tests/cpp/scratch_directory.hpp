/*
 * Gives a test its own directory on disk and fills it with files, FIFOs and symlinks, each placed
 * by a path relative to the root whose parent directories are made first.
 */
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace zantibrel::testing {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
        // mkdtemp replaces the six X's in place, so pattern holds the real name only after this
        // call.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
    }
    ~ScratchDirectory() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    // A copy would remove the same directory a second time, while the other object still used it.
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& root() const { return root_; }

    std::filesystem::path write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path path = prepared(relative);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path make_fifo(const std::string& relative) const {
        const std::filesystem::path path = prepared(relative);
        // Fails if the name already exists, unlike write, which replaces a file's content.
        if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
        return path;
    }

    std::filesystem::path link(const std::string& relative, const std::filesystem::path& target) const {
        const std::filesystem::path path = prepared(relative);
        // The target is stored as given and need not exist; a relative one resolves from the
        // link's own directory.
        std::filesystem::create_symlink(target, path);
        return path;
    }

private:
    // For "a/b/c.txt" this creates a/b under the root but not c.txt; an absolute argument would
    // replace root_ in the join.
    std::filesystem::path prepared(const std::string& relative) const {
        const std::filesystem::path path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        return path;
    }

    std::filesystem::path root_;
};

}  // namespace zantibrel::testing
