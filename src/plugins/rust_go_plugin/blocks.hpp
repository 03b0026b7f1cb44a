// The Rust and Go block steps: cargo "Compiling" runs folded, cargo test and go test made summaries.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "plugins/rust_go_plugin/types.hpp"

namespace zantibrel {

// A run of cargo "Compiling" lines (and the "Finished" line right after it)
// as one count.
RustGoBlockResult fold_cargo_compiling(std::span<const std::string_view> lines, std::size_t start);

// A cargo test block as its counts, the failing tests, and each failure's
// panic line with the message after it.
RustGoBlockResult compress_cargo_test(std::span<const std::string_view> lines, std::size_t start);

// A line of the cargo and go runs that the blocks fold: a crate's
// "Compiling" line, a test run's header, a test's start or result, or the
// run's result.
bool is_folded_run_line(std::string_view line);

// A line a go test block may open at: a test's start, pause or going on
// ("=== RUN   TestA", "=== CONT  TestA"), a test's result at any depth, or
// what a test printed.
bool opens_go_test_block(std::string_view line);

// A go test block as its lines in order, the tests that passed and printed
// nothing left out and counted where they stood, under its counts where the
// block shows how the run went.
RustGoBlockResult compress_go_test(std::span<const std::string_view> lines, std::size_t start);

}  // namespace zantibrel
