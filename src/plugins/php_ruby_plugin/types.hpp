// The PHP and Ruby plugin's settings.
#pragma once

namespace zantibrel {

// Whether HTML error pages are stripped to their text.
struct PhpRubyConfig {
    bool strip_html_pages = true;
};

}  // namespace zantibrel
