// The Spring Boot plugin (`SpringBootDescription`): Spring Boot consoles and their Maven builds shortened.
#pragma once

#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/spring_boot_plugin/types.hpp"

namespace zantibrel {

// Spring Boot consoles and the Maven builds that start them: INFO and DEBUG
// log lines keep only logger and message (bean initialisations shrink to the
// bean's name), artifact downloads keep their verb, repository and URL;
// warnings, errors and stack traces stay whole. Lossy: nothing is restored.
struct SpringBootDescription {
    static constexpr std::string_view NAME = "spring_boot";
    static constexpr std::uint8_t PRIORITY = 115;
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config type";

    SpringBootConfig config;

    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals();
    std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context) const;
    // Thread names and context ids as fixed marks.
    static std::string normalize(std::string_view text);
};
using SpringBootPlugin = PluginOf<SpringBootDescription>;

// The detect score before its cap: download phrases 0.6, Spring Boot phrases
// 0.5, an INFO or DEBUG log line 0.4.
float spring_boot_score(std::string_view text);

// Every line rewritten by the first rule that applies; every line, the last
// included, ends with a line feed.
std::string compact_spring_boot_lines(std::string_view text, const SpringBootConfig& config,
                                      const PluginContext& context);

}  // namespace zantibrel
