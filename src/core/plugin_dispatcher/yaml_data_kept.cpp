// Whether a plugin's compact form of a slice that loads as YAML data restores to the same data.

#include "core/plugin_dispatcher/yaml_data_kept.hpp"

#include <algorithm>
#include <string>

#include "base/yaml/yaml_data.hpp"
#include "base/yaml/yaml_line_shape.hpp"
#include "base/yaml/yaml_lines.hpp"
#include "core/plugin_dispatcher/compact_text.hpp"
#include "core/plugin_dispatcher/indentation_kept.hpp"

namespace zantibrel {

bool keeps_yaml_data_of(std::string_view slice, const std::vector<Token>& tokens, const RestoreForReading& restore) {
    if (!has_yaml_document_lines(slice)) return true;
    std::string joined;
    std::string_view compact = compact_text(tokens, joined);
    if (compact == slice) return true;
    // A form of other tokens than texts is read by its own restore.
    if (!std::ranges::all_of(tokens, [](const Token& token) { return token.is_text(); })) return true;
    std::string restored;
    if (compact.find('$') != std::string_view::npos) {
        restored = restore(compact);
        compact = restored;
    }
    switch (judge_yaml_data(slice, compact, YamlDataSought::structured)) {
        case YamlJudgement::other_data:
            return false;
        case YamlJudgement::unreadable:
            // Where the reader cannot tell, the document's shape must hold.
            return keeps_every_line_indentation(slice, compact);
        default:
            return true;
    }
}

bool restores_as_written(std::string_view slice, const std::vector<Token>& tokens, const RestoreForReading& restore) {
    // A form of other tokens than texts is read by a restore of its own.
    if (!std::ranges::all_of(tokens, [](const Token& token) { return token.is_text(); })) return false;
    std::string joined;
    std::string_view compact = compact_text(tokens, joined);
    std::string restored;
    if (compact.find('$') != std::string_view::npos) {
        restored = restore(compact);
        compact = restored;
    }
    if (compact.ends_with('\n') && !slice.ends_with('\n')) compact.remove_suffix(1);
    return compact == slice;
}

}  // namespace zantibrel
