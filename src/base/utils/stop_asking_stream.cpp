// A text handed as a stream to a library that reads it whole and asks no stop check of its own.

#include "base/utils/stop_asking_stream.hpp"

#include <algorithm>
#include <atomic>

#include "base/utils/thread_stop_check.hpp"

namespace zantibrel {

namespace {

// A YAML reader takes a millisecond or two over this much text.
constexpr std::size_t kWindowBytes = 4096;

std::atomic<std::uint64_t> shown_to_readers{0};

}  // namespace

// A stop thrown inside the reader's read comes out of the stream as it is:
// a stream whose buffer throws sets badbit, and throws again where badbit
// is among its exceptions.
StopAskingStream::StopAskingStream(std::string_view text) : std::istream(nullptr), windows_(text) {
    rdbuf(&windows_);
    exceptions(std::ios::badbit);
}

std::uint64_t StopAskingStream::bytes_shown() { return shown_to_readers.load(std::memory_order_relaxed); }

StopAskingStream::Windows::Windows(std::string_view text) : text_(text) {}

StopAskingStream::Windows::int_type StopAskingStream::Windows::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (shown_ == text_.size()) return traits_type::eof();
    stop_if_asked_now();
    // The reader only reads: the window is the text itself.
    char* start = const_cast<char*>(text_.data()) + shown_;
    const std::size_t size = std::min(kWindowBytes, text_.size() - shown_);
    shown_ += size;
    shown_to_readers.fetch_add(size, std::memory_order_relaxed);
    setg(start, start, start + size);
    return traits_type::to_int_type(*gptr());
}

}  // namespace zantibrel
