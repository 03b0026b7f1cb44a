// The JSON source of each language's message catalogue, compiled into the library.
#pragma once

#include <string_view>

#include "core/messages/message_language.hpp"

namespace zantibrel {

// The JSON source of each language's catalogue, compiled into the library
// from the files in catalogs/ (the build generates the definition).
std::string_view embedded_catalog_source(MessageLanguage language);

}  // namespace zantibrel
