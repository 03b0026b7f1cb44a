// java_stack's line readers: trace headers, frames, causes and exception names.

#include "plugins/java_stack_plugin/parser.hpp"

#include <algorithm>
#include <array>

#include "base/utils/unicode_space.hpp"

namespace zantibrel::java_stack {

namespace {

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

}  // namespace

bool is_trace_header(std::string_view line) { return line.find(kTraceHeader) != std::string_view::npos; }

bool is_frame_line(std::string_view line) { return trim_start_unicode_space(line).starts_with("at "); }

bool is_cause_line(std::string_view line) {
    if (line.starts_with('\t')) line.remove_prefix(1);
    return line.starts_with("Caused by:");
}

bool is_suppressed_line(std::string_view line) { return trim_start_unicode_space(line).starts_with("Suppressed:"); }

std::optional<std::string_view> extract_exception_type(std::string_view line) {
    const std::size_t start = line.find("java.");
    if (start == std::string_view::npos) return std::nullopt;
    std::string_view name = line.substr(start);
    name = name.substr(0, name.find(':'));
    return name.substr(name.rfind('.') + 1);
}

bool is_known_exception_name(std::string_view simple_name) {
    return std::find(kKnownExceptions.begin(), kKnownExceptions.end(), simple_name) != kKnownExceptions.end() ||
           (simple_name.size() >= 5 && simple_name.ends_with("Error")) ||
           (simple_name.size() >= 9 && (simple_name.ends_with("Exception") || simple_name.ends_with("Throwable")));
}

}  // namespace zantibrel::java_stack
