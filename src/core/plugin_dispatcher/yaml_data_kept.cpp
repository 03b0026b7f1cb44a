// Whether a plugin's compact form of a slice that loads as YAML data restores to the same data.

#include "core/plugin_dispatcher/yaml_data_kept.hpp"

#include <algorithm>
#include <string>

#include "base/yaml/yaml_data.hpp"
#include "base/yaml/yaml_line_shape.hpp"
#include "base/yaml/yaml_lines.hpp"
#include "core/plugin_dispatcher/compact_text.hpp"
#include "core/plugin_dispatcher/indentation_kept.hpp"

namespace zantibrel {

namespace {

bool is_text_form(const std::vector<Token>& tokens) {
    return std::ranges::all_of(tokens, [](const Token& token) { return token.is_text(); });
}

// The text a form of text tokens restores to: the form itself where it
// names no placeholder.
class RestoredForm {
public:
    RestoredForm(const std::vector<Token>& tokens, const RestoreForReading& restore)
        : text_(compact_text(tokens, joined_)) {
        if (text_.find('$') == std::string_view::npos) return;
        restored_ = restore(text_);
        text_ = restored_;
    }
    RestoredForm(const RestoredForm&) = delete;
    RestoredForm& operator=(const RestoredForm&) = delete;

    std::string_view text() const { return text_; }
    // Whether it is the slice as written, but for a last line feed.
    bool is_written_as(std::string_view slice) const {
        std::string_view text = text_;
        if (text.ends_with('\n') && !slice.ends_with('\n')) text.remove_suffix(1);
        return text == slice;
    }

private:
    std::string joined_;
    std::string restored_;
    std::string_view text_;
};

}  // namespace

bool keeps_yaml_data_of(std::string_view slice, const std::vector<Token>& tokens, const RestoreForReading& restore) {
    // A form of other tokens than texts is read by its own restore.
    if (!is_text_form(tokens) || !opens_like_a_yaml_document(slice)) return true;
    const RestoredForm form(tokens, restore);
    // A form that restores to the slice itself (its paths as placeholders)
    // keeps its data without the lines' shape or the reader asked.
    if (form.is_written_as(slice) || !has_yaml_document_lines(slice)) return true;
    switch (judge_yaml_data(slice, form.text(), YamlDataSought::structured)) {
        case YamlJudgement::other_data:
            return false;
        case YamlJudgement::unreadable:
            // Where the reader cannot tell, the document's shape must hold.
            return keeps_every_line_indentation(slice, form.text());
        default:
            return true;
    }
}

bool restores_as_written(std::string_view slice, const std::vector<Token>& tokens, const RestoreForReading& restore) {
    // A form of other tokens than texts is read by a restore of its own.
    return is_text_form(tokens) && RestoredForm(tokens, restore).is_written_as(slice);
}

}  // namespace zantibrel
