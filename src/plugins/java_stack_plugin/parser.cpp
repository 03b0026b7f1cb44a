// java_stack's line readers: trace headers, frames, causes and exception names.

#include "plugins/java_stack_plugin/parser.hpp"

#include <algorithm>
#include <array>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel::java_stack {

namespace {

// Reads single lines of a Java or Kotlin trace by their shape alone, keeping no state between
// calls. The class name readers narrow a line step by step: the thread name or chain prefix goes
// first, then the text from the colon on, and what remains must be a dotted name with a
// capitalised last part. The names they return are views into the caller's line, so that text must
// outlive them. The array size must match its entries, since a spare slot would hold an empty name
// and make an empty simple name count as known.
constexpr std::array<std::string_view, 61> kKnownExceptions = {
    "Throwable",
    "Exception",
    "Error",
    "RuntimeException",
    "NullPointerException",
    "IllegalArgumentException",
    "IllegalStateException",
    "IllegalAccessException",
    "IllegalMonitorStateException",
    "IllegalThreadStateException",
    "IndexOutOfBoundsException",
    "ArrayIndexOutOfBoundsException",
    "StringIndexOutOfBoundsException",
    "ClassCastException",
    "ClassNotFoundException",
    "ClassFormatError",
    "NumberFormatException",
    "UnsupportedOperationException",
    "ArithmeticException",
    "ConcurrentModificationException",
    "NoSuchElementException",
    "NoSuchMethodException",
    "NoSuchFieldException",
    "NoSuchMethodError",
    "NoSuchFieldError",
    "StackOverflowError",
    "OutOfMemoryError",
    "NoClassDefFoundError",
    "IncompatibleClassChangeError",
    "VerifyError",
    "ExceptionInInitializerError",
    "AbstractMethodError",
    "AssertionError",
    "BootstrapMethodError",
    "CloneNotSupportedException",
    "InstantiationException",
    "InstantiationError",
    "InternalError",
    "InterruptedException",
    "NegativeArraySizeException",
    "LinkageError",
    "SecurityException",
    "TypeNotPresentException",
    "UnknownError",
    "UnsatisfiedLinkError",
    "UnsupportedClassVersionError",
    "IOException",
    "EOFException",
    "FileNotFoundException",
    "UncheckedIOException",
    "InvalidObjectException",
    "NotSerializableException",
    "StreamCorruptedException",
    "SQLException",
    "SQLTimeoutException",
    "SQLSyntaxErrorException",
    "CancellationException",
    "CompletionException",
    "ExecutionException",
    "RejectedExecutionException",
    "TimeoutException",
};

// The empty test comes first because front() needs a character. A '$' is accepted, so a nested
// class such as "Outer$BadState" counts as one part.
bool is_class_name_part(std::string_view part) {
    return !part.empty() && !is_ascii_digit(part.front()) &&
           std::all_of(part.begin(), part.end(), [](char c) { return is_ascii_word_char(c) || c == '$'; });
}

// The simple name of a qualified class name ("java.lang.NumberFormatException"
// gives "NumberFormatException"): word parts joined by dots, the last one
// capitalised. None for any other text.
std::optional<std::string_view> simple_class_name(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // A name without a package is refused, so a plain "Error: disk full" names no class here.
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view simple = name.substr(dot + 1);
    if (!is_class_name_part(simple) || !is_ascii_upper(simple.front())) return std::nullopt;
    // Checks the package parts from left to right: for "java.lang.Error" it tests "java", then
    // "lang".
    for (std::string_view rest = name.substr(0, dot); !rest.empty();) {
        const std::size_t next = rest.find('.');
        if (!is_class_name_part(rest.substr(0, next))) return std::nullopt;
        // Without the npos case, next + 1 would wrap to 0 and the loop would test the same last
        // part forever.
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
    return simple;
}

// The class name that opens the line, up to its colon or the line's end.
std::optional<std::string_view> opening_class_name(std::string_view line) {
    // Leading white space is not trimmed, so an indented line gives none unless the caller trims
    // it first.
    return simple_class_name(trim_end_unicode_space(line.substr(0, line.find(':'))));
}

// The class name after "Exception in thread" and the quoted thread name.
std::optional<std::string_view> uncaught_class_name(std::string_view line) {
    // The line must hold the header text, as trace_exception_type checks beforehand; otherwise
    // find gives npos and the offset wraps.
    std::string_view rest = line.substr(line.find(kTraceHeader) + kTraceHeader.size());
    rest = trim_start_unicode_space(rest);
    if (rest.starts_with('"')) {
        // A thread name may hold spaces, as in "pool 1", so it is skipped up to its closing quote
        // before the rest is cut at a space.
        const std::size_t closing = rest.find('"', 1);
        if (closing == std::string_view::npos) return std::nullopt;
        rest = trim_start_unicode_space(rest.substr(closing + 1));
    }
    return opening_class_name(text_before_space(rest));
}

}  // namespace

bool is_trace_header(std::string_view line) { return line.find(kTraceHeader) != std::string_view::npos; }

// The frame after it is what tells a trace from a log line such as "com.acme.Config: loaded",
// which has the same shape.
bool opens_trace(std::string_view line, std::string_view next_line) {
    return is_trace_header(line) || (is_frame_line(next_line) && opening_class_name(line).has_value());
}

std::optional<std::string_view> trace_exception_type(std::string_view line) {
    if (!is_trace_header(line)) return opening_class_name(line);
    if (const auto name = uncaught_class_name(line)) return name;
    // Reached when no class name can be read after the thread name, for instance when its quote is
    // never closed.
    return extract_exception_type(line);
}

// The blank after "at" keeps out words such as "attempt".
bool is_frame_line(std::string_view line) { return trim_start_unicode_space(line).starts_with("at "); }

bool is_cause_line(std::string_view line) {
    // Only the local view is shortened. A second tab makes the test fail, and such deeper causes
    // are left to is_cause_line_at_any_depth.
    if (line.starts_with('\t')) line.remove_prefix(1);
    return line.starts_with("Caused by:");
}

bool is_cause_line_at_any_depth(std::string_view line) {
    return trim_start_unicode_space(line).starts_with("Caused by:");
}

bool is_suppressed_line(std::string_view line) { return trim_start_unicode_space(line).starts_with("Suppressed:"); }

std::optional<std::string_view> chained_exception_type(std::string_view line) {
    const std::string_view trimmed = trim_start_unicode_space(line);
    for (const std::string_view prefix : {std::string_view("Caused by:"), std::string_view("Suppressed:")}) {
        // The first matching prefix decides, even when no class follows: "Suppressed:
        // java.io.IOException: closed" gives "IOException".
        if (trimmed.starts_with(prefix))
            return opening_class_name(trim_start_unicode_space(trimmed.substr(prefix.size())));
    }
    return std::nullopt;
}

std::optional<std::string_view> extract_exception_type(std::string_view line) {
    const std::size_t start = line.find("java.");
    if (start == std::string_view::npos) return std::nullopt;
    std::string_view name = line.substr(start);
    name = name.substr(0, name.find(':'));
    // The name begins with "java.", so rfind always finds a dot.
    return name.substr(name.rfind('.') + 1);
}

bool is_known_exception_name(std::string_view simple_name) {
    // The match is case-sensitive. compact_exception_class leaves a name that passes readable
    // after its package's placeholder, and hands any other class name over whole.
    return std::find(kKnownExceptions.begin(), kKnownExceptions.end(), simple_name) != kKnownExceptions.end() ||
           (simple_name.size() >= 5 && simple_name.ends_with("Error")) ||
           (simple_name.size() >= 9 && (simple_name.ends_with("Exception") || simple_name.ends_with("Throwable")));
}

}  // namespace zantibrel::java_stack
