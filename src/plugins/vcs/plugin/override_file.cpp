// A version-control override file read and parsed as JSON or TOML by its extension.
#include "plugins/vcs/plugin/override_file.hpp"

#include "base/utils/ascii.hpp"
#include "base/utils/coded_error.hpp"
#include "base/utils/guarded_file.hpp"
#include "base/utils/input_excerpt.hpp"
#include "plugins/vcs/plugin/override_json_reader.hpp"
#include "plugins/vcs/plugin/override_toml_reader.hpp"

namespace zantibrel {
namespace {

// The part of the file name after its last full stop; none for a name
// without one or whose only full stop is its first character.
std::optional<std::string> lower_extension(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return std::nullopt;
    return ascii_lower(std::string_view(name).substr(dot + 1));
}

}  // namespace

Result<VcsOverrideConfig, std::string> parse_vcs_override_config(const std::filesystem::path& path,
                                                                 std::string_view text) {
    const auto extension = lower_extension(path);
    if (extension == "json") return read_vcs_override_json(text);
    if (extension == "toml") return read_vcs_override_toml(text);
    return fail(std::string(kUnsupportedVcsConfigFormat));
}

Result<VcsOverrideConfig, std::string> read_vcs_override_file(const std::filesystem::path& path) {
    auto text = read_guarded_file(path);
    if (!text) {
        return fail(
            CodedError{"E_VCS_OVERRIDE_READ", single_line_excerpt(path.string()) + ":" + text.error()}.display());
    }
    return parse_vcs_override_config(path, text.value());
}

}  // namespace zantibrel
