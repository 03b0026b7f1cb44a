// The db_log plugin: PostgreSQL, MySQL, MongoDB and Redis server log lines as short field lines.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"

namespace zantibrel {

// Server logs of PostgreSQL, MySQL, MongoDB and Redis: each recognised line
// becomes one short "SOURCE|field|…" line without its time stamp ("!" in
// front for an error line); other lines pass unchanged. The restore rebuilds
// only "$DB|PG|…" and "$DB|MY|…" lines, never the lines compress writes,
// whose time stamps are gone.
struct DbLogDescription {
    static constexpr std::string_view NAME = "db_log";
    static constexpr std::uint8_t PRIORITY = 165;
    static constexpr bool LENGTH_GUARDED = true;
    static constexpr std::array<std::string_view, 1> DELEGATES = {"smart_path"};

    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals();
    static std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context);
    static RestoreDescription restore_description();
    static std::optional<std::string> decompress(std::string_view text, const Dictionary& dict);
};
using DbLogPlugin = PluginOf<DbLogDescription>;

// The compact line of one database log line, or none when no source
// recognises it.
std::optional<std::string> compact_db_line(std::string_view line);

// Whether compact_db_line gives a compact line, without building it.
bool is_db_line(std::string_view line);

// The log line of one "$DB|PG|…" or "$DB|MY|…" line of six fields, or none.
std::optional<std::string> restore_db_line(std::string_view line);

}  // namespace zantibrel
