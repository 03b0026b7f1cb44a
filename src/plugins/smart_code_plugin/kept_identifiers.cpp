// The identifiers source code keeps as written: short ones, some keywords, and error type names.
#include <algorithm>
#include <array>

#include "plugins/smart_code_plugin/smart_code_plugin.hpp"

namespace zantibrel {

namespace {

// Decides which identifiers with_identifiers_interned copies through as they are and which it
// hands to context.intern_package to become package tokens. The length is asked first, then
// whole-word membership in two tables, then the ending; an identifier that passes none of these
// tests is interned. Restoring does not ask these rules: it finds package tokens by their tag and
// expands them with the dictionary. A changed limit or table therefore alters what later
// compaction shortens, not how already compacted text is read back.
constexpr std::size_t kLongestKeptByLength = 8;

// Each of these has nine or ten characters, just past the length limit, which is why they have to
// be listed. A keyword of eight characters or fewer needs no entry here, as the length test has
// already kept it.
constexpr std::array<std::string_view, 3> kKeptKeywords = {"implements", "protected", "interface"};

// Matched at the end of an identifier and with exact case, so names a project defines itself are
// kept without being listed: "ConnectionPoolError" passes by "Error". "ValidationErrors" and
// "parse_error" do not pass, the first because of its final "s", the second because of its small
// "e".
constexpr std::array<std::string_view, 4> kKeptSuffixes = {"Error", "Exception", "Warning", "Fault"};

// Names kept by exact match. Many entries also end in one of the kept suffixes and would pass
// without the table; "StopIteration", "StopAsyncIteration", "SystemExit", "Traceback" and
// "Throwable" do not, and at nine or more characters they depend on being listed. The array size
// has to follow the entries: one name too many fails to compile, while a size left too large fills
// the rest with empty views. The order carries no meaning, since the search does not rely on
// sorting.
constexpr std::array<std::string_view, 92> kKeptErrorTypeNames = {"SyntaxError",
                                                                  "TypeError",
                                                                  "ReferenceError",
                                                                  "RangeError",
                                                                  "URIError",
                                                                  "EvalError",
                                                                  "AggregateError",
                                                                  "InternalError",
                                                                  "UnhandledPromiseRejectionWarning",
                                                                  "DeprecationWarning",
                                                                  "AssertionError",
                                                                  "AttributeError",
                                                                  "ArithmeticError",
                                                                  "ZeroDivisionError",
                                                                  "FloatingPointError",
                                                                  "OverflowError",
                                                                  "LookupError",
                                                                  "IndexError",
                                                                  "ImportError",
                                                                  "ModuleNotFoundError",
                                                                  "NameError",
                                                                  "UnboundLocalError",
                                                                  "IndentationError",
                                                                  "BufferError",
                                                                  "MemoryError",
                                                                  "NotImplementedError",
                                                                  "RecursionError",
                                                                  "RuntimeError",
                                                                  "StopIteration",
                                                                  "StopAsyncIteration",
                                                                  "SystemError",
                                                                  "SystemExit",
                                                                  "ValueError",
                                                                  "UnicodeError",
                                                                  "UnicodeDecodeError",
                                                                  "UnicodeEncodeError",
                                                                  "UnicodeTranslateError",
                                                                  "OSError",
                                                                  "EnvironmentError",
                                                                  "BlockingIOError",
                                                                  "ChildProcessError",
                                                                  "ConnectionError",
                                                                  "BrokenPipeError",
                                                                  "ConnectionAbortedError",
                                                                  "ConnectionRefusedError",
                                                                  "ConnectionResetError",
                                                                  "FileExistsError",
                                                                  "FileNotFoundError",
                                                                  "InterruptedError",
                                                                  "IsADirectoryError",
                                                                  "NotADirectoryError",
                                                                  "PermissionError",
                                                                  "ProcessLookupError",
                                                                  "TimeoutError",
                                                                  "PendingDeprecationWarning",
                                                                  "ResourceWarning",
                                                                  "UserWarning",
                                                                  "SyntaxWarning",
                                                                  "RuntimeWarning",
                                                                  "FutureWarning",
                                                                  "ImportWarning",
                                                                  "UnicodeWarning",
                                                                  "BytesWarning",
                                                                  "NullPointerException",
                                                                  "IllegalArgumentException",
                                                                  "IllegalStateException",
                                                                  "IndexOutOfBoundsException",
                                                                  "ArrayIndexOutOfBoundsException",
                                                                  "StringIndexOutOfBoundsException",
                                                                  "ClassCastException",
                                                                  "ClassNotFoundException",
                                                                  "NumberFormatException",
                                                                  "UnsupportedOperationException",
                                                                  "ArithmeticException",
                                                                  "ConcurrentModificationException",
                                                                  "NoSuchElementException",
                                                                  "NoSuchMethodException",
                                                                  "NoSuchFieldException",
                                                                  "NoSuchMethodError",
                                                                  "StackOverflowError",
                                                                  "OutOfMemoryError",
                                                                  "NoClassDefFoundError",
                                                                  "IncompatibleClassChangeError",
                                                                  "VerifyError",
                                                                  "ExceptionInInitializerError",
                                                                  "Traceback",
                                                                  "Exception",
                                                                  "Throwable",
                                                                  "Uncaught",
                                                                  "UncaughtException",
                                                                  "FatalError",
                                                                  "PanicError"};

// The table's size is deduced from the argument, so the keyword table and the much longer error
// table share one search without either being copied or converted.
template <std::size_t N>
bool is_one_of(std::string_view word, const std::array<std::string_view, N>& table) {
    // A linear scan comparing whole words with exact case. An identifier that is in neither table
    // is compared with all 3 + 92 entries before the suffixes are tried, so growing a table adds
    // work for every long ordinary name in the code.
    return std::find(table.begin(), table.end(), word) != table.end();
}

}  // namespace

// True means the caller leaves the identifier in the line and goes on; false means it is replaced
// by what intern_package returns. For example "response" (8 bytes) is kept by length, "interface"
// (9) by the keyword table, "SystemExit" (10) by the error table and "PaymentFault" (12) by its
// suffix, while "userAccount" (11) fails every test and is interned.
bool keeps_identifier(std::string_view identifier) {
    // The size is in bytes, not letters: "prénommé" has 8 letters but takes 10 bytes in UTF-8, so
    // it is not kept by length. The limit is inclusive, and an empty identifier would be kept too.
    // Most short names leave here without touching the tables.
    if (identifier.size() <= kLongestKeptByLength) return true;
    if (is_one_of(identifier, kKeptKeywords) || is_one_of(identifier, kKeptErrorTypeNames)) return true;
    // Reached just by identifiers longer than eight bytes that are in neither table. The suffix
    // may also be the whole identifier, and what stands before it does not matter: "isDefault"
    // ends in "fault" with a small "f" and is not kept, whereas "SegmentationFault" is.
    return std::any_of(kKeptSuffixes.begin(), kKeptSuffixes.end(),
                       [&](std::string_view suffix) { return identifier.ends_with(suffix); });
}

}  // namespace zantibrel
