// A pulumi resource row read, and a resource's rows of one run taken as its one operation.
#include "plugins/pulumi_plugin/resource_operations.hpp"

#include <utility>

#include "base/utils/pulumi_run_lines.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"

namespace zantibrel {

namespace {

// The root resource of every program.
constexpr std::string_view kStackType = "pulumi:pulumi:Stack";

// The sign, if any, the type token and the operation in brackets, ending
// the line. A replacement's two signs ("+-") run into the type.
const Regex& diff_step_regex() {
    static const Regex regex(unicode_pattern("^([+\\-~][+\\-]?)?\\s*([\\w./-]+:[\\w:./-]+):\\s+\\((\\w[\\w -]*)\\)$"));
    return regex;
}

}  // namespace

// A replacement's steps (creating the replacement, replacing, deleting the
// original) print two signs; one sign adds, modifies or deletes.
std::string_view operation_symbol(std::string_view sign) {
    if (sign.size() == 2) return "R";
    if (sign == "+") return "A";
    if (sign == "~") return "M";
    return "D";
}

std::optional<OperationRow> read_operation_row(std::string_view trimmed) {
    const auto found = pulumi_resource_row_regex().find(trimmed);
    if (!found) return std::nullopt;
    const std::string_view name = *found->groups[3];
    const std::size_t after_name = static_cast<std::size_t>(name.data() - trimmed.data()) + name.size();
    return OperationRow{*found->groups[1], *found->groups[2], name, trim_unicode_space(trimmed.substr(after_name))};
}

std::optional<DiffStep> read_diff_step(std::string_view trimmed) {
    if (!trimmed.ends_with(')')) return std::nullopt;
    const auto found = diff_step_regex().find(trimmed);
    if (!found) return std::nullopt;
    return DiffStep{found->groups[1].value_or(std::string_view()), *found->groups[2], *found->groups[3]};
}

// A URN ends with its resource's name, after the last "::".
std::optional<std::string_view> read_urn_name(std::string_view trimmed) {
    constexpr std::string_view kOpening = "[urn=urn:pulumi:";
    if (!trimmed.starts_with(kOpening) || !trimmed.ends_with(']')) return std::nullopt;
    const std::string_view urn = trimmed.substr(0, trimmed.size() - 1);
    const std::size_t name_start = urn.rfind("::");
    if (name_start == std::string_view::npos || name_start + 2 == urn.size()) return std::nullopt;
    return urn.substr(name_start + 2);
}

bool ResourceOperation::failing() const {
    // The properties a diff names ("[diff: ~errorDocument]") are names, not trouble.
    const std::size_t diff = status.find("[diff:");
    const std::size_t diff_end = diff == std::string::npos ? diff : status.find(']', diff);
    if (diff_end == std::string::npos) return is_failure_line(status);
    return is_failure_line(std::string_view(status).substr(0, diff)) ||
           is_failure_line(std::string_view(status).substr(diff_end + 1));
}

std::optional<std::size_t> ResourceOperations::read(const OperationRow& operation_row, std::size_t row,
                                                    const PluginContext& context) {
    std::string key = std::string(operation_row.type) + " " + std::string(operation_row.name);
    const std::string_view symbol = operation_symbol(operation_row.sign);
    const auto [at, first_row] = of_run_.try_emplace(key, operations_.size());
    last_read_ = at->second;
    if (first_row) {
        operations_.push_back({symbol, context.tokenize_path(key), std::string(operation_row.status), row,
                               operation_row.type == kStackType});
        return std::nullopt;
    }
    ResourceOperation& operation = operations_[at->second];
    if (operation.symbol != "R") operation.symbol = symbol;
    operation.status = operation_row.status;
    return std::exchange(operation.row, row);
}

}  // namespace zantibrel
