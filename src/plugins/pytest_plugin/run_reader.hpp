// Which lines of a slice are a pytest run's own: the run's sections followed line by line.
#pragma once

#include <cstdint>
#include <string_view>

namespace zantibrel {

// Follows a run through its sections and tells, line by line, whether a line
// is the run's own. The run opens at its first line of pytest's shapes and
// ends with its closing summary; between, its header, its result and
// progress lines and its short summary hold only lines of pytest's shapes,
// while a failures, warnings or captured-output section holds what the run
// quotes. Any other line is another tool's, which the run's report keeps.
class PytestRunReader {
public:
    // Whether the trimmed line is the run's own; reading it moves the reader
    // into the section the line opens.
    bool owns(std::string_view trimmed_line);

private:
    enum class Section : std::uint8_t { before_run, header, listing, quoted, after_run };

    bool in_run() const { return section_ != Section::before_run && section_ != Section::after_run; }
    bool owns_rule(std::string_view rule_name);
    bool owns_outside_run(std::string_view trimmed_line);
    bool owns_in_sections(std::string_view trimmed_line);

    Section section_ = Section::before_run;
};

}  // namespace zantibrel
