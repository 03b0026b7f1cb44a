// The walk over a pattern that writes its named groups as plain groups and lists their names.

#include "base/utils/group_names.hpp"

#include <algorithm>

#include "base/utils/ascii_classes.hpp"

namespace zantibrel {

namespace {

constexpr std::string_view kNamedGroupOpening = "(?P<";

// Walks a pattern once, copying it with every "(?P<name>" written as "(";
// gives up (nullopt) wherever the walk is not sure.
class GroupNameReader {
public:
    explicit GroupNameReader(std::string_view pattern) : pattern_(pattern) { result_.pattern.reserve(pattern.size()); }

    std::optional<UnnamedGroups> read() {
        while (pos_ < pattern_.size()) {
            const char c = pattern_[pos_];
            const bool read = c == '\\'  ? copy_escape()
                              : c == '[' ? copy_bracket()
                              : c == '(' ? read_opening()
                                         : copy(1);
            if (!read) return std::nullopt;
        }
        if (result_.names.empty()) return std::nullopt;
        return std::move(result_);
    }

private:
    bool copy(std::size_t count) {
        count = std::min(count, pattern_.size() - pos_);
        result_.pattern.append(pattern_.substr(pos_, count));
        pos_ += count;
        return true;
    }

    bool copy_through(std::string_view closing) {
        const std::size_t end = pattern_.find(closing, pos_);
        if (end == std::string_view::npos) return false;
        return copy(end + closing.size() - pos_);
    }

    // "\Q…\E" quotes everything up to "\E" (or the end); any other escape
    // is the backslash and the byte after it.
    bool copy_escape() {
        if (pattern_.substr(pos_, 2) != "\\Q") return copy(2);
        if (!copy_through("\\E")) copy(pattern_.size() - pos_);
        return true;
    }

    // A bracket holds no group: a "]" right after its opening is a member,
    // escapes and "[:name:]" classes are read whole.
    bool copy_bracket() {
        copy(1);
        if (pos_ < pattern_.size() && pattern_[pos_] == '^') copy(1);
        if (pos_ < pattern_.size() && pattern_[pos_] == ']') copy(1);
        while (pos_ < pattern_.size()) {
            const std::string_view rest = pattern_.substr(pos_);
            if (rest.front() == ']') return copy(1);
            if (rest.front() == '\\') {
                copy(2);
            } else if (rest.starts_with("[:")) {
                if (!copy_through(":]")) return false;
            } else {
                copy(1);
            }
        }
        return false;
    }

    bool read_opening() {
        const std::string_view rest = pattern_.substr(pos_);
        if (rest.starts_with(kNamedGroupOpening)) return read_named_group();
        // Other ways of naming are left to the library.
        if (rest.starts_with("(?P") || rest.starts_with("(?<")) return false;
        if (!rest.starts_with("(?")) ++groups_;
        return copy(1);
    }

    bool read_named_group() {
        const std::size_t name_begin = pos_ + kNamedGroupOpening.size();
        const std::size_t name_end = pattern_.find('>', name_begin);
        if (name_end == std::string_view::npos) return false;
        const std::string_view name = pattern_.substr(name_begin, name_end - name_begin);
        if (name.empty() || !std::all_of(name.begin(), name.end(), is_ascii_word_char)) return false;
        const bool repeated = std::any_of(result_.names.begin(), result_.names.end(),
                                          [&](const auto& known) { return known.first == name; });
        if (repeated) return false;
        result_.names.emplace_back(std::string(name), ++groups_);
        result_.pattern.push_back('(');
        pos_ = name_end + 1;
        return true;
    }

    std::string_view pattern_;
    std::size_t pos_ = 0;
    int groups_ = 0;
    UnnamedGroups result_;
};

}  // namespace

std::optional<UnnamedGroups> without_group_names(std::string_view pattern) { return GroupNameReader(pattern).read(); }

}  // namespace zantibrel
