// Whether a plugin's compact form of a slice that loads as YAML data restores to the same data.
#pragma once

#include <string_view>
#include <vector>

#include "core/plugin_dispatcher/readable_trouble.hpp"
#include "result/token.hpp"

namespace zantibrel {

// Whether what the restore makes of the tokens (`restore`, where the form
// holds a '$') loads to the data the slice loads to, where the slice's lines
// look like a YAML document and the reader reads structured data in it;
// where the reader cannot read the slice, whether the form keeps every line
// of it it writes at its indentation. A slice that does not look so costs a
// byte scan of its lines.
bool keeps_yaml_data_of(std::string_view slice, const std::vector<Token>& tokens, const RestoreForReading& restore);

// Whether what the restore makes of the tokens is the slice as written (its
// paths or names kept as placeholders at most), but for a last line feed.
bool restores_as_written(std::string_view slice, const std::vector<Token>& tokens, const RestoreForReading& restore);

}  // namespace zantibrel
