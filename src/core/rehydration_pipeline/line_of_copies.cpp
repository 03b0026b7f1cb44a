// One line of many copies of a text, and what a restore that settles on long lines makes of it.

#include "core/rehydration_pipeline/line_of_copies.hpp"

#include <algorithm>

#include "core/plugin_interface/restore_description.hpp"

namespace zantibrel {

std::string CopiesLine::with_copies(std::uint64_t count) const {
    std::string line = head;
    for (std::uint64_t i = 0; i < count; ++i) line += text;
    line += tail;
    return line;
}

std::optional<CopiesLine> settled_line(const CopiesLine& line, const std::string& settled,
                                       const std::string& one_more) {
    if (settled == one_more) return CopiesLine{settled};
    if (one_more.size() <= settled.size()) return std::nullopt;
    // One copy more added one copy of a text where the two part: the copies
    // of it that end there in the shorter stand for the line's copies, but
    // for those the restore took into the head.
    const std::size_t copy = one_more.size() - settled.size();
    const auto parting = static_cast<std::size_t>(std::ranges::mismatch(settled, one_more).in1 - settled.begin());
    if (parting < copy) return std::nullopt;
    const std::string text = settled.substr(parting - copy, copy);
    const std::uint64_t settling = copies_to_settle(line.text);
    if (line.copies < settling) return std::nullopt;
    std::uint64_t copies = 0;
    std::size_t head = parting;
    while (copies < settling && head >= copy && settled.compare(head - copy, copy, text) == 0) {
        head -= copy;
        ++copies;
    }
    CopiesLine restored{text, line.copies - (settling - copies), settled.substr(0, head), settled.substr(parting)};
    if (text.find_first_of("\r\n") != std::string::npos || restored.with_copies(copies + 1) != one_more) {
        return std::nullopt;
    }
    return restored;
}

}  // namespace zantibrel
