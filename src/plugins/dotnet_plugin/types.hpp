// dotnet's configuration: what the plugin rewrites.
#pragma once

namespace zantibrel {

// What the .NET plugin rewrites; `spare_flag` is held for configure only.
struct DotnetConfig {
    bool compact_frames = true;
    bool normalize_cs_errors = true;
    bool spare_flag = true;
};

}  // namespace zantibrel
