// One shared instance of each svn command parser.
#pragma once

#include "plugins/vcs/tools/svn/parser_diff.hpp"
#include "plugins/vcs/tools/svn/parser_info.hpp"
#include "plugins/vcs/tools/svn/parser_list.hpp"
#include "plugins/vcs/tools/svn/parser_log.hpp"
#include "plugins/vcs/tools/svn/parser_merge.hpp"
#include "plugins/vcs/tools/svn/parser_prop.hpp"
#include "plugins/vcs/tools/svn/parser_status.hpp"
#include "plugins/vcs/tools/svn/parser_switch.hpp"
#include "plugins/vcs/tools/svn/parser_update.hpp"
#include "plugins/vcs/tools/svn/parser_working_copy.hpp"

namespace zantibrel::vcs_svn {

// One instance of each svn command parser: they hold no state, so every
// caller and thread shares these.
inline const SvnLogParser kSvnLogParser{};
inline const SvnDiffParser kSvnDiffParser{};
inline const SvnListParser kSvnListParser{};
inline const SvnPropParser kSvnPropParser{};
inline const SvnInfoParser kSvnInfoParser{};
inline const SvnUpdateParser kSvnUpdateParser{};
inline const SvnSwitchParser kSvnSwitchParser{};
inline const SvnRelocateParser kSvnRelocateParser{};
inline const SvnStatusParser kSvnStatusParser{};
inline const SvnLockParser kSvnLockParser{};
inline const SvnUnlockParser kSvnUnlockParser{};
inline const SvnExportParser kSvnExportParser{};
inline const SvnRevertParser kSvnRevertParser{};
inline const SvnCleanupParser kSvnCleanupParser{};
inline const SvnResolveParser kSvnResolveParser{};
inline const SvnMergeParser kSvnMergeParser{};

}  // namespace zantibrel::vcs_svn
