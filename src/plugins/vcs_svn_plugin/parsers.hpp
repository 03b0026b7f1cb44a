/*
 * Gathers the svn parser headers behind one include and defines one shared constant object per
 * parser, so callers name an object such as svn_log_parser instead of building their own.
 */
#pragma once

#include "plugins/vcs_svn_plugin/parser_diff.hpp"
#include "plugins/vcs_svn_plugin/parser_info.hpp"
#include "plugins/vcs_svn_plugin/parser_list.hpp"
#include "plugins/vcs_svn_plugin/parser_log.hpp"
#include "plugins/vcs_svn_plugin/parser_merge.hpp"
#include "plugins/vcs_svn_plugin/parser_prop.hpp"
#include "plugins/vcs_svn_plugin/parser_status.hpp"
#include "plugins/vcs_svn_plugin/parser_switch.hpp"
#include "plugins/vcs_svn_plugin/parser_update.hpp"
#include "plugins/vcs_svn_plugin/parser_working_copy.hpp"

namespace zantibrel::vcs_svn {

// One instance of each svn command parser: they hold no state, so every
// caller and thread shares these.
inline const SvnLogParser svn_log_parser{};
// `inline` gives these constants one definition, and so one address, across the sources that
// include the header; a plain const would make a copy in each. The braces keep the definition
// valid for a class without a default constructor of its own.
inline const SvnDiffParser svn_diff_parser{};
inline const SvnListParser svn_list_parser{};
inline const SvnPropParser svn_prop_parser{};
inline const SvnInfoParser svn_info_parser{};
inline const SvnUpdateParser svn_update_parser{};
inline const SvnSwitchParser svn_switch_parser{};
inline const SvnRelocateParser svn_relocate_parser{};
inline const SvnStatusParser svn_status_parser{};
inline const SvnLockParser svn_lock_parser{};
inline const SvnUnlockParser svn_unlock_parser{};
inline const SvnExportParser svn_export_parser{};
inline const SvnRevertParser svn_revert_parser{};
inline const SvnCleanupParser svn_cleanup_parser{};
inline const SvnResolveParser svn_resolve_parser{};
inline const SvnMergeParser svn_merge_parser{};

}  // namespace zantibrel::vcs_svn
