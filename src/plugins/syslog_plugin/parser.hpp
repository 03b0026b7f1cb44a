// The syslog header read byte by byte: time, host, process and pid of an ASCII syslog line.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zantibrel {

// The fields of a syslog line's header; `end` is where its message begins.
struct SyslogHeader {
    std::string_view time, host, proc, pid;
    std::size_t end = 0;
};

// Outcome of reading a header byte by byte in its ASCII form.
enum class AsciiHeaderRead { found, absent, undecided };

struct AsciiHeaderResult {
    AsciiHeaderRead outcome = AsciiHeaderRead::undecided;
    SyslogHeader header;
};

// Reads "Mon dd hh:mm:ss host proc[pid]: " at the start of `line` with ASCII
// spaces and digits only. Each part of the header is followed by a byte its
// own class never holds, so the first way through is the only one; the read
// is undecided only where a non-ASCII byte (a possible Unicode space or
// digit) stops it, and then the full pattern decides.
AsciiHeaderResult read_ascii_syslog_header(std::string_view line);

}  // namespace zantibrel
