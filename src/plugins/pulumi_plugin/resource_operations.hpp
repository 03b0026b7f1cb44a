// ResourceOperations: the resources of a pulumi run, each one operation however many rows it prints.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/plugin_interface/plugin.hpp"

namespace zantibrel {

// A row pulumi prints for a resource: its operation's sign ("+", "~", "-",
// or two signs for the steps of a replacement: "+-", "++", "--"), the
// resource's type and name, and the status after them ("creating (0s)",
// "created (2s)", "create", "**creating failed**  1 error"). A table's and
// a preview's tree rows hold the tree's branches before the type.
struct OperationRow {
    std::string_view sign;
    std::string_view type;
    std::string_view name;
    std::string_view status;
};

// The row a trimmed line is, if it is one.
std::optional<OperationRow> read_operation_row(std::string_view trimmed);

// A resource's step as a diff display prints it (`pulumi preview --diff`):
// its sign, its type token and the operation in brackets
// ("+ aws:sqs/queue:Queue: (create)"), with no name; the name stands on the
// next line, in the resource's URN. A resource the plan leaves as it is
// prints no sign ("pulumi:pulumi:Stack: (same)").
struct DiffStep {
    std::string_view sign;
    std::string_view type;
    std::string_view operation;
};

// The step a trimmed line is, if it is one.
std::optional<DiffStep> read_diff_step(std::string_view trimmed);

// The operation's symbol for a row's or a step's sign: "A" adds, "M"
// modifies, "D" deletes, "R" replaces.
std::string_view operation_symbol(std::string_view sign);

// The resource's name a trimmed URN line holds
// ("[urn=urn:pulumi:dev::proj::aws:sqs/queue:Queue::jobs]"), if it is one.
std::optional<std::string_view> read_urn_name(std::string_view trimmed);

// One resource's operation: its symbol ("A" adds, "M" modifies, "D" deletes,
// "R" replaces), its type and name as one text (a placeholder where the
// context has a dictionary), the status of its latest row and where that
// row stands; whether the resource is the stack.
struct ResourceOperation {
    std::string_view symbol;
    std::string resource;
    std::string status;
    std::size_t row = 0;
    bool stack = false;

    // Whether its latest status names a failure.
    bool failing() const;
    // Whether the run did it, as its summary counts: not where it is
    // failing. The stack's row states how the whole program ran, its own
    // operation done as the run began.
    bool done() const { return stack || !failing(); }
};

// The operations of the runs of an output, in the order their resources
// first appear. In CI pulumi prints a row each time a resource's status
// changes (`creating`, then `created`), and a preview prints the stack's
// row where it begins and where it ends: all of a resource's rows in one
// run are its one operation, which its latest row states.
class ResourceOperations {
public:
    // Reads the row standing at `row`; returns where the resource's previous
    // row of this run stands, if it printed one.
    std::optional<std::size_t> read(const OperationRow& operation_row, std::size_t row, const PluginContext& context);
    // A run's summary closes it: a resource's rows after it are an
    // operation of the next run.
    void close_run() { of_run_.clear(); }
    std::vector<ResourceOperation>& operations() { return operations_; }
    // The operation the last row read belongs to.
    const ResourceOperation& last_read() const { return operations_[last_read_]; }

private:
    std::vector<ResourceOperation> operations_;
    // The operations of the open run by their type and name as written.
    std::unordered_map<std::string, std::size_t> of_run_;
    std::size_t last_read_ = 0;
};

}  // namespace zantibrel
