// Which lines of a pulumi diff display stand as written, and the heading each stands under.
#include "plugins/pulumi_plugin/diff_layout.hpp"

#include "base/utils/pulumi_run_lines.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/pulumi_plugin/resource_operations.hpp"

namespace zantibrel {

namespace {

constexpr std::string_view kOutputsMarker = "--outputs:--";

bool is_bracketed(std::string_view trimmed) { return trimmed.starts_with('[') && trimmed.ends_with(']'); }

// The column a property's name stands at: pulumi writes a change's sign
// ("+ ", "~ ", "- ") in the two columns before the name, inside its
// indentation, so "  + queueUrl: output<string>" names its output at the
// column "    queueUrl: …" does.
std::size_t name_column(std::string_view line) {
    const std::size_t indentation = leading_unicode_space_size(line);
    const std::string_view rest = line.substr(indentation);
    const bool signed_change =
        rest.size() > 2 && (rest[0] == '+' || rest[0] == '~' || rest[0] == '-') && rest[1] == ' ';
    return signed_change ? indentation + 2 : indentation;
}

}  // namespace

void DiffLayout::close_headings_from(std::size_t indentation) {
    while (!headings_.empty() && headings_.back().indentation >= indentation) headings_.pop_back();
}

void DiffLayout::open_step(std::string_view line, std::size_t at, bool changes) {
    const std::size_t indentation = leading_unicode_space_size(line);
    close_headings_from(indentation);
    headings_.push_back({at, indentation, changes});
    properties_deeper_than_.reset();
    if (changes) properties_deeper_than_ = indentation;
}

// The section's heading stands under the nearest step above it that is
// less indented: that step's heading is written over it.
void DiffLayout::open_outputs(std::size_t indentation) {
    outputs_from_column_ = indentation;
    close_headings_from(indentation);
    if (headings_.empty() || headings_.back().written) return;
    headings_.back().written = true;
    heading_to_write_ = headings_.back().at;
}

bool DiffLayout::holds(std::string_view line) {
    const std::string_view trimmed = trim_unicode_space(line);
    if (trimmed.empty()) return false;
    // A step's heading opens a step of its own, never a line of the one before.
    if ((properties_deeper_than_ || outputs_from_column_) && read_diff_step(trimmed)) {
        properties_deeper_than_.reset();
        outputs_from_column_.reset();
        return false;
    }
    if (outputs_from_column_ && name_column(line) >= *outputs_from_column_) return true;
    // The bracketed lines ("[id=…]", "[urn=…]") name the resource, which its
    // operation tells.
    if (properties_deeper_than_ && leading_unicode_space_size(line) > *properties_deeper_than_) {
        outputs_from_column_.reset();
        return !is_bracketed(trimmed);
    }
    if (is_another_tools_line(line, trimmed)) return true;
    outputs_from_column_.reset();
    properties_deeper_than_.reset();
    if (trimmed != kOutputsMarker) return false;
    open_outputs(leading_unicode_space_size(line));
    return true;
}

// Inside a changed step's properties or an outputs section, pulumi writes
// nothing at their heading's depth or less but a step, the outputs marker or
// a line of its own run's frame; any other line there is another tool's,
// printed in between: it stands as written, and the properties or outputs
// go on after it.
bool DiffLayout::is_another_tools_line(std::string_view line, std::string_view trimmed) const {
    return (properties_deeper_than_ || outputs_from_column_) && trimmed != kOutputsMarker &&
           !opens_pulumi_run(trimmed) && !goes_on_with_pulumi_run(line);
}

std::optional<std::size_t> DiffLayout::take_heading_to_write() {
    const std::optional<std::size_t> heading = heading_to_write_;
    heading_to_write_.reset();
    return heading;
}

}  // namespace zantibrel
