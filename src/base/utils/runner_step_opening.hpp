// The lines by which a CI runner opens a step in its own markup.
#pragma once

#include <string_view>

namespace zantibrel {

// Whether a trimmed line opens a step in a runner's own markup, which no
// tool prints ("##[group]Run make", "::group::Build", "section_start:…",
// "[Pipeline] { (Build)", "travis_fold:start:…", "##teamcity[blockOpened …]",
// "##[section]Starting: Build").
bool opens_runner_step(std::string_view line);

}  // namespace zantibrel
