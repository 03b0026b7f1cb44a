// artifact_summary's SARIF rules: the rule a result names, found in its run's tool components.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/json/json_document.hpp"

namespace zantibrel {

// The rules of one run's tool components: the driver's and each extension's,
// each rule found by its index in its component or by its id.
class SarifRules {
public:
    explicit SarifRules(const JsonNode& run);

    // The rule id a result names: its "ruleId", its "rule"'s "id", or the id
    // of the rule its index points to; none when it names none.
    std::optional<std::string_view> rule_id(const JsonNode& result) const;

    // A result's level: its own "level", else its rule's
    // "defaultConfiguration" level, else "warning", as SARIF reads a result
    // that states none. Lower case.
    std::string level(const JsonNode& result) const;

private:
    struct Component {
        const JsonNode* rules = nullptr;
        std::unordered_map<std::string_view, const JsonNode*> by_id;
    };

    const Component* component_of(const JsonNode& result) const;
    const JsonNode* rule_of(const JsonNode& result) const;

    // The driver first, then the extensions in their order.
    std::vector<Component> components_;
    std::unordered_map<std::string_view, std::size_t> component_by_name_;
};

}  // namespace zantibrel
