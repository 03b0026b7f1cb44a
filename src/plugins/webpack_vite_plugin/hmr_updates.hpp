// What a run of HMR update lines updated: the modules its lines name, and the lines a repeat mark ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zantibrel::webpack_vite {

class HmrUpdates {
public:
    // An HMR line: "hmr update /src/App.vue, /src/style.css" names two
    // modules; a "(x2)" after them says the logger printed it twice.
    void add(std::string_view line);
    std::size_t lines() const { return lines_; }
    // "[HMR] 3 modules updated; 1 line repeated (x2)".
    std::string summary() const;

private:
    std::size_t lines_ = 0;
    std::size_t modules_ = 0;
    std::vector<std::string_view> repeats_;
};

}  // namespace zantibrel::webpack_vite
