// The samples of each family of YAML text the YAML sweep and the YAML reading benchmark generate.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zantibrel::testing {

struct YamlFamilySample {
    std::string name;
    std::string text;
};

// tests/fixtures/yaml_families, in the order of their names.
inline std::vector<YamlFamilySample> yaml_family_samples() {
    std::vector<YamlFamilySample> samples;
    const std::filesystem::path folder = std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "yaml_families";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        samples.push_back({entry.path().filename().string(), text.str()});
    }
    std::ranges::sort(samples, {}, &YamlFamilySample::name);
    return samples;
}

}  // namespace zantibrel::testing
