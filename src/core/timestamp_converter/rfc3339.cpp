// Reading and writing RFC 3339 timestamps field by field.

#include "core/timestamp_converter/rfc3339.hpp"

#include <fmt/format.h>

#include "base/utils/ascii_classes.hpp"

namespace zantibrel {

namespace {

using namespace std::chrono;

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

// A cursor over the text that reads fixed-width fields.
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    // `width` ASCII digits as a number, or empty.
    std::optional<int> digits(std::size_t width) {
        // A failed read leaves the cursor where it was, so a field that is too short or holds a
        // non-digit consumes nothing.
        if (pos_ + width > text_.size()) return std::nullopt;
        int value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const char c = text_[pos_ + i];
            if (!is_ascii_digit(c)) return std::nullopt;
            value = value * 10 + (c - '0');
        }
        pos_ += width;
        return value;
    }

    bool accept(std::string_view choices) {
        if (pos_ >= text_.size() || choices.find(text_[pos_]) == std::string_view::npos) return false;
        ++pos_;
        return true;
    }

    // At the end of the text this gives '\0', which none of the sign or zone choices match.
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    bool at_end() const { return pos_ == text_.size(); }

    // The digits of a fraction, scaled to nanoseconds; at least one digit.
    std::optional<std::uint32_t> fraction_nanos() {
        std::uint32_t nanos = 0;
        // The first digit counts hundreds of millions of nanoseconds, and the scale drops tenfold
        // per digit: ".25" adds 200,000,000 and 50,000,000. After nine digits the scale is 0, so
        // further digits are consumed but add nothing, which truncates the fraction and still
        // brings the cursor to the zone designator.
        std::uint32_t scale = 100'000'000;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && is_ascii_digit(text_[pos_])) {
            nanos += static_cast<std::uint32_t>(text_[pos_] - '0') * scale;
            scale /= 10;
            ++pos_;
        }
        // The position is compared, not the value, because ".0" is a valid fraction that also
        // yields 0.
        if (pos_ == start) return std::nullopt;
        return nanos;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The offset east of UTC in seconds, after the zone designator.
std::optional<int> read_offset_seconds(FieldReader& reader) {
    if (reader.accept("Zz")) return 0;
    // The sign has to be peeked before accept() moves past it.
    const char sign = reader.peek();
    if (!reader.accept("+-")) return std::nullopt;
    const auto hours = reader.digits(2);
    if (!hours || !reader.accept(":")) return std::nullopt;
    const auto minutes = reader.digits(2);
    if (!minutes || *hours > 23 || *minutes > 59) return std::nullopt;
    const int seconds = *hours * 3600 + *minutes * 60;
    // "-05:30" gives -19800, and "-00:00" gives 0 just as "Z" does.
    return sign == '-' ? -seconds : seconds;
}

std::string format_year(int year) {
    if (year >= 0 && year <= 9999) return fmt::format("{:04}", year);
    // The width of 5 counts the sign, so -1 becomes "-0001" and 10000 becomes "+10000". An offset
    // can carry a four-digit year into this range.
    return fmt::format("{:+05}", year);
}

}  // namespace

std::optional<UtcInstant> parse_rfc3339(std::string_view text) {
    FieldReader reader(text);
    const auto year = reader.digits(4);
    if (!year || !reader.accept("-")) return std::nullopt;
    const auto month = reader.digits(2);
    if (!month || !reader.accept("-")) return std::nullopt;
    const auto day = reader.digits(2);
    if (!day || !reader.accept("Tt ")) return std::nullopt;
    const auto hour = reader.digits(2);
    if (!hour || !reader.accept(":")) return std::nullopt;
    const auto minute = reader.digits(2);
    if (!minute || !reader.accept(":")) return std::nullopt;
    const auto second = reader.digits(2);
    if (!second) return std::nullopt;
    std::uint32_t nanos = 0;
    if (reader.accept(".")) {
        const auto fraction = reader.fraction_nanos();
        if (!fraction) return std::nullopt;
        nanos = *fraction;
    }
    const auto offset = read_offset_seconds(reader);
    if (!offset || !reader.at_end()) return std::nullopt;

    const year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                              std::chrono::day{static_cast<unsigned>(*day)}};
    // The digits were read without range checks, so ok() must turn down dates such as February 30
    // before the conversion to sys_days below. Second 60 passes at any minute.
    if (!date.ok() || *hour > 23 || *minute > 59 || *second > 60) return std::nullopt;

    UtcInstant instant;
    // Local time minus its offset is UTC: 12:00:00+02:00 becomes 10:00:00. Second 60 rolls into
    // the next minute here, and only the leap_second flag then tells 23:59:60 from the following
    // 00:00:00.
    instant.seconds = sys_days{date} + hours{*hour} + minutes{*minute} + std::chrono::seconds{*second} -
                      std::chrono::seconds{*offset};
    instant.nanoseconds = nanos;
    instant.leap_second = *second == 60;
    return instant;
}

std::string format_rfc3339(const UtcInstant& instant) {
    // A leap second is stored as the start of the next second.
    const sys_seconds shown = instant.leap_second ? instant.seconds - std::chrono::seconds{1} : instant.seconds;
    // floor keeps the time of day non-negative before 1970: one second before the epoch is
    // 23:59:59 on 1969-12-31.
    const sys_days day_start = floor<days>(shown);
    const year_month_day date{day_start};
    const hh_mm_ss time{shown - day_start};
    // For a leap second, `shown` was stepped back to :59, so adding 1 prints :60.
    const long long second = time.seconds().count() + (instant.leap_second ? 1 : 0);

    std::string out = fmt::format("{}-{:02}-{:02}T{:02}:{:02}:{:02}", format_year(static_cast<int>(date.year())),
                                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                                  time.hours().count(), time.minutes().count(), second);
    const std::uint32_t nanos = instant.nanoseconds;
    if (nanos != 0) {
        // The shortest of three, six or nine digits that loses nothing is used, zero-padded:
        // 1,500,000 becomes ".001500".
        if (nanos % 1'000'000 == 0) {
            out += fmt::format(".{:03}", nanos / 1'000'000);
        } else if (nanos % 1'000 == 0) {
            out += fmt::format(".{:06}", nanos / 1'000);
        } else {
            out += fmt::format(".{:09}", nanos);
        }
    }
    // The instant holds UTC, so the offset the text was parsed with does not come back.
    out += "+00:00";
    return out;
}

std::int64_t milliseconds_between(const UtcInstant& later, const UtcInstant& earlier) {
    // The leap_second flags are not consulted, so a leap second and the second after it are 0
    // apart.
    std::int64_t seconds = (later.seconds - earlier.seconds).count();
    std::int64_t nanos = static_cast<std::int64_t>(later.nanoseconds) - earlier.nanoseconds;
    // Give both parts the same sign so that dividing truncates toward zero.
    if (seconds > 0 && nanos < 0) {
        // With 1 s and -100 ns, this gives 0 s and 999,999,900 ns, hence 999 ms; dividing the
        // parts as they stood would give 1000.
        --seconds;
        nanos += kNanosPerSecond;
    } else if (seconds < 0 && nanos > 0) {
        ++seconds;
        nanos -= kNanosPerSecond;
    }
    return seconds * 1000 + nanos / 1'000'000;
}

}  // namespace zantibrel
