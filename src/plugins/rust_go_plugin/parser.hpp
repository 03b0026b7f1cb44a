// Rust and Go line rewrites: locations, goroutine headers and Go frames with their files as placeholders.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zantibrel {

// What a location or frame line's file becomes: a placeholder when
// compacting, the path again when restoring.
using FilePathRewrite = std::function<std::string(std::string_view file)>;

// A rustc location line ("  --> src/main.rs:4:5"), a goroutine header
// ("goroutine 8 [running]:") or a Go frame line ("\t/src/x.go:12 +0x1f")
// written again with its file through `rewrite_file`; none for other lines.
std::optional<std::string> rewrite_rust_go_line(std::string_view line, const FilePathRewrite& rewrite_file);

// Whether rewrite_rust_go_line may rewrite a line that opens with this byte:
// every line it rewrites opens with white space, "-->", "goroutine" or a tab.
bool may_open_rust_go_line(char first);

// The location line alone, as rewrite_rust_go_line writes it.
std::optional<std::string> rewrite_location_line(std::string_view line, const FilePathRewrite& rewrite_file);

// How strongly one line speaks for Rust or Go output: 2 for a diagnostic or
// panic head, plus 1 for a location, goroutine or frame line, or a line of a
// cargo or go run the plugin folds.
unsigned rust_go_line_score(std::string_view line);

// The error code of a line ("E0308" of "error[E0308]: …"), or none.
std::optional<std::string_view> rustc_error_code(std::string_view line);

}  // namespace zantibrel
