// `PluginOf`: a plugin class built from its description, and the shared placeholder restore it may name.
#pragma once

#include <any>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/plugin_support/copy_config.hpp"
#include "plugins/plugin_support/shared_placeholder_restore.hpp"

namespace zantibrel {

// The restore a plugin names as `using Restore = SharedPlaceholderRestore;`:
// every placeholder the dictionary knows is expanded wherever it stands.
struct SharedPlaceholderRestore {
    static RestoreDescription restore_description() {
        RestoreDescription description = RestoreDescription::shared_expansion();
        description.restores_by_pieces = true;
        return description;
    }
    static std::optional<std::string> decompress(std::string_view text, const Dictionary& dict) {
        return shared_placeholder_restore(text, dict);
    }
};

// The plugin a description states. A description says what its plugin is and does;
// the plugin answers every operation of the interface from it, and where the
// description is silent, with the interface's own answer.
//
// Every description states:
//   NAME, PRIORITY                   its identity (the registry row reads them);
//   detect(slice)                    how surely a slice is its tool's output;
//   compress(slice, context[, scratch, arena])  its compaction.
// It may state:
//   LENGTH_GUARDED                   its output is never longer than the slice;
//   detect_literals()                the literals without which detect fails;
//   READS_DIFF_HUNKS, DELEGATES, DELEGATES_ON_EVERY_PART, JUDGES_ITS_OWN_DOCUMENTS;
//   its restore, as `using Restore = SharedPlaceholderRestore;` or as its own
//     restore_description() with decompress(text, dict);
//   process(slice, context, scratch, arena, converter), normalize(text),
//     preprocess(input);
//   a `config` member with CONFIG_REFUSAL, the message with which configure
//     refuses a value of another type (or a configure(config) of its own);
//   name() and priority() of its own where configuration renames it.
// A description holding no member is empty; one holding `config` is the plugin's
// whole state. Its functions may be static or const members.
template <class Description>
class PluginOf final : public Plugin {
public:
    static constexpr std::string_view NAME = Description::NAME;
    static constexpr std::uint8_t PRIORITY = Description::PRIORITY;
    static constexpr bool LENGTH_GUARDED = [] {
        if constexpr (requires { Description::LENGTH_GUARDED; }) {
            return Description::LENGTH_GUARDED;
        } else {
            return false;
        }
    }();

    PluginOf() = default;
    template <class... Args>
    requires(sizeof...(Args) > 0 && std::constructible_from<Description, Args...>) explicit PluginOf(Args&&... args)
        : description_(std::forward<Args>(args)...) {}

    const Description& description() const { return description_; }
    const auto& config() const requires requires(const Description& d) { d.config; }
    { return description_.config; }

    std::string_view name() const override {
        if constexpr (requires(const Description& s) { s.name(); }) {
            return description_.name();
        } else {
            return NAME;
        }
    }
    std::uint8_t priority() const override {
        if constexpr (requires(const Description& s) { s.priority(); }) {
            return description_.priority();
        } else {
            return PRIORITY;
        }
    }
    Detection detect(const SliceInput& slice) const override {
        return read_as_shown(slice, [&](const SliceInput& shown) { return description_.detect(shown); });
    }
    DetectLiterals detect_literals() const override {
        if constexpr (requires(const Description& s) { s.detect_literals(); }) {
            return description_.detect_literals();
        } else {
            return {};
        }
    }
    bool reads_diff_hunks() const override {
        if constexpr (requires { Description::READS_DIFF_HUNKS; }) {
            return Description::READS_DIFF_HUNKS;
        } else {
            return false;
        }
    }
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context, PluginScratch& scratch,
                                         Arena& arena) const override {
        return read_as_shown(slice, [&](const SliceInput& shown) {
            if constexpr (requires(const Description& s) { s.compress(shown, context, scratch, arena); }) {
                return description_.compress(shown, context, scratch, arena);
            } else {
                return description_.compress(shown, context);
            }
        });
    }
    std::optional<PluginOutput> process(const SliceInput& slice, PluginContext& context, PluginScratch& scratch,
                                        Arena& arena, TimestampConverter& converter) const override {
        return read_as_shown(slice, [&](const SliceInput& shown) {
            if constexpr (requires(const Description& s) { s.process(shown, context, scratch, arena, converter); }) {
                return description_.process(shown, context, scratch, arena, converter);
            } else {
                return compress(shown, context, scratch, arena);
            }
        });
    }
    RestoreDescription restore_description() const override {
        if constexpr (requires { typename Description::Restore; }) {
            return Description::Restore::restore_description();
        } else if constexpr (requires(const Description& s) { s.restore_description(); }) {
            return description_.restore_description();
        } else {
            return {};
        }
    }
    std::optional<std::string> decompress(std::string_view text, const Dictionary& dict) const override {
        if constexpr (requires { typename Description::Restore; }) {
            return Description::Restore::decompress(text, dict);
        } else if constexpr (requires(const Description& s) { s.decompress(text, dict); }) {
            return description_.decompress(text, dict);
        } else {
            return std::nullopt;
        }
    }
    std::vector<std::string_view> delegate_plugins() const override {
        if constexpr (requires { Description::DELEGATES; }) {
            return {Description::DELEGATES.begin(), Description::DELEGATES.end()};
        } else {
            return {};
        }
    }
    bool delegates_on_every_part() const override {
        if constexpr (requires { Description::DELEGATES_ON_EVERY_PART; }) {
            return Description::DELEGATES_ON_EVERY_PART;
        } else {
            return false;
        }
    }
    bool judges_its_own_documents() const override {
        if constexpr (requires { Description::JUDGES_ITS_OWN_DOCUMENTS; }) {
            return Description::JUDGES_ITS_OWN_DOCUMENTS;
        } else {
            return false;
        }
    }
    std::string normalize(std::string_view text) const override {
        if constexpr (requires(const Description& s) { s.normalize(text); }) {
            return description_.normalize(text);
        } else {
            return std::string(text);
        }
    }
    std::optional<std::string> configure(const std::any& config) override {
        if constexpr (requires(Description & s) { s.configure(config); }) {
            return description_.configure(config);
        } else if constexpr (requires(Description & s) { s.config; }) {
            return copy_config(config, description_.config, Description::CONFIG_REFUSAL);
        } else {
            return std::nullopt;
        }
    }
    std::optional<std::string> preprocess(std::string_view input) const override {
        if constexpr (requires(const Description& s) { s.preprocess(input); }) {
            return description_.preprocess(input);
        } else {
            return std::nullopt;
        }
    }

private:
    // Every plugin reads a slice as a terminal shows it, whoever hands it
    // over: a slice the slicer made reads so already, any other is read
    // without the escape sequences a terminal consumes.
    template <class Read>
    static auto read_as_shown(const SliceInput& slice, Read&& read) {
        if (slice.reads_as_shown()) return read(slice);
        return read(slice.as_shown());
    }

    Description description_;
};

}  // namespace zantibrel
