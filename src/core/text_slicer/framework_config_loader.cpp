// Finding the rule directory and loading its rule files.

#include "core/text_slicer/framework_config_loader.hpp"

#include <algorithm>
#include <string>
#include <system_error>

#include "core/text_slicer/framework_config_json.hpp"
#include "base/utils/guarded_file.hpp"
#include "base/utils/stderr_line.hpp"

namespace zantibrel {

namespace fs = std::filesystem;

namespace {

// Turns a directory of ".json" rule files into one list of rules ordered by priority. A path found
// from the working directory or the executable's place is passed to the loader, which lists each
// sub-directory, sorts the names and sends each file through reading and parsing. One bad file
// costs only itself and is noted in the caller's `skipped` list, while a directory that cannot be
// listed ends the load with an error. The process-wide list is built from these steps once and
// then shared.
bool path_exists(const fs::path& path) {
    std::error_code ec;
    // The `error_code` overload returns false instead of throwing, so a path that cannot be
    // examined counts as absent.
    return fs::exists(path, ec);
}

// A path as a quoted string literal, so that odd names stay readable and
// unambiguous inside a message.
std::string quoted(const fs::path& path) {
    std::string out = "\"";
    for (char c : path.string()) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            // Doubling the backslash keeps a real newline, written \n, apart from a name that
            // holds a backslash and an n, written \\n.
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

// Reads one rule file; its failure is the error of a skipped file.
Result<FrameworkRule, CodedError> load_rule_file(const fs::path& path) {
    auto text = read_guarded_file(path);
    if (!text) return fail(CodedError{"E_FRAMEWORK_CONFIG_READ_FILE", quoted(path) + ":" + text.error()});
    auto file = parse_framework_config_file(text.value());
    if (!file) return fail(CodedError{"E_FRAMEWORK_CONFIG_PARSE_JSON", quoted(path) + ":" + file.error()});
    return FrameworkRule::from_file(std::move(file).value());
}

}  // namespace

fs::path find_framework_config_dir_from(const fs::path& working_dir, const std::optional<fs::path>& executable_dir) {
    const fs::path local = working_dir / "config";
    // Only "config" itself is tested: once it exists here the search ends, even if it holds no
    // "frameworks".
    if (path_exists(local)) return local / "frameworks";
    fs::path base = executable_dir && !executable_dir->empty() ? *executable_dir : fs::path(".");
    if (path_exists(base / "config")) return base / "config" / "frameworks";
    // The last candidate is returned untested. From /opt/app/build/bin it leads to
    // /opt/app/config/frameworks.
    return base / "../../config" / "frameworks";
}

fs::path find_framework_config_dir() {
    std::error_code ec;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    std::optional<fs::path> executable_dir;
    // If the link cannot be read, the directory stays unset and the search falls back to ".".
    if (!ec && executable.has_parent_path()) executable_dir = executable.parent_path();
    return find_framework_config_dir_from(".", executable_dir);
}

Result<FrameworkRules, CodedError> load_framework_config_dir(const fs::path& dir, std::vector<CodedError>* skipped) {
    std::error_code ec;
    fs::directory_iterator listing(dir, ec);
    if (ec) return fail(CodedError{"E_FRAMEWORK_CONFIG_READ_DIR", quoted(dir) + ":" + ec.message()});
    // The system lists a directory in no fixed order; file-name order keeps
    // rules of equal priority in the same order on every machine.
    std::vector<fs::path> entries;
    for (const fs::directory_iterator end; listing != end; listing.increment(ec)) {
        if (ec) return fail(CodedError{"E_FRAMEWORK_CONFIG_READ_ENTRY", ec.message()});
        // The name alone decides, and case counts: "a.JSON" is passed over, and so is a file
        // called just ".json", whose extension is empty.
        if (listing->path().extension() == ".json") entries.push_back(listing->path());
    }
    // A failed increment makes `listing` equal to the end iterator, which stops the loop; without
    // this check a partly read directory would pass as complete.
    if (ec) return fail(CodedError{"E_FRAMEWORK_CONFIG_READ_ENTRY", ec.message()});
    std::sort(entries.begin(), entries.end());
    FrameworkRules rules;
    for (const fs::path& entry : entries) {
        auto rule = load_rule_file(entry);
        if (rule) {
            rules.push_back(std::move(rule).value());
        } else if (skipped != nullptr) {
            skipped->push_back(rule.error());
        }
    }
    return rules;
}

Result<FrameworkRules, CodedError> load_framework_configs(const fs::path& rule_dir, std::vector<CodedError>* skipped) {
    FrameworkRules rules;
    for (const char* sub_dir : {"frameworks", "languages"}) {
        const fs::path dir = rule_dir / sub_dir;
        // A missing sub-directory adds no rules and is no error; listing it would fail the whole
        // load.
        if (!path_exists(dir)) continue;
        auto loaded = load_framework_config_dir(dir, skipped);
        if (!loaded) return fail(loaded.error());
        std::move(loaded.value().begin(), loaded.value().end(), std::back_inserter(rules));
    }
    // Stability keeps equal priorities in load order: a, b, c with priorities 5, 9, 5 become b, a,
    // c.
    std::stable_sort(rules.begin(), rules.end(),
                     [](const FrameworkRule& a, const FrameworkRule& b) { return a.priority > b.priority; });
    return rules;
}

FrameworkRules load_framework_rules_telling_faults(const fs::path& rule_dir,
                                                   const std::function<void(std::string_view)>& tell) {
    std::vector<CodedError> skipped;
    auto loaded = load_framework_configs(rule_dir, &skipped);
    // Skipped files are told before the result is looked at, so those met before a failed listing
    // are still reported.
    for (const CodedError& error : skipped) tell("[zantibrel:frameworks] rule file skipped: " + error.display());
    if (!loaded) {
        tell("[zantibrel:frameworks] rules not read: " + loaded.error().display());
        return {};
    }
    return std::move(loaded).value();
}

const FrameworkRules& framework_rules() {
    // A failed load leaves an empty list here for the rest of the process; it is not tried again.
    static const FrameworkRules rules =
        load_framework_rules_telling_faults(find_framework_config_dir(), write_line_to_stderr);
    return rules;
}

}  // namespace zantibrel
