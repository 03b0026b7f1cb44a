// Where terraform's output ends: under its closing lines, at another tool's command line, at a line it does not print.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zantibrel {

// How a line stands to the terraform output read so far.
enum class BlockLine : std::uint8_t {
    // A line of terraform's output.
    terraform,
    // A line of a heredoc's text inside it: terraform's, and content whatever
    // it reads like.
    heredoc_text,
    // A line of the next text: terraform's output ended before it, and goes
    // on again only at a terraform command's line.
    next_text,
};

// Reads a text's lines in order and tells where terraform's output ends.
// Until a closing line (the plan's counts, the run's summary, the foot of a
// diagnostic's box) every line goes on with it but another tool's command
// line (the first line heads the text, whatever it is); under its closing
// lines terraform prints only lines of its own: lines it indents, its
// apply's lines, its sections of output values, and its prose: the rule over
// its closing note and a diagnostic's heading, with the sentences under them;
// not what opens another run (a resource's state refreshed; after an apply,
// the heading over a resource's changes). What follows is the next text, up
// to a terraform command's line, where terraform's output opens again.
class TerraformBlockEnd {
public:
    // The line, its line ending removed.
    BlockLine read(std::string_view line);

private:
    bool printed_under_closing_lines(std::string_view text) const;
    // What terraform prints only before it plans, the state it refreshes,
    // opens another run; so does the heading over a resource's changes once
    // a run applied.
    bool opens_another_run(std::string_view text) const;
    void follow(std::string_view text);

    bool ended_ = false;
    bool headed_ = false;
    bool closed_ = false;
    // Under an apply's closing lines: its summary, a diagnostic's foot, its
    // output values.
    bool applied_ = false;
    // Under "Outputs:": each value stands at the margin, and the bracket that
    // closes one over lines too.
    bool in_output_values_ = false;
    // Under the rule over the closing note or a diagnostic's heading: each
    // paragraph of prose opens after a blank line and goes on while its
    // sentence does.
    bool in_prose_ = false;
    bool after_blank_ = false;
    bool sentence_goes_on_ = false;
    // The word that ends the heredoc whose text is being read; empty outside one.
    std::string heredoc_end_;
};

}  // namespace zantibrel
