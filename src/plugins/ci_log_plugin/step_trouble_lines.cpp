// The lines of trouble of one CI step, kept as written, with the lines left out counted where they stood.
#include "plugins/ci_log_plugin/step_trouble_lines.hpp"

#include <utility>

namespace zantibrel {

void StepTroubleLines::add(std::string_view written, std::string_view trimmed, bool trouble) {
    if (trouble && !last_trouble_.empty() && trimmed == last_trouble_) {
        copies_.leave_out();
        return;
    }
    copies_.push_note(kept_);
    if (!trouble) {
        left_out_.leave_out();
        last_trouble_.clear();
        return;
    }
    left_out_.push_note(kept_);
    kept_.emplace_back(written);
    last_trouble_.assign(trimmed);
}

std::vector<std::string> StepTroubleLines::take_lines() {
    copies_.push_note(kept_);
    left_out_.push_note(kept_);
    last_trouble_.clear();
    return std::move(kept_);
}

}  // namespace zantibrel
