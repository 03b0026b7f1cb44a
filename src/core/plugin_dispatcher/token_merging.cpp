// Gathering runs of Text tokens into one, and estimating the size of a token list.

#include "core/plugin_dispatcher/token_merging.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <variant>

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_reduce.h>

#include "base/utils/freed_pages.hpp"

namespace zantibrel {

namespace {

std::string& text_of(Token& token) { return std::get<Token::Text>(token.value).text; }

// Where the text run that starts at `run` ends.
std::vector<Token>::iterator text_run_end(std::vector<Token>::iterator run, std::vector<Token>::iterator end) {
    return std::find_if(run, end, [](const Token& token) { return !token.is_text(); });
}

enum class EmptyRuns { Stay, Vanish };

// Gathers every run of consecutive Text tokens into its first, in place: the
// tokens are never held twice. A run of more than one text is gathered into
// a string of just its size (one allocation, no spare room kept alive in the
// result); a run whose texts are all empty vanishes where asked.
void gather_text_runs(std::vector<Token>& tokens, EmptyRuns empty_runs) {
    auto kept = tokens.begin();
    const auto keep = [&kept](std::vector<Token>::iterator token) {
        if (token != kept) *kept = std::move(*token);
        ++kept;
    };
    for (auto run = tokens.begin(); run != tokens.end();) {
        if (!run->is_text()) {
            keep(run++);
            continue;
        }
        const auto end = text_run_end(run, tokens.end());
        std::size_t bytes = 0;
        for (auto it = run; it != end; ++it) bytes += it->text_value().size();
        if (bytes > 0 && end - run > 1) {
            std::string text;
            text.reserve(bytes);
            for (auto it = run; it != end; ++it) text += it->text_value();
            text_of(*run) = std::move(text);
        }
        if (bytes > 0 || empty_runs == EmptyRuns::Stay) keep(run);
        run = end;
    }
    tokens.erase(kept, tokens.end());
}

// A rough byte size of one token as written.
std::uint64_t estimated_size(const Token& outer) {
    std::uint64_t size = 0;
    // A Repeat adds 4 around whatever it holds; walk nested ones without recursion.
    const Token* token = &outer;
    while (const auto* repeat = std::get_if<Token::Repeat>(&token->value)) {
        size += 4;
        token = &*repeat->token;
    }
    return size + std::visit(
                      [](const auto& value) -> std::uint64_t {
                          using T = std::decay_t<decltype(value)>;
                          if constexpr (std::is_same_v<T, Token::Text>) return value.text.size();
                          if constexpr (std::is_same_v<T, Token::DictRef>) return value.token.size();
                          if constexpr (std::is_same_v<T, Token::Marker>) return value.value.size() + 4;
                          if constexpr (std::is_same_v<T, Token::Diff>) {
                              return value.texts->base.size() + value.texts->patch.size() + 10;
                          }
                          return 0;  // Repeat: unwrapped above
                      },
                      token->value);
}

// Tokens per task of the estimate: a small output is summed on one.
constexpr std::size_t kEstimateGrain = 65536;

template <class Tokens>
std::uint64_t estimated_size_of_range(const Tokens& tokens, std::size_t begin, std::size_t end, std::uint64_t size) {
    for (std::size_t i = begin; i != end; ++i) size += estimated_size(tokens[i]);
    return size;
}

template <class Tokens>
std::uint64_t estimated_output_size(const Tokens& tokens) {
    // An output of one task's tokens is summed here without the task
    // library: the first small call of a process would otherwise start it
    // (its scheduler and its allocator library) for one task.
    if (tokens.size() <= kEstimateGrain) return estimated_size_of_range(tokens, 0, tokens.size(), 0);
    // A large output is summed on all cores: this runs after the chunks,
    // where every serial pass shows in the call's time.
    return oneapi::tbb::parallel_reduce(
        oneapi::tbb::blocked_range<std::size_t>(0, tokens.size(), kEstimateGrain), std::uint64_t{0},
        [&](const oneapi::tbb::blocked_range<std::size_t>& range, std::uint64_t size) {
            return estimated_size_of_range(tokens, range.begin(), range.end(), size);
        },
        std::plus<>());
}

}  // namespace

std::vector<Token> merge_adjacent_text_tokens(std::vector<Token> tokens) {
    gather_text_runs(tokens, EmptyRuns::Stay);
    return tokens;
}

std::vector<Token> batch_text_tokens(std::vector<Token> tokens) {
    gather_text_runs(tokens, EmptyRuns::Vanish);
    // A chunk's list lives until the result is written: the pages its
    // gathered tokens left go back now, or each worker's list would keep
    // them resident on top of every chunk's tokens.
    return_spare_pages(tokens.data() + tokens.size(), (tokens.capacity() - tokens.size()) * sizeof(Token));
    return tokens;
}

std::uint64_t estimate_output_size(const std::vector<Token>& tokens) { return estimated_output_size(tokens); }

std::uint64_t estimate_output_size(const RunTokens& tokens) { return estimated_output_size(tokens); }

}  // namespace zantibrel
