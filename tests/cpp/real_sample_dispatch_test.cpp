// Which plugin takes each slice of real tool output, as the module slices and
// dispatches it: a tool's plugin must reach its own output, also where its
// compact form is no shorter and nothing in the result shows who handled it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/plugin_dispatcher/plugin_dispatcher.hpp"
#include "plugins/registry.hpp"
#include "sample_files.hpp"
#include "sample_slices.hpp"

namespace zantibrel {
namespace {

const std::filesystem::path kReal = std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "real";

struct DispatchedSlice {
    std::string first_line;
    std::string plugin;  // empty when the slice was passed through
};

// Every slice of the sample as the sequential road cuts and dispatches it.
std::vector<DispatchedSlice> dispatch_sample(const std::string& name) {
    const PluginDispatcher dispatcher(builtin_plugins());
    std::vector<DispatchedSlice> slices;
    for (const SliceInput& slice : testing::paragraph_slices(testing::read_file(kReal / name))) {
        const std::string_view text = slice.text();
        slices.push_back({std::string(text.substr(0, text.find('\n'))), testing::taking_plugin(dispatcher, slice)});
    }
    return slices;
}

TEST(RealSampleDispatch, EachToolsPluginTakesItsOwnOutput) {
    struct Case {
        std::string sample;
        std::string slice_start;  // how the slice's first line begins, as a terminal shows it
        std::string plugin;
    };
    const Case cases[] = {
        {"java/javac_errors.txt", "src/shop/Cart.java:18: error: ", "gcc_log"},
        {"java/short_stack_trace.txt", "Exception in thread \"main\" ", "java_stack"},
        {"maven/color_build.txt", "[INFO] Scanning for projects", "maven"},
        {"go/test_verbose.txt", "=== RUN   TestArea", "rust_go"},
        {"rust/test_failures.txt", "   Compiling ledger_tests", "rust_go"},
        {"rust/build_errors_color.txt", "   Compiling", "rust_go"},
        {"rust/test_failures.txt", "running 4 tests", "rust_go"},
        {"node/test_failures_color.txt", "\u2716 unknown codes", "node_error"},
        {"pytest/junit.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?><testsuites", "artifact_summary"},
        {"php/lint_error.txt", "PHP Parse error:", "php_ruby"},
        {"php/fatal_error.txt", "Warning: file_get_contents(", "php_ruby"},
        {"ruby/uncaught_error.txt", "invoice.rb:9:in `total'", "php_ruby"},
        {"json_logs/service.ndjson", "{\"time\": ", "ndjson"},
        {"http_server/address_in_use.txt", "Traceback (most recent call last):", "python_traceback"},
        {"python_logging/worker.txt", "2026-12-15 ", "python_traceback"},
        {"go/test_panic.txt", "--- FAIL: TestLine", "rust_go"},
        {"make_parallel/build_errors.txt", "cc    -c -o src/alpha.o", "gcc_log"},
        {"meson/compile_errors.txt", "INFO: autodetecting backend", "gcc_log"},
        {"clang/build_errors.txt", "stock.c:7:34: warning:", "gcc_log"},
        {"gcc_json/diagnostics.json", "[{\"kind\": ", "json"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> taken_by;
        for (const DispatchedSlice& slice : dispatch_sample(c.sample)) {
            if (slice.first_line.starts_with(c.slice_start)) taken_by.push_back(slice.plugin);
        }
        ASSERT_FALSE(taken_by.empty()) << c.sample << ": no slice starts with " << c.slice_start;
        for (const std::string& plugin : taken_by) EXPECT_EQ(plugin, c.plugin) << c.sample << ": " << c.slice_start;
    }
}

TEST(RealSampleDispatch, AJUnitReportIsOneSlice) { EXPECT_EQ(dispatch_sample("pytest/junit.xml").size(), 1u); }

}  // namespace
}  // namespace zantibrel
