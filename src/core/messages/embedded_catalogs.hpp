#pragma once

#include <string_view>

#include "core/messages/message_language.hpp"

namespace zantibrel {

// The JSON source of each language's catalogue, compiled into the library.
std::string_view embedded_catalog_source(MessageLanguage language);

std::string_view english_catalog_source();
std::string_view simplified_chinese_catalog_source();
std::string_view arabic_catalog_source();
std::string_view german_catalog_source();
std::string_view spanish_catalog_source();
std::string_view french_catalog_source();
std::string_view japanese_catalog_source();
std::string_view korean_catalog_source();
std::string_view russian_catalog_source();
std::string_view traditional_chinese_catalog_source();

}  // namespace zantibrel
