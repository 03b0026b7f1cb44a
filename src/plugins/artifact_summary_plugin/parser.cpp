// artifact_summary's readers: JUnit XML through expat, and SARIF results.

#include "plugins/artifact_summary_plugin/parser.hpp"

#include <expat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/json/json_document.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/thread_stop_check.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/artifact_summary_plugin/sarif_rules.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"
#include "plugins/plugin_support/text_helpers.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t kKeptSarifResults = 12;
constexpr std::array<std::string_view, 5> kKeptProperties = {"commit", "python", "pytest", "workflow", "hostname"};

using Attributes = const XML_Char**;

std::optional<std::string_view> xml_attr(Attributes attributes, std::string_view name) {
    for (std::size_t i = 0; attributes[i] != nullptr; i += 2) {
        if (name == attributes[i]) return std::string_view(attributes[i + 1]);
    }
    return std::nullopt;
}

double attr_f64(Attributes attributes) {
    const auto value = xml_attr(attributes, "time");
    return value ? read_attr_f64(*value) : 0.0;
}

// A stated pair is written once, whichever suites state it again.
void keep_junit_property(JunitReport& report, std::string_view name, std::string_view value) {
    const bool stated = std::any_of(report.props.begin(), report.props.end(),
                                    [&](const auto& pair) { return pair.first == name && pair.second == value; });
    if (!stated) report.props.emplace_back(name, value);
}

// A property a build log's reader looks for is kept with each value it
// takes; every other one is counted, so no property goes unsaid.
void capture_junit_property(Attributes attributes, JunitReport& report) {
    const auto name = xml_attr(attributes, "name");
    const auto value = xml_attr(attributes, "value");
    if (!name || !value || std::find(kKeptProperties.begin(), kKeptProperties.end(), *name) == kKeptProperties.end()) {
        ++report.props_left_out;
        return;
    }
    keep_junit_property(report, *name, *value);
}

// The counts a report states, in the order of their bits in StatedTotals.
constexpr std::array<std::string_view, 4> kCountNames = {"tests", "failures", "errors", "skipped"};
constexpr std::array<std::uint64_t JunitReport::*, 4> kCounts = {&JunitReport::tests, &JunitReport::failures,
                                                                 &JunitReport::errors, &JunitReport::skipped};
constexpr std::size_t kTests = 0;
// A case's failure, error or skipped element is counted at its status's place.
static_assert(static_cast<std::size_t>(JunitStatus::failure) == 1 &&
              static_cast<std::size_t>(JunitStatus::error) == 2 && static_cast<std::size_t>(JunitStatus::skipped) == 3);

// Which totals an element states: a bit for each count of kCountNames, and
// one for its time.
using StatedTotals = std::uint8_t;
constexpr StatedTotals count_bit(std::size_t index) { return static_cast<StatedTotals>(1u << index); }
constexpr StatedTotals kTimeBit = count_bit(kCountNames.size());

// Reads JUnit elements from expat's callbacks. Expat hands character data in
// pieces, a reference's character as a piece of its own; adjacent pieces
// form one text, which any other event ends. Text in CDATA sections is not
// gathered.
class JunitReader {
public:
    explicit JunitReader(std::string_view text) : text_(text) {}

    // Parses one document starting at `from`; returns where it ended, or
    // none on a read error.
    std::optional<std::size_t> parse_document(std::size_t from) {
        const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"),
                                                                                  XML_ParserFree);
        if (!parser) return std::nullopt;
        parser_ = parser.get();
        segment_start_ = from;
        depth_ = 0;
        holds_only_elements_.clear();
        root_end_.reset();
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, on_start, on_end);
        XML_SetCharacterDataHandler(parser_, on_text);
        XML_SetCdataSectionHandler(parser_, on_cdata_start, on_cdata_end);
        XML_SetCommentHandler(parser_, on_comment);
        XML_SetProcessingInstructionHandler(parser_, on_instruction);
        // References to declared entities arrive here unexpanded.
        XML_SetDefaultHandler(parser_, on_other);
        XML_SetEntityDeclHandler(parser_, on_entity_declaration);
        const std::string_view rest = text_.substr(from);
        const auto status = XML_Parse(parser_, rest.data(), static_cast<int>(rest.size()), XML_TRUE);
        if (stop_) std::rethrow_exception(stop_);
        flush_text();
        if (root_end_) return *root_end_;
        if (status != XML_STATUS_OK || refused_) return std::nullopt;
        return text_.size();
    }

    // A count that no element states is the number of the elements it
    // counts; so is a test count of 0.
    JunitReport finish() {
        open_case_.reset();
        for (std::size_t i = 0; i < kCounts.size(); ++i) {
            if ((stated_ & count_bit(i)) == 0) report_.*kCounts[i] = counted_elements_[i];
        }
        if (report_.tests == 0) report_.tests = counted_elements_[kTests];
        if (report_.suites == 0 && report_.tests != 0) report_.suites = 1;
        return std::move(report_);
    }

    bool refused() const { return refused_; }

private:
    static JunitReader& self(void* data) { return *static_cast<JunitReader*>(data); }

    static void on_start(void* data, const XML_Char* name, Attributes attributes) {
        JunitReader& r = self(data);
        if (!r.keeps_reading()) return;
        r.flush_text();
        ++r.depth_;
        r.holds_only_elements_.push_back(holds_only_elements(name));
        r.last_start_empty_ = r.start_tag_is_empty();
        r.start_element(name, attributes, r.last_start_empty_);
    }

    static void on_end(void* data, const XML_Char* name) {
        JunitReader& r = self(data);
        r.flush_text();
        --r.depth_;
        if (!r.holds_only_elements_.empty()) r.holds_only_elements_.pop_back();
        // An empty-element tag has no end tag of its own.
        if (!r.last_start_empty_ && std::strcmp(name, "testcase") == 0) r.close_case();
        if (!r.last_start_empty_ && (std::strcmp(name, "testsuite") == 0 || std::strcmp(name, "testsuites") == 0)) {
            r.end_suite();
        }
        r.last_start_empty_ = false;
        if (r.depth_ == 0) {
            // Whatever follows the document element is read as a document of its own.
            r.root_end_ = r.segment_start_ + static_cast<std::size_t>(XML_GetCurrentByteIndex(r.parser_) +
                                                                      XML_GetCurrentByteCount(r.parser_));
            XML_StopParser(r.parser_, XML_FALSE);
        }
    }

    static void on_text(void* data, const XML_Char* text, int length) {
        JunitReader& r = self(data);
        if (!r.keeps_reading() || r.in_cdata_) return;
        const std::size_t at = r.segment_start_ + static_cast<std::size_t>(XML_GetCurrentByteIndex(r.parser_));
        if (r.pending_text_.empty()) r.pending_written_start_ = at;
        r.pending_written_end_ = at + static_cast<std::size_t>(XML_GetCurrentByteCount(r.parser_));
        r.pending_text_.append(text, static_cast<std::size_t>(length));
    }

    static void on_cdata_start(void* data) {
        self(data).flush_text();
        self(data).in_cdata_ = true;
    }
    static void on_cdata_end(void* data) { self(data).in_cdata_ = false; }
    static void on_comment(void* data, const XML_Char*) { self(data).flush_text(); }
    static void on_instruction(void* data, const XML_Char*, const XML_Char*) { self(data).flush_text(); }
    static void on_other(void* data, const XML_Char*, int) { self(data).flush_text(); }

    // Declared entities could multiply a small input into a huge one.
    static void on_entity_declaration(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                      const XML_Char*, const XML_Char*, const XML_Char*) {
        JunitReader& r = self(data);
        r.refused_ = true;
        XML_StopParser(r.parser_, XML_FALSE);
    }

    // Each element and piece of text is a step of long work: a report of a
    // million cases is read in one call of the reader. A stop cannot be
    // thrown through the reader's C code, so the read is stopped and the
    // stop thrown again once it has returned.
    bool keeps_reading() {
        if (stop_) return false;
        try {
            stop_if_asked_now_and_then();
            return true;
        } catch (const CallStopped&) {
            stop_ = std::current_exception();
            XML_StopParser(parser_, XML_FALSE);
            return false;
        }
    }

    bool start_tag_is_empty() const {
        const auto at = static_cast<std::size_t>(XML_GetCurrentByteIndex(parser_));
        const auto count = static_cast<std::size_t>(XML_GetCurrentByteCount(parser_));
        const std::string_view tag = text_.substr(segment_start_ + at, count);
        return tag.ends_with("/>");
    }

    void start_element(std::string_view name, Attributes attributes, bool empty) {
        if (name == "testsuites") {
            open_suite(attributes, empty, {});
        } else if (name == "testsuite") {
            start_suite(attributes, empty);
        } else if (name == "testcase") {
            ++counted_elements_[kTests];
            JunitCase item{current_suite(),
                           std::string(xml_attr(attributes, "name").value_or("unknown")),
                           std::string(xml_attr(attributes, "classname").value_or("")),
                           {},
                           attr_f64(attributes),
                           JunitStatus::none};
            note_slowest(item);
            if (!empty) open_case_ = std::move(item);
        } else if (name == "property") {
            capture_junit_property(attributes, report_);
        } else if (name == "system-out" || name == "system-err") {
            ++report_.outputs_left_out;
        } else if (name == "failure" || name == "error" || name == "skipped") {
            if (!open_case_) return;
            keep_earlier_failure();
            open_case_->status = name == "failure" ? JunitStatus::failure
                                 : name == "error" ? JunitStatus::error
                                                   : JunitStatus::skipped;
            ++counted_elements_[static_cast<std::size_t>(open_case_->status)];
            auto message = xml_attr(attributes, "message");
            if (!message) message = xml_attr(attributes, "type");
            open_case_->message = std::string(message.value_or(""));
        }
    }

    void start_suite(Attributes attributes, bool empty) {
        ++report_.suites;
        if (!empty) {
            if (const auto host = xml_attr(attributes, "hostname")) keep_junit_property(report_, "hostname", *host);
        }
        open_suite(attributes, empty, std::string(xml_attr(attributes, "name").value_or("")));
    }

    // Each total is the sum of those the outermost elements that state it
    // write: a <testsuites> root states the run's own (jest-junit's time is
    // the run's, not the sum of its suites'), and suites nested in one that
    // states a total (a class's, a data provider's) count the same tests
    // again. An element that states none passes the counting on to those it
    // holds.
    void open_suite(Attributes attributes, bool empty, std::string name) {
        const StatedTotals above = open_suites_.empty() ? 0 : open_suites_.back().stated;
        StatedTotals here = 0;
        for (std::size_t i = 0; i < kCountNames.size(); ++i) {
            const auto value = xml_attr(attributes, kCountNames[i]);
            if (!value) continue;
            here |= count_bit(i);
            if ((above & count_bit(i)) == 0) report_.*kCounts[i] += read_attr_usize(*value);
        }
        if (const auto time = xml_attr(attributes, "time")) {
            here |= kTimeBit;
            if ((above & kTimeBit) == 0) report_.time += read_attr_f64(*time);
        }
        stated_ |= here;
        if (!empty) open_suites_.push_back({std::move(name), static_cast<StatedTotals>(above | here)});
    }

    void end_suite() {
        if (!open_suites_.empty()) open_suites_.pop_back();
    }

    std::string current_suite() const { return open_suites_.empty() ? std::string() : open_suites_.back().name; }

    // A case may fail more than once (a failure for each failing subtest):
    // each failure or error is listed, so an earlier one is kept before the
    // next one opens.
    void keep_earlier_failure() {
        if (open_case_->status != JunitStatus::failure && open_case_->status != JunitStatus::error) return;
        report_.cases.push_back(*open_case_);
        open_case_->message.clear();
    }

    // The slowest case is read from every case, a passing one too (often an
    // empty element); a time that reads as no number (NaN) never qualifies.
    void note_slowest(const JunitCase& item) {
        if (!(item.time > 0.0)) return;
        if (!report_.slowest || item.time > report_.slowest->time) report_.slowest = item;
    }

    void close_case() {
        if (open_case_ && open_case_->status != JunitStatus::none) report_.cases.push_back(std::move(*open_case_));
        open_case_.reset();
    }

    // The elements whose content the report's structure makes elements alone:
    // text standing in them is none of the report's.
    static bool holds_only_elements(std::string_view name) {
        return name == "testsuites" || name == "testsuite" || name == "testcase" || name == "properties";
    }

    // Text in a case after its result is the result's message; text where the
    // report holds only elements is kept as written, line by line.
    void flush_text() {
        if (pending_text_.empty()) return;
        if (open_case_ && open_case_->status != JunitStatus::none) {
            const std::string_view trimmed = trim_unicode_space(pending_text_);
            if (!trimmed.empty()) {
                if (!open_case_->message.empty()) open_case_->message.push_back(' ');
                open_case_->message.append(trimmed);
            }
        } else if (!holds_only_elements_.empty() && holds_only_elements_.back()) {
            const std::string_view written =
                text_.substr(pending_written_start_, pending_written_end_ - pending_written_start_);
            for (const std::string_view line : split_lines_crlf_or_lf(written)) {
                if (!trim_unicode_space(line).empty()) report_.other_lines.emplace_back(line);
            }
        }
        pending_text_.clear();
    }

    std::string_view text_;
    XML_Parser parser_ = nullptr;
    std::size_t segment_start_ = 0;
    std::size_t depth_ = 0;
    std::optional<std::size_t> root_end_;
    bool last_start_empty_ = false;
    bool in_cdata_ = false;
    bool refused_ = false;
    std::exception_ptr stop_;
    std::string pending_text_;
    // Where the pending text stands, as the report writes it (references unread).
    std::size_t pending_written_start_ = 0;
    std::size_t pending_written_end_ = 0;
    // For each open element, whether the report's structure gives it elements alone.
    std::vector<bool> holds_only_elements_;
    struct OpenSuite {
        std::string name;
        // The totals this suite or one around it stated.
        StatedTotals stated = 0;
    };
    std::vector<OpenSuite> open_suites_;
    std::optional<JunitCase> open_case_;
    // The testcase elements, and the failure, error and skipped elements of cases.
    std::array<std::uint64_t, 4> counted_elements_{};
    // The totals any element stated.
    StatedTotals stated_ = 0;
    JunitReport report_;
};

bool starts_markup(unsigned char c) {
    return is_ascii_letter(c) || c == '_' || c == ':' || c == '?' || c == '!' || c >= 0x80;
}

// Where the next document begins: the first "<" that opens markup; plain
// text before it lies outside any case.
std::size_t next_markup(std::string_view text, std::size_t from) {
    for (std::size_t at = text.find('<', from); at != std::string_view::npos; at = text.find('<', at + 1)) {
        if (at + 1 < text.size() && starts_markup(static_cast<unsigned char>(text[at + 1]))) return at;
    }
    return std::string_view::npos;
}

// Where markup opens right after `from`, past blank space only.
std::size_t markup_right_after(std::string_view text, std::size_t from) {
    const std::size_t at = from + leading_unicode_space_size(text.substr(from));
    return next_markup(text, at) == at ? at : std::string_view::npos;
}

const JsonNode* at_pointer(const JsonNode& node, std::initializer_list<std::string_view> keys) {
    const JsonNode* current = &node;
    for (const std::string_view key : keys) {
        current = current->member(key);
        if (current == nullptr) return nullptr;
    }
    return current;
}

const std::string* string_at(const JsonNode& node, std::initializer_list<std::string_view> keys) {
    const JsonNode* value = at_pointer(node, keys);
    return value != nullptr && value->kind == JsonNode::Kind::String ? &value->string : nullptr;
}

void count_level(SarifSummary& summary, std::string_view level) {
    if (level == "error") {
        ++summary.error;
    } else if (level == "note") {
        ++summary.note;
    } else if (level == "none") {
        ++summary.none;
    } else {
        ++summary.warning;
    }
}

void set_location(SarifResult& result, const JsonNode& item) {
    const JsonNode* locations = item.member("locations");
    if (locations == nullptr || locations->kind != JsonNode::Kind::Array || locations->items.empty()) return;
    const JsonNode& first = locations->items.front();
    if (const std::string* uri = string_at(first, {"physicalLocation", "artifactLocation", "uri"})) result.uri = *uri;
    const JsonNode* line = at_pointer(first, {"physicalLocation", "region", "startLine"});
    if (line != nullptr && line->kind == JsonNode::Kind::Unsigned) result.line = line->unsigned_value;
}

void read_result(SarifSummary& summary, const SarifRules& rules, const JsonNode& item) {
    ++summary.total;
    SarifResult result;
    result.level = rules.level(item);
    count_level(summary, result.level);
    if (summary.results.size() >= kKeptSarifResults) return;
    result.rule = std::string(rules.rule_id(item).value_or("unknown"));
    const std::string* message = string_at(item, {"message", "text"});
    if (message == nullptr) message = string_at(item, {"message", "markdown"});
    result.message = message != nullptr ? collapse_space_runs(*message) : std::string();
    set_location(result, item);
    summary.results.push_back(std::move(result));
}

}  // namespace

bool looks_like_junit(std::string_view text) {
    return contains_ignoring_ascii_case(text, "<testsuite") && contains_ignoring_ascii_case(text, "<testcase");
}

bool looks_like_sarif(std::string_view text) {
    for (const std::string_view key : {"\"runs\"", "\"tool\"", "\"results\""}) {
        if (!contains_ignoring_ascii_case(text, key)) return false;
    }
    return contains_ignoring_ascii_case(text, "sarif") || contains_ignoring_ascii_case(text, "\"ruleid\"");
}

std::optional<JunitReport> parse_junit(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
    JunitReader reader(text);
    std::size_t text_end = 0;
    // A document ends at its root's close; another follows only where
    // markup comes next, and any other text is the next text, none of the report.
    for (std::size_t at = next_markup(text, 0); at != std::string_view::npos; at = markup_right_after(text, text_end)) {
        const auto end = reader.parse_document(at);
        if (!end) return std::nullopt;
        text_end = *end;
    }
    JunitReport report = reader.finish();
    if (report.tests == 0) return std::nullopt;
    report.text_end = text_end;
    return report;
}

std::optional<SarifSummary> parse_sarif(std::string_view text) {
    const auto document = parse_json_document(text);
    if (!document) return std::nullopt;
    const JsonNode* runs = document->member("runs");
    if (runs == nullptr || runs->kind != JsonNode::Kind::Array) return std::nullopt;
    SarifSummary summary;
    summary.runs = runs->items.size();
    for (const JsonNode& run : runs->items) {
        const std::string* tool = string_at(run, {"tool", "driver", "name"});
        if (tool != nullptr && std::find(summary.tools.begin(), summary.tools.end(), *tool) == summary.tools.end()) {
            summary.tools.push_back(*tool);
        }
        const JsonNode* results = run.member("results");
        if (results == nullptr || results->kind != JsonNode::Kind::Array) continue;
        const SarifRules rules(run);
        for (const JsonNode& item : results->items) read_result(summary, rules, item);
    }
    return summary;
}

std::uint64_t read_attr_usize(std::string_view value) { return parse_unsigned_decimal(value).value_or(0); }

double read_attr_f64(std::string_view value) {
    bool negative = false;
    if (value.starts_with('+') || value.starts_with('-')) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    // The float reader would also take a sign here and "nan(…)" payloads.
    if (value.empty() || value.front() == '+' || value.front() == '-' || value.find('(') != std::string_view::npos) {
        return 0.0;
    }
    double number = 0.0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size()) return 0.0;
    return negative ? -number : number;
}

}  // namespace zantibrel
