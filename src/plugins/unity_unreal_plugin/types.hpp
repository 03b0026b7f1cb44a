// The Unity and Unreal plugin's settings.
#pragma once

namespace zantibrel {

// The plugin's two switches: kept by configure, read by no operation.
struct UnityUnrealConfig {
    bool fold_assets = true;
    bool intern_guids = true;
};

}  // namespace zantibrel
