// Every tool's block recognisers in one include, for the plugin's road choice and its tests.
#pragma once

#include <optional>

#include "plugins/vcs/plugin/types.hpp"
#include "plugins/vcs/shared/recognition/listing_lines.hpp"
#include "plugins/vcs/shared/recognition/vcs_text.hpp"
#include "plugins/vcs/tools/bzr/bzr_block_recognisers.hpp"
#include "plugins/vcs/tools/cvs/cvs_block_recognisers.hpp"
#include "plugins/vcs/tools/darcs/darcs_block_recognisers.hpp"
#include "plugins/vcs/tools/fossil/fossil_block_recognisers.hpp"
#include "plugins/vcs/tools/git/git_block_recognisers.hpp"
#include "plugins/vcs/tools/hg/hg_block_recognisers.hpp"
#include "plugins/vcs/tools/p4/p4_block_recognisers.hpp"
#include "plugins/vcs/tools/svn/svn_block_recognisers.hpp"

namespace zantibrel {

// Predicates over the whole text of a slice that tell which tool and which
// command printed it. Each looks for phrases in the lowered view (an echoed
// command, or words only that command prints) and, failing those, for the
// line forms of that command in the text itself. None changes the text.
// Each tool's live in its own folder (tools/<tool>/<tool>_block_recognisers);
// this header gathers them for the plugin, with the one test that reads the
// echoed command through the plugin's route tables.

// False whatever the text holds when its echoed command is a darcs log or
// changes command. The second form takes the echoed command its caller has
// read from the text already.
bool looks_like_darcs_whatsnew(const VcsText& text);
bool looks_like_darcs_whatsnew(const VcsText& text, const std::optional<VcsCommandLine>& echoed);

}  // namespace zantibrel
