// Dates of version-control output written short: git, hg and generic date-times.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zantibrel {

// A date written as (weekday,) month name, day, time, year and more, as
// "year-month-day time": the month as its two digits when it is a month
// name, the day without trailing "," and padded to two characters with "0".
// Words are read by position only; a text of four words or fewer comes back
// trimmed.
std::string normalize_vcs_datetime(std::string_view text);

// normalize_vcs_datetime of the text without every leading "Date:".
std::string normalize_git_datetime(std::string_view text);

// Exactly "Mon" … "Sun", case as written.
bool looks_like_hg_weekday(std::string_view token);

// 1 to 12 for exactly "Jan" … "Dec", case as written.
std::optional<int> hg_month_number(std::string_view token);

// "hh:mm:ss": three parts of two ASCII digits each.
bool looks_like_hg_time_token(std::string_view token);

// Four ASCII digits.
bool looks_like_hg_year(std::string_view token);

// "(weekday) month day time year …" as "yyyy-mm-dd hh:mm:ss"; none unless
// every one of those words has its shape, and for fewer than five words.
std::optional<std::string> compact_hg_date_value(std::string_view value);

}  // namespace zantibrel
