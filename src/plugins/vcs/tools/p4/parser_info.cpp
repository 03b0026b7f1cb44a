// The p4 info command parser.
#include "plugins/vcs/tools/p4/parser_commands.hpp"

#include <array>
#include <string>
#include <vector>

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"
#include "plugins/vcs/shared/document/info_fields.hpp"
#include "plugins/vcs/tools/p4/parser_line_functions.hpp"

namespace zantibrel::vcs_p4 {

namespace {

// The fields of `p4 info` kept in a slot of their own, the last value of a
// field winning.
enum class InfoSlot {
    User,
    Client,
    Host,
    ClientRoot,
    Cwd,
    Server,
    ServerRoot,
    ServerDate,
    Version,
    Case,
    Unicode,
    // Not a field. It stands last so that its value, 11, is the number of slots and sizes slots_.
    // A new field has to be added before it.
    Count
};

struct InfoKey {
    std::string_view key;
    std::optional<InfoSlot> slot;  // none: the field says nothing to a reader and is counted
};

// Keys are compared exactly, case included. A key that is not in the table is not dropped: read()
// keeps it among the other fields, so silencing a new field needs a row with no slot here.
constexpr std::array<InfoKey, 15> kInfoKeys{{
    {"User name", InfoSlot::User},
    {"Client name", InfoSlot::Client},
    {"Client host", InfoSlot::Host},
    {"Client root", InfoSlot::ClientRoot},
    {"Current directory", InfoSlot::Cwd},
    {"Server address", InfoSlot::Server},
    {"Server root", InfoSlot::ServerRoot},
    {"Server date", InfoSlot::ServerDate},
    {"Server version", InfoSlot::Version},
    {"Case Handling", InfoSlot::Case},
    {"Unicode enabled", InfoSlot::Unicode},
    {"Server uptime", std::nullopt},
    {"Server license", std::nullopt},
    {"Client address", std::nullopt},
    {"Client unknown", std::nullopt},
}};

const InfoKey* find_info_key(std::string_view key) {
    for (const InfoKey& known : kInfoKeys) {
        if (known.key == key) return &known;
    }
    // Null means the key is unknown, which differs from a known key with no slot: the first is
    // printed, the second only counted.
    return nullptr;
}

// Collects the fields in input order through read(), then document() writes them in a fixed order.
// The values are copied into strings of their own, so the collected fields do not depend on the
// input text staying alive.
class InfoFields {
public:
    void read(std::string_view line) {
        // Only the first colon splits the line, so a value may hold colons itself: "Server
        // address: p4:1666" gives the key "Server address" and the value "p4:1666".
        const std::size_t colon = line.find(':');
        const std::string_view key =
            colon == std::string_view::npos ? std::string_view{} : trim_unicode_space(line.substr(0, colon));
        const std::string_view value =
            colon == std::string_view::npos ? std::string_view{} : trim_unicode_space(line.substr(colon + 1));
        // A line with no colon, or with nothing on one side of it, is no field. It is kept whole
        // so that no text is lost.
        if (key.empty() || value.empty()) {
            others_.emplace_back(line);
            return;
        }
        const InfoKey* known = find_info_key(key);
        if (!known) {
            others_.push_back(std::string(key).append(": ").append(compact_info_field_value(key, value)));
        } else if (known->slot && slot(*known->slot)) {
            // A field given twice: the first stands in its group, the second
            // as written.
            others_.emplace_back(line);
        } else if (known->slot == InfoSlot::ServerDate) {
            // Reached only while the slot is still empty, because the branch above takes every
            // repeat. This test has to come before the general one below, which would store the
            // date as it was given.
            slot(InfoSlot::ServerDate) = compact_info_timestamp(value);
        } else if (known->slot) {
            slot(*known->slot) = std::string(value);
        } else {
            // The whole line is stored, not just its key, and a repeated field adds another entry.
            left_out_.emplace_back(line);
        }
    }

    // Callable only on an rvalue, because it moves others_ and left_out_ out and the object is
    // spent afterwards. The slots decide the order of the output, whatever order the server
    // printed the fields in.
    std::optional<VcsDocument> document() && {
        std::vector<VcsDocLine> lines;
        push_joined_text_line(
            lines, parts({{"User: ", InfoSlot::User}, {"Client: ", InfoSlot::Client}, {"Host: ", InfoSlot::Host}}));
        push_word_line(lines, "Root", InfoSlot::ClientRoot);
        push_word_line(lines, "Cwd", InfoSlot::Cwd);
        push_joined_text_line(lines, parts({{"Server: ", InfoSlot::Server}, {"SRoot: ", InfoSlot::ServerRoot}}));
        push_joined_text_line(lines, parts({{"SDate: ", InfoSlot::ServerDate},
                                            {"Ver: ", InfoSlot::Version},
                                            {"Case: ", InfoSlot::Case},
                                            {"Unicode: ", InfoSlot::Unicode}}));
        push_joined_text_line(lines, std::move(others_));
        // Without this test, a report with nothing left out would still get an entry for zero
        // fields.
        if (!left_out_.empty()) lines.emplace_back(VcsDocLine::LeftOut{"p4 info field", std::move(left_out_)});
        return to_doc_if_any(std::move(lines));
    }

private:
    struct Part {
        std::string_view label;
        InfoSlot slot;
    };

    // The enum value is the index into slots_, so Count must not be passed: it lies one past the
    // end.
    std::optional<std::string>& slot(InfoSlot which) { return slots_[static_cast<std::size_t>(which)]; }

    // Builds the labelled pieces in the order asked for and skips empty slots. With the user "ann"
    // and no client, the first group gives just "User: ann".
    std::vector<std::string> parts(std::initializer_list<Part> wanted) {
        std::vector<std::string> present;
        for (const Part& part : wanted) {
            if (const auto& value = slot(part.slot)) present.push_back(std::string(part.label).append(*value));
        }
        return present;
    }

    void push_word_line(std::vector<VcsDocLine>& lines, std::string_view word, InfoSlot which) {
        if (const auto& value = slot(which)) lines.emplace_back(VcsDocLine::StatusWord{std::string(word), *value});
    }

    std::array<std::optional<std::string>, static_cast<std::size_t>(InfoSlot::Count)> slots_;
    std::vector<std::string> others_;
    // The fields that say nothing to a reader, counted after the others.
    std::vector<std::string> left_out_;
};

}  // namespace

std::optional<VcsDocument> P4InfoParser::parse(std::string_view text) const {
    InfoFields fields;
    EchoedCommandLine echoed("p4 info");
    for_each_trimmed_line(text, [&](std::string_view line) {
        // The echo is tested first because "p4 info" has no colon, so read() would otherwise keep
        // it as an unknown line.
        if (!echoed.takes(line)) fields.read(line);
    });
    return std::move(fields).document();
}

}  // namespace zantibrel::vcs_p4
