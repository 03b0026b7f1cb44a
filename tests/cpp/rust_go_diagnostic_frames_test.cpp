/*
 * Checks the step that shortens rustc diagnostics by leaving out lines that tell the reader
 * nothing. Under a diagnostic's headline, frames without a label and plain notes are replaced by a
 * count at the place where they stood, while labelled frames, helps, suggested changes and notes
 * that name trouble come through in order. The table pairs an input with the whole text expected,
 * so a line lost, moved or wrongly counted shows up as a difference.
 */
#include "plugins/rust_go_plugin/diagnostic_frames.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utils/line_rules.hpp"

namespace zantibrel {
namespace {

// Splits the text and hands the lines over together, since whether a line goes depends on its
// neighbours: the headline above it and the labels in its frame. The lines are views, so the text
// has to outlive them.
std::string walked(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines_dropping_final_cr(text);
    return leave_out_silent_diagnostic_lines(lines);
}

TEST(RustGoDiagnosticFrames, WhatSaysNothingIsCountedWhereItStoodAndEveryOtherLineStaysInOrder) {
    struct Case {
        std::string_view why;
        std::string_view input;
        std::string_view expected;
    };
    // The last table rows but one use this text from its second line on. Without the headline the
    // same frame has to stay, though under a headline it would be counted.
    const std::string_view unlabelled =
        "warning: unused import: `std::collections::HashMap`\n --> src/main.rs:1:5\n  |\n"
        "1 | use std::collections::HashMap;\n  |     ^^^^^^^^^^^^^^^^^^^^^^^^^\n";
    // In the first row five lines go: the bar, the source line, the carets, the closing bar and
    // the note. A run is replaced only if that makes the text shorter: the bar and "= note: x"
    // take 16 bytes with their line feeds and the count line would take 32, so they stay. A kept
    // line splits a run in two, which is why the linker row has a count of 2 above the lines
    // naming trouble and a count of 1 below them. In the last row the three unlabelled frame lines
    // are counted although colour codes stand between their parts.
    const Case cases[] = {
        {"a frame no label speaks in, and the note under it",
         "   Compiling app v0.1.0 (/src/app)\n"
         "warning: unused import: `std::collections::HashMap`\n --> src/main.rs:1:5\n  |\n"
         "1 | use std::collections::HashMap;\n  |     ^^^^^^^^^^^^^^^^^^^^^^^^^\n  |\n"
         "  = note: `#[warn(unused_imports)]` (part of `#[warn(unused)]`) on by default\n\nnext\n",
         "   Compiling app v0.1.0 (/src/app)\n"
         "warning: unused import: `std::collections::HashMap`\n --> src/main.rs:1:5\n"
         "(5 code frame lines suppressed)\n\nnext\n"},
        {"a span over lines and its elision stay whole under its label; a note carried on over two lines is "
         "counted with them, a help stays",
         "error[E0317]: `if` may be missing an `else` clause\n  --> src/main.rs:32:5\n   |\n"
         "31 |   fn maybe(x: bool) -> i32 {\n"
         "   |                        --- expected `i32` because of this return type\n"
         "32 | /     if x {\n33 | |         let a = 1;\n...  |\n39 | |     }\n"
         "   | |_____^ expected `i32`, found `()`\n   |\n"
         "   = note: `if` expressions without `else` evaluate to `()`\n"
         "           whatever the branch holds\n"
         "   = help: consider adding an `else` block that evaluates to the expected type\n",
         "error[E0317]: `if` may be missing an `else` clause\n  --> src/main.rs:32:5\n   |\n"
         "31 |   fn maybe(x: bool) -> i32 {\n"
         "   |                        --- expected `i32` because of this return type\n"
         "32 | /     if x {\n33 | |         let a = 1;\n...  |\n39 | |     }\n"
         "   | |_____^ expected `i32`, found `()`\n   |\n"
         "(2 code frame lines suppressed)\n"
         "   = help: consider adding an `else` block that evaluates to the expected type\n"},
        {"the change a help suggests stays though no label speaks in it; a note's own frame does not",
         "error[E0061]: this function takes 2 arguments but 1 argument was supplied\n --> src/main.rs:4:5\n"
         "  |\n4 |     add(1);\n  |     ^^^--- argument missing\n"
         "note: function defined here\n --> src/lib.rs:1:4\n  |\n1 | fn add(a: i32, b: i32) -> i32 {\n"
         "  |    ^^^ ------  ------\n"
         "help: provide the argument\n  |\n4 -     add(1);\n4 +     add(1, /* i32 */);\n  |\n",
         "error[E0061]: this function takes 2 arguments but 1 argument was supplied\n --> src/main.rs:4:5\n"
         "  |\n4 |     add(1);\n  |     ^^^--- argument missing\n"
         "note: function defined here\n --> src/lib.rs:1:4\n(3 code frame lines suppressed)\n"
         "help: provide the argument\n  |\n4 -     add(1);\n4 +     add(1, /* i32 */);\n  |\n"},
        {"a line naming trouble stays where it stood, the lines around it counted apart",
         "error: linking with `cc` failed: exit status: 1\n  |\n"
         "  = note: LC_ALL=\"C\" PATH=\"/usr/local/bin:/usr/bin\" VSLANG=\"1033\" \"cc\" \"-m64\" \"main.o\"\n"
         "  = note: /usr/bin/ld: cannot find -lsqlite3: No such file or directory\n"
         "  = note: some `extern` functions couldn't be found; some native libraries may need to be installed\n"
         "  = note: use the `-l` flag to specify native libraries to link and the `cargo:rustc-link-lib` key\n",
         "error: linking with `cc` failed: exit status: 1\n"
         "(2 code frame lines suppressed)\n"
         "  = note: /usr/bin/ld: cannot find -lsqlite3: No such file or directory\n"
         "  = note: some `extern` functions couldn't be found; some native libraries may need to be installed\n"
         "(1 code frame lines suppressed)\n"},
        {"a run whose count would be the longer stays as written",
         "error[E0425]: cannot find value `x` in this scope\n --> src/main.rs:2:5\n  |\n  = note: x\n",
         "error[E0425]: cannot find value `x` in this scope\n --> src/main.rs:2:5\n  |\n  = note: x\n"},
        {"another tool's line ends the diagnostic: what follows it is not rustc's frame",
         "error[E0425]: cannot find value `x` in this scope\n --> src/main.rs:2:5\nmake: leaving directory\n"
         "  |\n1 | use std::collections::HashMap;\n  |     ^^^^^^^^^^^^^^^^^^^^^^^^^\n",
         "error[E0425]: cannot find value `x` in this scope\n --> src/main.rs:2:5\nmake: leaving directory\n"
         "  |\n1 | use std::collections::HashMap;\n  |     ^^^^^^^^^^^^^^^^^^^^^^^^^\n"},
        {"lines under no diagnostic head stay", unlabelled.substr(unlabelled.find('\n') + 1),
         unlabelled.substr(unlabelled.find('\n') + 1)},
        {"colour codes are read past",
         "\x1b[1m\x1b[33mwarning\x1b[0m\x1b[1m: unused import: `std::collections::HashMap`\x1b[0m\n"
         " \x1b[1m\x1b[94m--> \x1b[0msrc/main.rs:1:5\n  \x1b[1m\x1b[94m|\x1b[0m\n"
         "\x1b[1m\x1b[94m1\x1b[0m \x1b[1m\x1b[94m|\x1b[0m use std::collections::HashMap;\n"
         "  \x1b[1m\x1b[94m|\x1b[0m     \x1b[1m\x1b[33m^^^^^^^^^^^^^^^^^^^^^^^^^\x1b[0m\n"
         "\x1b[1m\x1b[91merror[E0425]\x1b[0m\x1b[1m: cannot find value `x` in this scope\x1b[0m\n"
         "\x1b[1m\x1b[94m2\x1b[0m \x1b[1m\x1b[94m|\x1b[0m     x\n"
         "  \x1b[1m\x1b[94m|\x1b[0m     \x1b[1m\x1b[91m^\x1b[0m \x1b[1m\x1b[91mnot found in this scope\x1b[0m\n",
         "\x1b[1m\x1b[33mwarning\x1b[0m\x1b[1m: unused import: `std::collections::HashMap`\x1b[0m\n"
         " \x1b[1m\x1b[94m--> \x1b[0msrc/main.rs:1:5\n(3 code frame lines suppressed)\n"
         "\x1b[1m\x1b[91merror[E0425]\x1b[0m\x1b[1m: cannot find value `x` in this scope\x1b[0m\n"
         "\x1b[1m\x1b[94m2\x1b[0m \x1b[1m\x1b[94m|\x1b[0m     x\n"
         "  \x1b[1m\x1b[94m|\x1b[0m     \x1b[1m\x1b[91m^\x1b[0m \x1b[1m\x1b[91mnot found in this scope\x1b[0m\n"},
    };
    // Input and expected text are compared whole, line feeds included; the row's reason is printed
    // on a mismatch because the texts alone do not say which rule broke.
    for (const Case& c : cases) EXPECT_EQ(walked(c.input), c.expected) << c.why;
}

}  // namespace
}  // namespace zantibrel
