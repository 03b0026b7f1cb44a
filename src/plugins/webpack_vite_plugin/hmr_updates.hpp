// What a run of HMR update lines updated: the modules its lines name, each once, and the lines a repeat mark ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace zantibrel::webpack_vite {

class HmrUpdates {
public:
    // An HMR line: "hmr update /src/App.vue, /src/style.css" names two
    // modules; a "(x2)" after them says the logger printed it twice. The
    // line must outlive the summary: the names are read where they stand.
    void add(std::string_view line);
    std::size_t lines() const { return lines_; }
    // "[HMR] 3 modules updated; 1 line repeated (x2)": a module updated again
    // is still one module.
    std::string summary() const;

private:
    std::size_t lines_ = 0;
    std::unordered_set<std::string_view> modules_;
    std::vector<std::string_view> repeats_;
};

}  // namespace zantibrel::webpack_vite
