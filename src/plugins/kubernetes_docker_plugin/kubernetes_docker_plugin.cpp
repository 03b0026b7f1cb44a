// kubernetes_docker's telltale phrases and id placeholders, and the plugin's description functions.

#include "plugins/kubernetes_docker_plugin/kubernetes_docker_plugin.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "base/json/json_document.hpp"
#include "core/json_extractor/json_extractor.hpp"
#include "base/utils/aho_corasick.hpp"
#include "base/utils/keyword_openings.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/byte_search.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/whole_word_run.hpp"
#include "plugins/plugin_support/keyword_tails.hpp"
#include "plugins/plugin_support/log_vocabulary.hpp"
#include "plugins/plugin_support/match_replace.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"

namespace zantibrel {

namespace {

// The docker phrases, then the kubectl ones, so that a phrase's index tells its list.
constexpr std::size_t kDockerPhraseCount = 9;
constexpr std::array<std::string_view, 19> kTelltalePhrases = {
    "docker build",     "docker buildx",          "docker compose",        "docker-compose",
    "#1 [internal]",    "=> [internal]",          "writing image sha256:", "naming to docker.io/",
    "failed to solve:", "kubectl rollout",        "kubectl apply",         "kubectl diff",
    "deployment.apps/", "statefulset.apps/",      "daemonset.apps/",       "service/",
    "configmap/",       "waiting for deployment", "error: deployment",
};
// The tail of each phrase that the search looks for: each begins with a byte
// rarer in other text than the phrases' first bytes ("k", "[", "w", "v",
// "y", "f", "m" against "d", "s", "c", "e"), and is confirmed by the whole
// phrase before it. Phrases sharing a tail stand next to each other.
constexpr std::array<std::string_view, kTelltalePhrases.size()> kTelltaleTails = {
    "ker build",
    "ker buildx",
    "ker compose",
    "ker-compose",
    "[internal]",
    "[internal]",
    "writing image sha256:",
    "ker.io/",
    "ve:",
    "kubectl rollout",
    "kubectl apply",
    "kubectl diff",
    "yment.apps/",
    "fulset.apps/",
    "monset.apps/",
    "vice/",
    "figmap/",
    "yment",
    "yment",
};
static_assert(every_tail_ends_its_keyword(kTelltalePhrases, kTelltaleTails));
// A JSON log record names one of these keys.
constexpr std::string_view kMessageKey = "\"message\"";
constexpr std::string_view kLogGroupKey = "\"logGroup\"";
constexpr std::size_t kMinHexId = 12;
constexpr std::size_t kMaxHexId = 64;

const Regex& pod_name_regex() {
    static const Regex regex(unicode_pattern("(?P<ns>[\\w\\-]+)/(?P<pod>[\\w\\-]+-[a-z0-9]{5,10}-[a-z0-9]{5})"));
    return regex;
}

// Matched as whole words: a run of more than 64 digits holds no id.
const Regex& hex_id_regex() {
    static const Regex regex("[0-9a-f]{12,64}");
    return regex;
}

const Regex& ipv4_regex() {
    static const Regex regex(unicode_pattern("\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}"));
    return regex;
}

const AhoCorasick& telltale_tails() {
    static const AhoCorasick tails(kTelltaleTails, AhoCorasick::CaseMode::AsciiInsensitive);
    return tails;
}

// "k", "[", "w", "v", "y", "f" and "m", then "e", "i", "m", "o", "r" and "u",
// in either case.
const KeywordOpenings<7, 6>& telltale_tail_openings() {
    static const KeywordOpenings<7, 6> openings(telltale_tails(), kTelltaleTails);
    return openings;
}

struct PhraseHits {
    bool docker = false;
    bool kubectl = false;
};

// Which lists the text names a phrase of, in one scan that stops once both are seen.
PhraseHits find_phrase_hits(std::string_view text) {
    PhraseHits hits;
    telltale_tails().for_each_match(text, telltale_tail_openings().scan(), [&](const AhoCorasick::Match& match) {
        const std::optional<std::size_t> phrase =
            keyword_ending_at(text, kTelltalePhrases, kTelltaleTails, match.pattern, match.end, true);
        if (phrase) (*phrase < kDockerPhraseCount ? hits.docker : hits.kubectl) = true;
        return !(hits.docker && hits.kubectl);
    });
    return hits;
}

// A table: the run scan tests most bytes of a text once or more.
constexpr std::array<bool, 256> kLowerHexBytes = [] {
    std::array<bool, 256> bytes{};
    for (std::size_t byte = 0; byte < bytes.size(); ++byte) {
        const auto c = static_cast<char>(byte);
        bytes[byte] = is_ascii_digit(c) || (c >= 'a' && c <= 'f');
    }
    return bytes;
}();

// A lambda, so that the run scan calls it inline.
constexpr auto is_lower_hex = [](char c) { return kLowerHexBytes[static_cast<unsigned char>(c)]; };

// Whether the text holds an id as a word of its own: a run of more than 64
// digits leaves the pattern no boundary, so it holds none.
bool holds_hex_id(std::string_view text) {
    return contains_whole_word_run(text, hex_id_regex, kMinHexId, kMaxHexId, is_lower_hex);
}

// A byte that may belong to a name of the pod pattern: an ASCII word byte,
// "-", or any byte of a character beyond ASCII (where the pattern's word
// letters of other scripts lie).
// A table: the test runs on every byte after most slashes.
bool is_pod_name_byte(char c) {
    static constexpr std::array<bool, 256> kNameBytes = [] {
        std::array<bool, 256> bytes{};
        for (std::size_t byte = 0; byte < bytes.size(); ++byte) {
            bytes[byte] = is_ascii_word_char(static_cast<char>(byte)) || byte == '-' || byte >= 0x80;
        }
        return bytes;
    }();
    return kNameBytes[static_cast<unsigned char>(c)];
}

// The shortest pod part the pattern takes: a name byte, "-", five, "-", five.
constexpr std::size_t kMinPodNameBytes = 13;

// Whether the text holds a pod name. A match stands around one "/", with a
// name byte before it and, after it, a run of name bytes long enough for a
// pod part with both its dashes; it lies within the name bytes on both sides
// of that "/", so the pattern reads only those stretches and most texts are
// spared it. The run read after a "/" holds no other "/": the next one is
// looked for from its end, and where it ends the run, as between the
// directories of a path, it is taken without a search.
bool holds_pod_name(std::string_view text) {
    std::size_t slash = text.find('/');
    while (slash != std::string_view::npos) {
        if (slash == 0 || !is_pod_name_byte(text[slash - 1])) {
            slash = text.find('/', slash + 1);
            continue;
        }
        std::size_t end = slash + 1;
        std::size_t dashes = 0;
        for (; end < text.size() && is_pod_name_byte(text[end]); ++end) dashes += text[end] == '-' ? 1 : 0;
        if (dashes >= 2 && end - slash - 1 >= kMinPodNameBytes) {
            std::size_t begin = slash - 1;
            while (begin > 0 && is_pod_name_byte(text[begin - 1])) --begin;
            if (pod_name_regex().is_match(text.substr(begin, end - begin))) return true;
        }
        slash = end < text.size() && text[end] == '/' ? end : text.find('/', end);
    }
    return false;
}

// The keys are looked for where '"m' and '"l' stand: a JSON text holds a
// quote every few bytes.
bool is_json_log_record(std::string_view text) {
    return trim_start_unicode_space(text).starts_with('{') &&
           (contains_by_opening_pair(text, kMessageKey) || contains_by_opening_pair(text, kLogGroupKey));
}

// The message of the first JSON object of the text, when it is a log record
// with one.
std::optional<std::string> json_log_message(std::string_view text) {
    const std::optional<JsonObjectSpan> span = find_json_object_span(text);
    if (!span) return std::nullopt;
    const std::optional<JsonNode> record = parse_json_document(span->text);
    if (!record || record->kind != JsonNode::Kind::Object) return std::nullopt;
    for (const std::string_view key : kLogMessageKeys) {
        const JsonNode* value = record->member(key);
        if (value != nullptr && value->kind == JsonNode::Kind::String) return value->string;
    }
    return std::nullopt;
}

}  // namespace

float kubernetes_docker_score(std::string_view text) {
    float score = 0.0f;
    if (holds_pod_name(text)) score = 0.5f;
    if (holds_hex_id(text)) score += 0.3f;
    const PhraseHits phrases = find_phrase_hits(text);
    if (phrases.docker) score += 0.5f;
    if (phrases.kubectl) score += 0.5f;
    if (is_json_log_record(text)) score += 0.6f;
    return score;
}

Detection KubernetesDockerDescription::detect(const SliceInput& slice) {
    const float score = kubernetes_docker_score(slice.text());
    return {score > 0.3f, std::min(score, 1.0f)};
}

DetectLiterals KubernetesDockerDescription::detect_literals() {
    // A lone id scores 0.3, not enough. Every other telltale holds one of
    // these: a pod name, the resource phrases and naming to docker.io "/",
    // a JSON record one of its two keys, and each remaining phrase one of
    // the words.
    return {{"/", kMessageKey, kLogGroupKey},
            {"docker", "kubectl", "deployment", "[internal]", "sha256:", "failed to solve:"}};
}

std::string tokenize_container_ids(std::string_view text, const KubernetesDockerConfig& config,
                                   const PluginContext& context) {
    std::optional<std::string> message;
    if (config.extract_json_message) message = json_log_message(text);
    std::string out(message ? *message : text);
    const Regex& pods = pod_name_regex();
    static const int ns_group = pods.group_index("ns");
    static const int pod_group = pods.group_index("pod");
    if (config.tokenize_pods) {
        out = replace_matches(out, pods, [&](const RegexMatch& match) {
            return context.intern_package(*match.groups[ns_group]) + "/" +
                   context.tokenize_path(*match.groups[pod_group]);
        });
    }
    if (config.tokenize_ids) {
        out = replace_whole_word_matches(out, hex_id_regex(),
                                         [&](const RegexMatch& match) { return context.tokenize_path(match.whole()); });
    }
    return out;
}

std::optional<PluginOutput> KubernetesDockerDescription::compress(const SliceInput& slice,
                                                                  const PluginContext& context) const {
    return text_output(NAME, tokenize_container_ids(slice.text(), config, context));
}

std::string KubernetesDockerDescription::normalize(std::string_view text) {
    const std::string ids =
        replace_whole_word_matches(text, hex_id_regex(), [](const RegexMatch&) { return std::string("[ID]"); });
    return replace_whole_word_matches(ids, ipv4_regex(), [](const RegexMatch&) { return std::string("[IP]"); });
}

}  // namespace zantibrel
