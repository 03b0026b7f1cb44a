// The check that the rewritten document reads as the data it was written from.
#include <yaml-cpp/yaml.h>

#include "base/utils/stop_asking_stream.hpp"
#include "plugins/yaml_plugin/draft.hpp"

namespace zantibrel {

namespace {

// The reader's own nesting limit: a draft is never deeper.
constexpr std::size_t kMaxNesting = 128;

bool same_data(const YAML::Node& read, const YamlDraft& draft, std::size_t depth);

bool members_alike(const YAML::Node& sequence, const YamlDraft& draft, std::size_t depth) {
    std::size_t at = 0;
    for (const YAML::Node& item : sequence) {
        if (!same_data(item, draft.members[at++], depth + 1)) return false;
    }
    return true;
}

// The same data: a null for a null, a scalar of the same text and tag (so a
// quoted "true" is not the plain boolean), collections of the same tag with
// the same members in the same order.
bool same_data(const YAML::Node& read, const YamlDraft& draft, std::size_t depth) {
    if (depth > kMaxNesting) return false;
    switch (draft.kind) {
        case YamlDraft::Kind::null:
            return read.IsNull();
        case YamlDraft::Kind::scalar:
            return read.IsScalar() && read.Tag() == draft.tag && read.Scalar() == draft.text;
        case YamlDraft::Kind::sequence:
            if (!read.IsSequence() || read.Tag() != draft.tag || read.size() != draft.members.size()) return false;
            return members_alike(read, draft, depth);
        case YamlDraft::Kind::mapping: {
            if (!read.IsMap() || read.Tag() != draft.tag || read.size() * 2 != draft.members.size()) return false;
            std::size_t at = 0;
            for (const auto& member : read) {
                if (!same_data(member.first, draft.members[at], depth + 1) ||
                    !same_data(member.second, draft.members[at + 1], depth + 1)) {
                    return false;
                }
                at += 2;
            }
            return true;
        }
    }
    return false;
}

}  // namespace

bool reads_back_as(std::string_view written, const YamlDraft& document) {
    try {
        StopAskingStream stream(written);
        return same_data(YAML::Load(stream), document, 0);
    } catch (const YAML::Exception&) {
        return false;
    }
}

}  // namespace zantibrel
