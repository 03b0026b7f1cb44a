// The output lines of one CI step, kept as written, with the lines left out counted where they stood.
#include "plugins/ci_log_plugin/step_output.hpp"

#include "plugins/plugin_support/left_out_lines.hpp"
#include "plugins/plugin_support/suppressed_lines_note.hpp"

namespace zantibrel {

namespace {

constexpr std::string_view kRepeated = "repeated";

// Whether a note counting `copies` copies of `line` is shorter than they are.
bool note_is_shorter(std::string_view line, std::size_t copies) {
    return suppressed_lines_note(copies, kRepeated).size() < copies * (line.size() + 1);
}

}  // namespace

std::size_t StepOutput::identical_run_end(std::size_t first) const {
    std::size_t end = first + 1;
    while (end < lines_.size() && lines_[end].written == lines_[first].written) ++end;
    return end;
}

std::vector<std::string> StepOutput::kept_lines() const {
    std::vector<std::string> out;
    const bool whole = lines_.size() <= kWholeLines;
    const std::size_t last_lines_from = whole ? 0 : lines_.size() - kLastLines;
    LeftOutLines left_out{"output"};
    for (std::size_t at = 0; at < lines_.size();) {
        const Line& line = lines_[at];
        if (!whole && !line.trouble && at < last_lines_from) {
            left_out.leave_out();
            ++at;
            continue;
        }
        left_out.push_note(out);
        out.emplace_back(line.written);
        const std::size_t run_end = identical_run_end(at);
        const std::size_t copies = run_end - at - 1;
        if (copies > 0 && note_is_shorter(line.written, copies)) {
            out.push_back(suppressed_lines_note(copies, kRepeated));
            at = run_end;
        } else {
            ++at;
        }
    }
    left_out.push_note(out);
    return out;
}

}  // namespace zantibrel
