// StoredText: a text as a table stores it, packed with its size and id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

namespace zantibrel {

// A stored text as its table lays it out, in four-byte words: its size, its
// id and then its bytes, with nothing pointing anywhere. Its hash is not
// kept: a dictionary of millions of short texts would spend a third of its
// room on it, and the few who need it again (a table placing its texts
// anew, another manager adopting them) hash the bytes at hand. An id past
// 32 bits takes one word more, which only a manager that handed out
// billions of ids would ever write; a text takes at most 2^31 - 1 bytes.
class StoredText {
public:
    StoredText(const StoredText&) = delete;
    StoredText& operator=(const StoredText&) = delete;

    static constexpr std::size_t kMaxTextBytes = (std::size_t{1} << 31) - 1;
    static constexpr std::size_t kWordBytes = 4;

    // The room, in words, of `size` bytes of text stored under `id`.
    static std::size_t words_for(std::size_t size, std::uint64_t id) {
        return (kHeaderBytes + (is_wide(id) ? kWordBytes : 0) + size + kWordBytes - 1) / kWordBytes;
    }
    // Writes the stored form at `at`, which has words_for(text.size(), id)
    // words, four-byte aligned; `text` is at most kMaxTextBytes long.
    static const StoredText& write(std::uint32_t* at, std::string_view text, std::uint64_t id) {
        StoredText* stored = new (at) StoredText(text.size(), id);
        if (is_wide(id)) at[kHeaderBytes / kWordBytes] = static_cast<std::uint32_t>(id >> 32);
        if (!text.empty()) std::memcpy(stored->bytes(), text.data(), text.size());
        return *stored;
    }

    std::string_view text() const { return {bytes(), size()}; }
    std::uint64_t id() const { return wide() ? std::uint64_t{wide_id_high()} << 32 | id_low_ : id_low_; }
    // The words this stored text takes, where the next one begins.
    std::size_t words() const { return words_for(size(), id()); }

private:
    static constexpr std::size_t kHeaderBytes = 8;
    static constexpr std::uint32_t kWideFlag = std::uint32_t{1} << 31;

    StoredText(std::size_t size, std::uint64_t id)
        : size_word_(static_cast<std::uint32_t>(size) | (is_wide(id) ? kWideFlag : 0)),
          id_low_(static_cast<std::uint32_t>(id)) {}

    static bool is_wide(std::uint64_t id) { return id >> 32 != 0; }
    bool wide() const { return (size_word_ & kWideFlag) != 0; }
    std::size_t size() const { return size_word_ & ~kWideFlag; }
    const std::uint32_t* words_after_header() const { return reinterpret_cast<const std::uint32_t*>(this + 1); }
    std::uint32_t wide_id_high() const { return *words_after_header(); }
    const char* bytes() const { return reinterpret_cast<const char*>(words_after_header() + (wide() ? 1 : 0)); }
    char* bytes() { return const_cast<char*>(std::as_const(*this).bytes()); }

    std::uint32_t size_word_;
    std::uint32_t id_low_;
};

static_assert(sizeof(StoredText) == 8 && alignof(StoredText) == 4);

}  // namespace zantibrel
