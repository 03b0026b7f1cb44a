// Which lines of a slice are a pytest run's own: the run's sections followed line by line.
#pragma once

#include <cstdint>
#include <string_view>

namespace zantibrel {

// Whose a line is: the run's own, what the run quotes inside one of its
// sections, or another tool's.
enum class RunLine : std::uint8_t { other, own, quoted };

// Follows a run through its sections and tells, line by line, whose a line
// is. The run opens at its first line of pytest's shapes and ends with its
// closing summary; between, its result and progress lines and its short
// summary hold only lines of pytest's shapes, while its header and a
// failures, warnings or captured-output section hold what the run quotes.
// A traceback met outside such a section holds only a traceback's lines.
// Any other line is another tool's, which the run's report keeps.
class PytestRunReader {
public:
    // A reader of the text after a run's closing summary starts past that
    // run, where only a result or test id line opens another.
    explicit PytestRunReader(bool after_a_run = false)
        : section_(after_a_run ? Section::after_run : Section::before_run) {}

    // Whose the line is; reading it moves the reader into the section the
    // line opens.
    RunLine read(std::string_view line);

private:
    enum class Section : std::uint8_t { before_run, header, listing, traceback, quoted, after_run };

    bool in_run() const { return section_ != Section::before_run && section_ != Section::after_run; }
    bool read_rule(std::string_view rule_name);
    bool opens_run(std::string_view trimmed_line);
    RunLine read_in_sections(std::string_view trimmed_line);
    RunLine read_in_traceback(std::string_view line, std::string_view trimmed_line);

    Section section_;
};

}  // namespace zantibrel
