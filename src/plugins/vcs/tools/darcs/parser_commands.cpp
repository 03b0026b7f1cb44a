// The darcs status, whatsnew, record, amend and obliterate command parsers.
#include <array>

#include "plugins/vcs/tools/darcs/parser.hpp"
#include "plugins/vcs/shared/block_support/record_parsers.hpp"

namespace zantibrel::vcs_darcs {

// Turns the output of five darcs commands into documents through two shared readers. Status and
// whatsnew go to parse_status_records, with parse_darcs_hunk_record reading their hunk lines;
// record, amend and obliterate go to parse_patch_records. Within each group the parsers differ
// only in kSkip, the echoed commands that are not records.
std::optional<VcsDocument> DarcsStatusParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 2> kSkip{"darcs status", "darcs whatsnew"};
    return parse_status_records(text, kSkip, parse_darcs_hunk_record);
}

std::optional<VcsDocument> DarcsWhatsnewParser::parse(std::string_view text) const {
    // Unlike the status parser, this one lists only its own echo, so "darcs status" is not among
    // its skipped lines.
    static constexpr std::array<std::string_view, 1> kSkip{"darcs whatsnew"};
    return parse_status_records(text, kSkip, parse_darcs_hunk_record);
}

std::optional<VcsDocument> DarcsRecordParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 1> kSkip{"darcs record"};
    return parse_patch_records(text, kSkip);
}

std::optional<VcsDocument> DarcsAmendParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 1> kSkip{"darcs amend"};
    return parse_patch_records(text, kSkip);
}

std::optional<VcsDocument> DarcsObliterateParser::parse(std::string_view text) const {
    static constexpr std::array<std::string_view, 1> kSkip{"darcs obliterate"};
    return parse_patch_records(text, kSkip);
}

}  // namespace zantibrel::vcs_darcs
