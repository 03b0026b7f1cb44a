// A text handed as a stream to a library that reads it whole and asks no stop check of its own.
#pragma once

#include <cstdint>
#include <istream>
#include <streambuf>
#include <string_view>

namespace zantibrel {

// An input stream over a text, without a copy, that asks the thread's stop
// check each time its reader moves on to the next few kilobytes: a library
// that reads a whole slice through a stream (the YAML reader) then ends
// where the call is asked to stop, CallStopped thrown out through it.
class StopAskingStream final : public std::istream {
public:
    explicit StopAskingStream(std::string_view text);

    // The bytes all such streams of the process have shown their readers:
    // what the readers read, counted for the tests that hold it to a bound.
    static std::uint64_t bytes_shown();

private:
    // Shows the reader the text a window at a time; moving the window asks.
    class Windows final : public std::streambuf {
    public:
        explicit Windows(std::string_view text);

    protected:
        int_type underflow() override;

    private:
        std::string_view text_;
        std::size_t shown_ = 0;
    };

    Windows windows_;
};

}  // namespace zantibrel
