#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"

namespace zantibrel {

// Server logs of PostgreSQL, MySQL, MongoDB and Redis: each recognised line
// becomes one short "SOURCE|field|…" line without its time stamp ("!" in
// front for an error line); other lines pass unchanged. The restore rebuilds
// only "$DB|PG|…" and "$DB|MY|…" lines, never the lines compress writes,
// whose time stamps are gone.
class DbLogPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "db_log";
    static constexpr std::uint8_t PRIORITY = 165;
    static constexpr bool LENGTH_GUARDED = true;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    DetectLiterals detect_literals() const override;
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context,
                                         PluginScratch& scratch, Arena& arena) const override;
    RestoreDescription restore_description() const override;
    std::optional<std::string> decompress(std::string_view text, const Dictionary& dict) const override;
    std::vector<std::string_view> delegate_plugins() const override { return {"smart_path"}; }
};

// The compact line of one database log line, or none when no source
// recognises it.
std::optional<std::string> compact_db_line(std::string_view line);

// Whether compact_db_line gives a compact line, without building it.
bool is_db_line(std::string_view line);

// The log line of one "$DB|PG|…" or "$DB|MY|…" line of six fields, or none.
std::optional<std::string> restore_db_line(std::string_view line);

}  // namespace zantibrel
