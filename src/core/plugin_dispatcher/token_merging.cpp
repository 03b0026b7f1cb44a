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

// How many tokens batch_text_tokens makes of `tokens`.
std::size_t batched_count(std::vector<Token>& tokens) {
    std::size_t count = 0;
    for (auto run = tokens.begin(); run != tokens.end();) {
        if (!run->is_text()) {
            ++count;
            ++run;
            continue;
        }
        const auto end = text_run_end(run, tokens.end());
        if (std::any_of(run, end, [](const Token& token) { return !token.text_value().empty(); })) ++count;
        run = end;
    }
    return count;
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
    // Merged in place: the tokens are never held twice, and each run of texts
    // is gathered into its first string, grown once to the run's size.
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
        std::string& text = text_of(*run);
        text.reserve(bytes);
        for (auto it = run + 1; it != end; ++it) text += it->text_value();
        keep(run);
        run = end;
    }
    tokens.erase(kept, tokens.end());
    return tokens;
}

std::vector<Token> batch_text_tokens(std::vector<Token> tokens) {
    std::vector<Token> batched;
    if (tokens.empty()) return batched;
    // Sized once: a chunk's list lives until the chunks are joined, and
    // growing it by doubling would keep up to half of it spare, besides the
    // lists it outgrew.
    batched.reserve(batched_count(tokens));
    auto run = tokens.begin();
    while (run != tokens.end()) {
        if (!run->is_text()) {
            batched.push_back(std::move(*run++));
            continue;
        }
        const auto end = text_run_end(run, tokens.end());
        // Each run's text is gathered into a string of just its size: one
        // allocation, and no spare room kept alive in the result.
        std::size_t bytes = 0;
        for (auto it = run; it != end; ++it) bytes += it->text_value().size();
        if (bytes > 0 && end - run == 1) {
            batched.push_back(std::move(*run));
        } else if (bytes > 0) {
            std::string text;
            text.reserve(bytes);
            for (auto it = run; it != end; ++it) text += it->text_value();
            batched.push_back(Token::text(std::move(text)));
        }
        run = end;
    }
    // The emptied list's pages go back now: a worker holds on to what it
    // frees until the call ends, and each worker's list would stay resident
    // on top of every chunk's tokens.
    tokens.clear();
    return_pages_of_block(tokens.data(), tokens.capacity() * sizeof(Token));
    return batched;
}

std::uint64_t estimate_output_size(const std::vector<Token>& tokens) { return estimated_output_size(tokens); }

std::uint64_t estimate_output_size(const RunTokens& tokens) { return estimated_output_size(tokens); }

}  // namespace zantibrel
