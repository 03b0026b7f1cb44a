// UtcInstant and its RFC 3339 text, read and written.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zantibrel {

// An instant in UTC with nanosecond resolution over the years 0000 to 9999.
struct UtcInstant {
    // Whole seconds since the epoch. A leap second counts as the start of the
    // second after it, so distances across it stay continuous.
    std::chrono::sys_seconds seconds{};
    std::uint32_t nanoseconds = 0;  // below one second
    bool leap_second = false;       // written as second 60 of its minute

    friend bool operator==(const UtcInstant&, const UtcInstant&) = default;
};

// Reads an RFC 3339 date-time: YYYY-MM-DD, "T", "t" or a blank, HH:MM:SS, an
// optional fraction of any length (digits past nanoseconds are dropped), then
// "Z", "z" or an offset +HH:MM / -HH:MM, and nothing after it. Second 60 is
// accepted as a leap second. Empty when the text does not fit or names no
// real date or time.
std::optional<UtcInstant> parse_rfc3339(std::string_view text);

// Writes YYYY-MM-DDTHH:MM:SS, a fraction only when there is one (3 digits
// for whole milliseconds, 6 for whole microseconds, else 9), and "+00:00".
std::string format_rfc3339(const UtcInstant& instant);

// later - earlier in whole milliseconds, truncated toward zero.
std::int64_t milliseconds_between(const UtcInstant& later, const UtcInstant& earlier);

}  // namespace zantibrel
