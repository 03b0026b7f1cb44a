#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zantibrel::testing {

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Every file under the test fixtures and the generated sample of tool
// output, as (path, content), in path order.
inline std::vector<std::pair<std::string, std::string>> fixture_and_generated_samples() {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ZANTIBREL_FIXTURES_DIR)) {
        if (entry.is_regular_file()) paths.push_back(entry.path());
    }
    paths.push_back(ZANTIBREL_GENERATED_SAMPLE);
    std::sort(paths.begin(), paths.end());
    std::vector<std::pair<std::string, std::string>> samples;
    for (const auto& path : paths) samples.emplace_back(path.string(), read_file(path));
    return samples;
}

}  // namespace zantibrel::testing
