// KeywordOpenings: where a keyword of an automaton may begin, sixteen places a step.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/utils/aho_corasick.hpp"
#include "base/utils/byte_set_by_halves.hpp"
#include "base/utils/fatal_error.hpp"
#include "base/utils/wide_byte_steps.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zantibrel {

// Where a keyword of an automaton may begin: a byte that begins some keyword
// followed by a byte that is second in some keyword, sixteen places a step.
// Handed to `AhoCorasick::for_each_match` as its `next_start`, it passes over
// the stretches where the automaton's own skip would stop at every byte that
// begins a keyword (an 'l' or an 'm' every twenty bytes of log text) only to
// leave it at the next. The keywords (two bytes or more) have `Firsts`
// distinct first and `Seconds` distinct second bytes, a letter in either
// case counted once where the search ignores case, so that a step compares
// each of them once (a wide step looks each byte up in two small tables
// instead, whatever the number).
template <std::size_t Firsts, std::size_t Seconds>
class KeywordOpenings {
public:
    KeywordOpenings(const AhoCorasick& search, std::span<const std::string_view> keywords)
        : search_(&search), case_bit_(search.case_mode() == AhoCorasick::CaseMode::AsciiInsensitive ? kCaseBit : 0) {
        std::size_t firsts = 0;
        std::size_t seconds = 0;
        for (const std::string_view keyword : keywords) {
            if (keyword.size() < 2) throw FatalError("a keyword looked for by its opening is shorter than two bytes");
            add(firsts_, firsts, folded(keyword[0]));
            add(seconds_, seconds, folded(keyword[1]));
            // Eight high halves serve every set of bytes folded to small
            // letters, whose high halves all hold the case bit.
            if (!first_byte_set_.add(folded(keyword[0])) || !second_byte_set_.add(folded(keyword[1]))) {
                throw FatalError("the keywords' opening bytes have more than eight high halves");
            }
            second_bytes_[folded(keyword[1])] = true;
        }
        if (firsts != Firsts || seconds != Seconds) {
            throw FatalError("the keywords' openings are of another number of bytes");
        }
#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
        wide_steps_ = processor_takes_wide_byte_steps();
#endif
    }

    // One scan of one text, which remembers the step it read last: a walk
    // asks again just after each place it was given.
    class Scan {
    public:
        explicit Scan(const KeywordOpenings& openings) : openings_(&openings) {}

        // The first position at or after `from` where a keyword may begin:
        // its byte begins a keyword and the next may follow it; text.size()
        // for none.
        std::size_t operator()(std::string_view text, std::size_t from) {
            while (true) {
                if (from >= step_at_ && from < step_end_) {
                    for (unsigned places = step_places_ & (~0u << (from - step_at_)); places != 0;
                         places &= places - 1) {
                        const std::size_t at = step_at_ + static_cast<std::size_t>(std::countr_zero(places));
                        if (openings_->search_->starts_keyword(text[at])) return at;
                    }
                    from = step_end_;
                }
                const Step step = openings_->next_step(text, from);
                if (step.places == 0) return openings_->next_one_by_one(text, step.at);
                from = step.at;
                step_at_ = step.at;
                step_end_ = step.at + kStep;
                step_places_ = step.places;
            }
        }

    private:
        const KeywordOpenings* openings_;
        // The step read last, [step_at_, step_end_): none before the first.
        std::size_t step_at_ = 0;
        std::size_t step_end_ = 0;
        // Bit i: a keyword may begin at step_at_ + i.
        unsigned step_places_ = 0;
    };

    Scan scan() const { return Scan(*this); }

private:
    static constexpr std::size_t kStep = 16;
    // Setting bit 0x20 turns an ASCII capital into its small letter; a byte
    // that is no letter may meet a keyword's byte this way too, which only
    // adds places to look at.
    static constexpr unsigned char kCaseBit = 0x20;

    // A byte repeated across two steps, so that a wide step reads it whole.
    struct alignas(2 * kStep) Lane : std::array<unsigned char, 2 * kStep> {};

    unsigned char folded(char byte) const { return static_cast<unsigned char>(byte) | case_bit_; }

    template <std::size_t Size>
    static void add(std::array<Lane, Size>& lanes, std::size_t& count, unsigned char byte) {
        for (std::size_t i = 0; i < count && i < Size; ++i) {
            if (lanes[i][0] == byte) return;
        }
        if (count < Size) lanes[count].fill(byte);
        ++count;
    }

    bool opens_keyword(std::string_view text, std::size_t at) const {
        return search_->starts_keyword(text[at]) && second_bytes_[folded(text[at + 1])];
    }

    // A step and the places in it where a keyword may begin.
    struct Step {
        std::size_t at;
        unsigned places;
    };

    // The first step, from `from` on, that holds a place; else the step
    // where too few bytes are left for a whole one (a step reads the byte
    // after its last place), without places. The steps that hold none are
    // passed over in a loop that stores nothing, so the byte lanes stay in
    // registers from one step to the next.
    Step next_step_with_places(std::string_view text, std::size_t from) const {
        for (; from + kStep + 1 <= text.size(); from += kStep) {
            if (const unsigned places = step_places(text, from); places != 0) return {from, places};
        }
        return {from, 0};
    }

    Step next_step(std::string_view text, std::size_t from) const {
#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
        if (wide_steps_) return next_wide_step_with_places(text, from);
#endif
        return next_step_with_places(text, from);
    }

#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
    // The same as next_step_with_places, two steps at a time where the
    // processor compares thirty-two bytes at once: the pass over a text
    // without openings then takes half the instructions. The steps left at
    // the end are read one at a time.
    __attribute__((target("avx2"))) Step next_wide_step_with_places(std::string_view text, std::size_t from) const {
        const __m256i case_bit = _mm256_set1_epi8(static_cast<char>(case_bit_));
        for (; from + 2 * kStep + 1 <= text.size(); from += 2 * kStep) {
            const __m256i bytes =
                _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + from)), case_bit);
            const __m256i next =
                _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + from + 1)), case_bit);
            const __m256i no_place = _mm256_or_si256(first_byte_set_.outside(bytes), second_byte_set_.outside(next));
            const auto places = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(no_place));
            if (places == 0) continue;
            const auto first_step = static_cast<unsigned>(places & 0xFFFFu);
            if (first_step != 0) return {from, first_step};
            return {from + kStep, static_cast<unsigned>(places >> kStep)};
        }
        return next_step_with_places(text, from);
    }
#endif

    std::size_t next_one_by_one(std::string_view text, std::size_t from) const {
        for (; from + 1 < text.size(); ++from) {
            if (opens_keyword(text, from)) return from;
        }
        // A keyword of two bytes or more begins at no later place.
        return text.size();
    }

    // One bit for each of the sixteen places at `at` whose byte and the next
    // are among the first and second bytes (after folding case, where the
    // search ignores it).
    unsigned step_places(std::string_view text, std::size_t at) const {
#if defined(__SSE2__)
        const __m128i case_bit = _mm_set1_epi8(static_cast<char>(case_bit_));
        const __m128i bytes =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at)), case_bit);
        const __m128i next =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + 1)), case_bit);
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(any_equal(bytes, firsts_), any_equal(next, seconds_))));
#else
        unsigned places = 0;
        for (std::size_t i = 0; i < kStep; ++i) places |= static_cast<unsigned>(opens_keyword(text, at + i)) << i;
        return places;
#endif
    }

#if defined(__SSE2__)
    template <std::size_t Size>
    static __m128i any_equal(__m128i bytes, const std::array<Lane, Size>& lanes) {
        __m128i equal = _mm_setzero_si128();
        for (const Lane& lane : lanes) {
            equal = _mm_or_si128(equal,
                                 _mm_cmpeq_epi8(bytes, _mm_load_si128(reinterpret_cast<const __m128i*>(lane.data()))));
        }
        return equal;
    }
#endif

    const AhoCorasick* search_;
    unsigned char case_bit_;
    std::array<Lane, Firsts> firsts_{};
    std::array<Lane, Seconds> seconds_{};
    std::array<bool, 256> second_bytes_{};
    ByteSetByHalves first_byte_set_;
    ByteSetByHalves second_byte_set_;
#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
    bool wide_steps_ = false;
#endif
};

}  // namespace zantibrel
