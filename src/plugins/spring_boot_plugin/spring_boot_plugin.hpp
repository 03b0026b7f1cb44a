#pragma once

#include <string>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/spring_boot_plugin/types.hpp"

namespace zantibrel {

// Spring Boot consoles and the Maven builds that start them: INFO and DEBUG
// log lines keep only logger and message (bean initialisations shrink to the
// bean's name), artifact downloads keep their verb and URL; warnings, errors
// and stack traces stay whole. Lossy: nothing is restored.
class SpringBootPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "spring_boot";
    static constexpr std::uint8_t PRIORITY = 115;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    DetectLiterals detect_literals() const override;
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context, PluginScratch& scratch,
                                         Arena& arena) const override;
    // Thread names and context ids as fixed marks.
    std::string normalize(std::string_view text) const override;
    std::optional<std::string> configure(const std::any& config) override;

    const SpringBootConfig& config() const { return config_; }

private:
    SpringBootConfig config_;
};

// The detect score before its cap: download phrases 0.6, Spring Boot phrases
// 0.5, an INFO or DEBUG log line 0.4.
float spring_boot_score(std::string_view text);

// Every line rewritten by the first rule that applies; every line, the last
// included, ends with a line feed.
std::string compact_spring_boot_lines(std::string_view text, const SpringBootConfig& config,
                                      const PluginContext& context);

}  // namespace zantibrel
