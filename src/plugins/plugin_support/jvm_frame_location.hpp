// What a JVM stack frame holds in its parentheses: its source file and line, or where the runtime has none.
#pragma once

#include <string_view>

namespace zantibrel {

// Whether the text inside a frame's parentheses is where a JVM frame stands
// ("Foo.java:12", "Foo.kt", "Native Method", "Unknown Source"), not a list of
// arguments as a .NET frame writes them ("String[] args", "").
bool is_jvm_frame_location(std::string_view inside_parentheses);

}  // namespace zantibrel
