// The svn propget, proplist and propset command parser.
#include "plugins/vcs/tools/svn/parser_prop.hpp"

#include <string>
#include <utility>
#include <vector>

#include "base/utils/text_search.hpp"
#include "plugins/vcs/tools/svn/parser_helpers.hpp"

namespace zantibrel::vcs_svn {

namespace {

bool is_prop_echo(std::string_view line) {
    return starts_with_ignoring_ascii_case(line, "svn propget") ||
           starts_with_ignoring_ascii_case(line, "svn propset") ||
           starts_with_ignoring_ascii_case(line, "svn proplist");
}

// "property 'svn:ignore' set on 'src/lib'": the word "set svn:ignore" and the
// path.
std::optional<VcsDocLine> parse_set_confirmation(std::string_view line) {
    static constexpr std::string_view kOpening = "property '";
    static constexpr std::string_view kMarker = "' set on '";
    if (!line.starts_with(kOpening)) return std::nullopt;
    const std::size_t marker = line.find(kMarker, kOpening.size());
    if (marker == std::string_view::npos) return std::nullopt;
    std::string_view value = line.substr(marker + kMarker.size());
    while (value.ends_with('\'')) value.remove_suffix(1);
    return VcsDocLine::StatusWord{"set " + std::string(line.substr(kOpening.size(), marker - kOpening.size())),
                                  std::string(value)};
}

// The text between the first two quotes of the line; none when it is empty
// or unclosed.
std::optional<std::string> quoted_target(std::string_view line) {
    const std::size_t open = line.find('\'');
    const std::size_t close = open == std::string_view::npos ? open : line.find('\'', open + 1);
    if (close == std::string_view::npos || close == open + 1) return std::nullopt;
    return std::string(line.substr(open + 1, close - open - 1));
}

class PropWalk {
public:
    void read(std::string_view raw, std::string_view line) {
        if (std::exchange(first_, false) && is_prop_echo(line)) return;
        if (line.starts_with("Properties on ")) {
            flush_svn_prop_block(target_, values_, lines_);
            // svn quotes the target its header names, a path or a URL or
            // any word ("trunk"); a header that quotes none stays as written.
            target_ = quoted_target(line);
            if (!target_) lines_.push_back(VcsDocLine::Text{std::string(line)});
            return;
        }
        if (auto confirmation = parse_set_confirmation(line)) {
            lines_.push_back(std::move(*confirmation));
        } else if (unicode_space_length(raw, 0) == 0) {
            lines_.push_back(VcsDocLine::Text{std::string(line)});
        } else {
            read_value_line(line);
        }
    }

    std::optional<VcsDocument> finish() {
        flush_svn_prop_block(target_, values_, lines_);
        // Values no target claimed stand as they were read.
        for (std::string& value : values_) lines_.push_back(VcsDocLine::Text{std::move(value)});
        return to_doc_if_any(std::move(lines_));
    }

private:
    // "  key: value" opens a value; any other indented line continues the
    // last one.
    void read_value_line(std::string_view line) {
        const std::size_t colon = line.find(':');
        const std::string_view key =
            colon == std::string_view::npos ? std::string_view() : trim_unicode_space(line.substr(0, colon));
        if (!key.empty()) {
            std::string value(key);
            value.append("=").append(trim_unicode_space(line.substr(colon + 1)));
            values_.push_back(std::move(value));
        } else if (!values_.empty()) {
            values_.back().append(" ").append(line);
        } else {
            lines_.push_back(VcsDocLine::Text{std::string(line)});
        }
    }

    bool first_ = true;
    std::vector<VcsDocLine> lines_;
    std::optional<std::string> target_;
    std::vector<std::string> values_;
};

}  // namespace

std::optional<VcsDocument> SvnPropParser::parse(std::string_view text) const {
    return walk_svn_raw_lines<PropWalk>(text);
}

}  // namespace zantibrel::vcs_svn
