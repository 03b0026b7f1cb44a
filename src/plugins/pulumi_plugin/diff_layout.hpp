// DiffLayout: which lines of a pulumi diff display stand as written under which step's heading.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace zantibrel {

// A diff display (`pulumi preview --diff`) prints a tree of steps: a step's
// heading ("    ~ aws:lambda/function:Function: (update)", or without a
// sign where the resource stays as it is: "  pulumi:pulumi:Stack: (same)"),
// deeper the bracketed lines that name it ("[urn=…]") and the properties a
// changed step changes, and, under a step, its outputs after
// "--outputs:--". The properties and the outputs are what the plan does:
// they stand as written, each under its heading.
class DiffLayout {
public:
    // The heading of a step standing at `at`; `changes` where its resource
    // changes: its heading is written, and the lines deeper than it are its
    // properties. An unchanged step's heading is written only where a kept
    // line stands under it.
    void open_step(std::string_view line, std::size_t at, bool changes);
    // Whether the line stands as written: one of a changed step's
    // properties, an outputs section's heading or a line of it, or another
    // tool's line standing among them.
    bool holds(std::string_view line);
    // Where an unwritten heading stands that a line just held stands under;
    // each heading is asked for once.
    std::optional<std::size_t> take_heading_to_write();

private:
    struct Heading {
        std::size_t at;
        std::size_t indentation;
        bool written;
    };

    bool is_another_tools_line(std::string_view line, std::string_view trimmed) const;
    void close_headings_from(std::size_t indentation);
    void open_outputs(std::size_t indentation);

    // The open steps, each deeper than the one before it.
    std::vector<Heading> headings_;
    // The indentation of the changed step whose properties are open.
    std::optional<std::size_t> properties_deeper_than_;
    // The column an open outputs section's names stand at, or deeper.
    std::optional<std::size_t> outputs_from_column_;
    std::optional<std::size_t> heading_to_write_;
};

}  // namespace zantibrel
