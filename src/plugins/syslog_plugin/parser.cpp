// The syslog header read byte by byte: time, host, process and pid of an ASCII syslog line.
#include "plugins/syslog_plugin/parser.hpp"

#include "base/utils/ascii_classes.hpp"

namespace zantibrel {

namespace {

bool is_name_char(char c) { return is_ascii_word_char(c) || c == '-' || c == '.'; }
// A process may name the module that speaks for it in parentheses, as
// "sshd(pam_unix)" does.
bool is_process_char(char c) { return is_name_char(c) || c == '(' || c == ')'; }

class HeaderReader {
public:
    explicit HeaderReader(std::string_view line) : line_(line) {}

    // Whether the byte at the cursor exists and is ASCII: where it is not,
    // the read cannot tell a Unicode space or digit from a mismatch.
    bool stopped_by_non_ascii() const { return pos_ < line_.size() && static_cast<unsigned char>(line_[pos_]) >= 0x80; }
    std::size_t pos() const { return pos_; }
    std::string_view since(std::size_t start) const { return line_.substr(start, pos_ - start); }

    bool one(bool (*member)(char)) {
        if (pos_ >= line_.size() || !member(line_[pos_])) return false;
        ++pos_;
        return true;
    }
    bool literal(char c) {
        if (pos_ >= line_.size() || line_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    bool some(bool (*member)(char)) {
        if (!one(member)) return false;
        while (one(member)) {
        }
        return true;
    }

private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

bool read_time(HeaderReader& r) {
    return r.one(is_ascii_upper) && r.one(is_ascii_lower) && r.one(is_ascii_lower) && r.some(is_ascii_space) &&
           r.some(is_ascii_digit) && r.some(is_ascii_space) && r.one(is_ascii_digit) && r.one(is_ascii_digit) &&
           r.literal(':') && r.one(is_ascii_digit) && r.one(is_ascii_digit) && r.literal(':') &&
           r.one(is_ascii_digit) && r.one(is_ascii_digit);
}

// The fields are taken apart at one blank each, the one the restore writes
// back: a line spaced otherwise is no line this form holds, and the blanks
// after the colon's own are the message's (an indented traceback frame).
bool read_header(HeaderReader& r, SyslogHeader& header) {
    if (!read_time(r)) return false;
    header.time = r.since(0);
    if (!r.literal(' ')) return false;
    std::size_t start = r.pos();
    if (!r.some(is_name_char)) return false;
    header.host = r.since(start);
    if (!r.literal(' ')) return false;
    start = r.pos();
    if (!r.some(is_process_char)) return false;
    header.proc = r.since(start);
    if (r.literal('[')) {
        start = r.pos();
        if (!r.some(is_ascii_digit)) return false;
        header.pid = r.since(start);
        if (!r.literal(']')) return false;
    }
    return r.literal(':') && r.literal(' ');
}

}  // namespace

AsciiHeaderResult read_ascii_syslog_header(std::string_view line) {
    HeaderReader reader(line);
    AsciiHeaderResult result;
    const bool read = read_header(reader, result.header);
    // A run of spaces the header ends with may go on in a Unicode space.
    if (reader.stopped_by_non_ascii()) return result;
    if (!read) {
        result.outcome = AsciiHeaderRead::absent;
        return result;
    }
    result.header.end = reader.pos();
    result.outcome = AsciiHeaderRead::found;
    return result;
}

}  // namespace zantibrel
