// markdown's settings: what the markdown plugin may do.
#pragma once

namespace zantibrel {

// What the markdown plugin may do. The first two flags are carried for
// configurations that set them; only comment stripping is acted on.
struct MarkdownSettings {
    bool keep_headings = true;
    bool keep_links = true;
    bool strip_comments = true;
};

}  // namespace zantibrel
