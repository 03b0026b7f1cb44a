// artifact_summary's SARIF rules: a rule found by index or id in the driver's or an extension's rules.

#include "plugins/artifact_summary_plugin/sarif_rules.hpp"

#include "base/utils/ascii.hpp"

namespace zantibrel {

namespace {

const JsonNode* member_of_kind(const JsonNode* node, std::string_view key, JsonNode::Kind kind) {
    // A null node or a value of another kind reads as absent, so lookups can be nested without a
    // check at each step.
    const JsonNode* value = node != nullptr ? node->member(key) : nullptr;
    return value != nullptr && value->kind == kind ? value : nullptr;
}

const std::string* string_member(const JsonNode* node, std::string_view key) {
    const JsonNode* value = member_of_kind(node, key, JsonNode::Kind::String);
    return value != nullptr ? &value->string : nullptr;
}

std::optional<std::uint64_t> index_member(const JsonNode* node, std::string_view key) {
    // Only a number held as Unsigned counts as an index; with any other kind the callers go on to
    // the name or id.
    const JsonNode* value = member_of_kind(node, key, JsonNode::Kind::Unsigned);
    return value != nullptr ? std::optional(value->unsigned_value) : std::nullopt;
}

}  // namespace

// Keeps pointers to the run's nodes rather than copies of the rules, so the run must outlive this
// object.
SarifRules::SarifRules(const JsonNode& run) {
    const JsonNode* tool = member_of_kind(&run, "tool", JsonNode::Kind::Object);
    // The driver takes slot 0 even when it is null. That keeps components_ non-empty for front()
    // and puts extension i at slot i + 1.
    std::vector<const JsonNode*> nodes = {member_of_kind(tool, "driver", JsonNode::Kind::Object)};
    if (const JsonNode* extensions = member_of_kind(tool, "extensions", JsonNode::Kind::Array)) {
        for (const JsonNode& extension : extensions->items) nodes.push_back(&extension);
    }
    for (const JsonNode* node : nodes) {
        Component component;
        component.rules = member_of_kind(node, "rules", JsonNode::Kind::Array);
        if (component.rules != nullptr) {
            for (const JsonNode& rule : component.rules->items) {
                // When two rules share an id, the first one stays.
                if (const std::string* id = string_member(&rule, "id")) component.by_id.try_emplace(*id, &rule);
            }
        }
        if (const std::string* name = string_member(node, "name")) {
            // The size before the push is the slot this component is about to take, so the name
            // must be recorded first.
            component_by_name_.try_emplace(*name, components_.size());
        }
        components_.push_back(std::move(component));
    }
}

// The driver unless the result's rule names another component, by index
// among the extensions or by name.
const SarifRules::Component* SarifRules::component_of(const JsonNode& result) const {
    const JsonNode* named = member_of_kind(member_of_kind(&result, "rule", JsonNode::Kind::Object), "toolComponent",
                                           JsonNode::Kind::Object);
    if (named == nullptr) return &components_.front();
    if (const auto index = index_member(named, "index")) {
        // With two extensions there are three slots: index 1 reads slot 2, while index 2 finds no
        // component.
        return *index + 1 < components_.size() ? &components_[*index + 1] : nullptr;
    }
    if (const std::string* name = string_member(named, "name")) {
        const auto found = component_by_name_.find(*name);
        return found != component_by_name_.end() ? &components_[found->second] : nullptr;
    }
    return &components_.front();
}

const JsonNode* SarifRules::rule_of(const JsonNode& result) const {
    const Component* component = component_of(result);
    if (component == nullptr || component->rules == nullptr) return nullptr;
    const JsonNode* reference = member_of_kind(&result, "rule", JsonNode::Kind::Object);
    auto index = index_member(&result, "ruleIndex");
    if (!index) index = index_member(reference, "index");
    // A stated index decides alone: one past the end gives no rule, even if the result also has an
    // id that would match.
    if (index) return *index < component->rules->items.size() ? &component->rules->items[*index] : nullptr;
    const std::string* id = string_member(&result, "ruleId");
    if (id == nullptr) id = string_member(reference, "id");
    if (id == nullptr) return nullptr;
    const auto found = component->by_id.find(*id);
    return found != component->by_id.end() ? found->second : nullptr;
}

std::optional<std::string_view> SarifRules::rule_id(const JsonNode& result) const {
    const std::string* id = string_member(&result, "ruleId");
    if (id == nullptr) id = string_member(member_of_kind(&result, "rule", JsonNode::Kind::Object), "id");
    // Reached only when the result states no id, so rule_of can succeed here only through an
    // index. The returned view points into the JSON node's string and is valid only as long as
    // that node.
    if (id == nullptr) id = string_member(rule_of(result), "id");
    return id != nullptr ? std::optional<std::string_view>(*id) : std::nullopt;
}

// The result's own level wins, then its rule's default, then "warning". Lower-casing lets "Error"
// match the exact comparison in count_level, which counts an unknown level as a warning.
std::string SarifRules::level(const JsonNode& result) const {
    const std::string* level = string_member(&result, "level");
    if (level == nullptr) {
        level = string_member(member_of_kind(rule_of(result), "defaultConfiguration", JsonNode::Kind::Object), "level");
    }
    return level != nullptr ? ascii_lower(*level) : std::string("warning");
}

}  // namespace zantibrel
