// The kinds of typed command that decide how a transcript's output lines are shortened.
#pragma once

namespace zantibrel {

// What the command of the last prompt line is, which decides how the lines
// of its output are shortened.
enum class ShellCommandKind {
    Environment,       // env, set, export: secret-looking values masked
    DirectoryListing,  // ls, ll, la, dir: runs of blanks squeezed
    ProcessList,       // ps, get-process: runs of blanks squeezed
    DiskUsage,         // df, du: runs of blanks squeezed
    Robocopy,          // per-file progress lines counted
    Download,          // curl, wget: transfer-meter lines counted
    Archive,           // tar, zip, unzip: extracted entries counted
    Other,             // lines kept
};

}  // namespace zantibrel
