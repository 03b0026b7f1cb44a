// The built-in per-tool word lists: command whitelists and output signatures.
#include "plugins/vcs/plugin/override_tool_lists.hpp"

namespace zantibrel {
namespace {

// Holds the default command words and output signatures of eight tools and turns them into shared
// lists on demand. The words stand in compile-time arrays, which two row tables tie to their
// VcsKind and two exported spans open to other code. The first call to a built-in getter runs its
// table through built_from and insert_tool_string_lists, which copies the words behind shared
// pointers; later calls return the same object. vcs_tool_words reads one tool's list from such an
// array, whether it is built in or changed by further inserts.
constexpr std::string_view kGitCommands[] = {"status", "diff",   "log",     "show",  "branch",      "checkout",
                                             "switch", "merge",  "rebase",  "reset", "stash",       "fetch",
                                             "pull",   "push",   "remote",  "tag",   "cherry-pick", "revert",
                                             "blame",  "bisect", "restore", "clean", "submodule"};
constexpr std::string_view kSvnCommands[] = {
    "status",   "diff",   "log",    "info",   "add",     "delete",  "move",     "copy",    "commit",   "update",
    "checkout", "revert", "merge",  "switch", "resolve", "cleanup", "blame",    "propget", "proplist", "list",
    "cat",      "mkdir",  "export", "import", "lock",    "unlock",  "relocate", "propset"};
constexpr std::string_view kHgCommands[] = {
    "status", "diff",    "log",      "summary",  "add",      "remove",   "rename",    "commit",    "update",
    "branch", "pull",    "push",     "annotate", "graft",    "rebase",   "shelve",    "unshelve",  "revert",
    "cat",    "heads",   "outgoing", "incoming", "backout",  "uncommit", "forget",    "parents",   "tip",
    "tags",   "clone",   "branches", "merge",    "rollback", "phase",    "bookmarks", "copy",      "move",
    "purge",  "archive", "verify",   "identify", "paths",    "config",   "summarize", "transplant"};
constexpr std::string_view kP4Commands[] = {
    "opened", "changes",   "describe", "diff",      "submit",  "sync",     "edit",  "add",    "delete",
    "revert", "integrate", "resolve",  "reconcile", "shelve",  "unshelve", "files", "client", "fstat",
    "print",  "where",     "info",     "have",      "label",   "labels",   "dirs",  "users",  "move",
    "copy",   "branches",  "tag",      "passwd",    "protect", "triggers", "depot", "diff2"};
constexpr std::string_view kCvsCommands[] = {"status",   "diff", "log",      "add",  "remove", "commit",  "update",
                                             "checkout", "tag",  "annotate", "edit", "unedit", "release", "history"};
constexpr std::string_view kBzrCommands[] = {"status", "diff", "log",  "add",   "remove",  "commit",  "update",
                                             "branch", "pull", "push", "merge", "resolve", "missing", "revert"};
constexpr std::string_view kFossilCommands[] = {"status", "diff", "timeline", "changes", "add",   "rm",   "commit",
                                                "update", "sync", "checkout", "merge",   "stash", "undo", "tag"};
// "amend" and "amend-record" are both needed: the word search wants a blank or line feed after a
// word, so " amend-record " is no hit for "amend".
constexpr std::string_view kDarcsCommands[] = {"whatsnew", "status", "diff",         "log",       "changes", "record",
                                               "pull",     "push",   "rebase",       "add",       "remove",  "revert",
                                               "tag",      "amend",  "amend-record", "obliterate"};

// Each row is a span over an array above, whose length it takes from the array, so adding a word
// needs no count changed. The arrays have static storage, so the spans never dangle.
constexpr VcsBuiltinToolWords kCommandWhitelistRows[] = {
    {VcsKind::Git, kGitCommands},       {VcsKind::Svn, kSvnCommands},     {VcsKind::Hg, kHgCommands},
    {VcsKind::P4, kP4Commands},         {VcsKind::Cvs, kCvsCommands},     {VcsKind::Bzr, kBzrCommands},
    {VcsKind::Fossil, kFossilCommands}, {VcsKind::Darcs, kDarcsCommands},
};

// Signatures are looked for as plain substrings anywhere in lowered text, so a short or common
// phrase here would also match inside other words.
constexpr std::string_view kGitSignatures[] = {"on branch", "not a git repository", "diff --git"};
constexpr std::string_view kSvnSignatures[] = {"svn:", "checked out revision", "subversion"};
constexpr std::string_view kHgSignatures[] = {"mercurial", "changeset:", "abort: no repository found"};
constexpr std::string_view kP4Signatures[] = {"perforce", "client error:", "... //"};
constexpr std::string_view kCvsSignatures[] = {"cvs [", "cvs checkout", "cvs update"};
constexpr std::string_view kBzrSignatures[] = {"bzr:", "bazaar", "no working tree"};
constexpr std::string_view kFossilSignatures[] = {"fossil", "project-name:", "checkout:"};
constexpr std::string_view kDarcsSignatures[] = {"darcs", "no repository present", "whatsnew"};

constexpr VcsBuiltinToolWords kOutputSignatureRows[] = {
    {VcsKind::Git, kGitSignatures},       {VcsKind::Svn, kSvnSignatures},     {VcsKind::Hg, kHgSignatures},
    {VcsKind::P4, kP4Signatures},         {VcsKind::Cvs, kCvsSignatures},     {VcsKind::Bzr, kBzrSignatures},
    {VcsKind::Fossil, kFossilSignatures}, {VcsKind::Darcs, kDarcsSignatures},
};

}  // namespace

// Both spans are set at compile time from constexpr arrays, so static initialisers elsewhere can
// read them whatever the order of start-up.
const std::span<const VcsBuiltinToolWords> VCS_COMMAND_WHITELISTS = kCommandWhitelistRows;
const std::span<const VcsBuiltinToolWords> VCS_OUTPUT_SIGNATURES = kOutputSignatureRows;

namespace {

// Every slot starts as a null pointer, so a tool without a row in the table ends up with no list
// rather than an empty one.
VcsToolWordLists built_from(std::span<const VcsBuiltinToolWords> rows) {
    VcsToolWordLists lists;
    insert_tool_string_lists(rows, lists);
    return lists;
}

}  // namespace

// The pointer is borrowed: it lasts only while some shared pointer still holds that list, so
// replacing the tool's list may end it.
const std::vector<std::string>* vcs_tool_words(const VcsToolWordLists& lists, VcsKind tool) {
    const auto index = static_cast<std::size_t>(tool);
    return index < lists.size() ? lists[index].get() : nullptr;
}

void insert_tool_string_lists(std::span<const VcsBuiltinToolWords> rows, VcsToolWordLists& target) {
    for (const auto& row : rows) {
        // The index is not checked, so a row's tool must be one of the kinds the array covers.
        // With two rows for one tool the last wins, and a row without words stores an empty list,
        // not null. A new vector is made each time, so other holders of the old list keep it
        // unchanged.
        target[static_cast<std::size_t>(row.tool)] =
            std::make_shared<const std::vector<std::string>>(row.words.begin(), row.words.end());
    }
}

// The static is initialised once even when threads race to the first call. Copying the returned
// array copies only pointers, so a caller can replace lists in its copy while these stay as they
// are.
const VcsToolWordLists& builtin_vcs_command_whitelists() {
    static const VcsToolWordLists lists = built_from(VCS_COMMAND_WHITELISTS);
    return lists;
}

const VcsToolWordLists& builtin_vcs_output_signatures() {
    static const VcsToolWordLists lists = built_from(VCS_OUTPUT_SIGNATURES);
    return lists;
}

}  // namespace zantibrel
