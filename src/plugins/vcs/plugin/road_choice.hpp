// The roads a version-control slice can take, the facts they are chosen by, and the choice.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "plugins/vcs/plugin/types.hpp"

namespace zantibrel {

// The roads a version-control slice can take.
enum class VcsRoad : std::uint8_t { Status, Diff, Log, Other, CvsHistory, Generic };

// The block tests of one tool over one slice, asked only when the road
// choice needs their answer.
class VcsBlockTests {
public:
    virtual ~VcsBlockTests() = default;
    virtual bool status() const = 0;
    virtual bool diff() const = 0;
    virtual bool show() const = 0;
    virtual bool log() const = 0;
    virtual bool other() const = 0;
    // Whether the slice is not a listing of paths; asked only for git while
    // the diff family is forced.
    virtual bool not_path_list() const = 0;
};

// What the choice knows besides the block tests.
struct VcsRoadFacts {
    VcsKind tool = VcsKind::Unknown;
    VcsCommandFamily family = VcsCommandFamily::Unknown;
    // 0 to 4 (values above 4 already read as 0).
    std::uint8_t forced_family = 0;
    // The echoed command line is "cvs history".
    bool cvs_history = false;
};

struct VcsRoadChoice {
    VcsRoad road = VcsRoad::Generic;
    // The show test's answer, when the choice asked it (the AI log road
    // tells a show from a log by it).
    bool show = false;
    friend bool operator==(const VcsRoadChoice&, const VcsRoadChoice&) = default;
};

// Chooses the road: the cvs history command, then status (behind its gate),
// diff, log and other, each by the echoed command's family or, with no
// family, by the tool's block tests and the forced family; otherwise the
// generic road. An unknown tool asks no block test.
VcsRoadChoice choose_vcs_road(const VcsRoadFacts& facts, const VcsBlockTests& tests);

}  // namespace zantibrel
