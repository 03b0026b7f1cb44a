// maven's shapes of console lines, each compiled once per process.
#pragma once

#include "base/utils/regex.hpp"

namespace zantibrel {

// The shapes of Maven console lines, each compiled once per process.

// A javadoc progress line: "[<ISO time>Z] Generating <page>.html...".
const Regex& maven_javadoc_regex();
// "[WARNING] <file>:[<line>,<col>] <message>"; the file may carry a drive.
const Regex& maven_warning_regex();
// "[ERROR] <file>:[<line>,<col>] <message>"; the file may carry a drive.
const Regex& maven_error_regex();
// "[INFO] Tests run: N, Failures: N, Errors: N, Skipped: N" (or "[WARNING]" where tests
// were skipped, "[ERROR]" where some failed; old surefire writes no level).
const Regex& maven_tests_run_regex();
// "Compiling 3 source files with javac ..." ("1 source file"), after the level.
const Regex& maven_compiling_regex();

}  // namespace zantibrel
