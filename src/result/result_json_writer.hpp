// The compact JSON text of a result, and the plans that let it be written on all cores.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "result/compression_output.hpp"

namespace zantibrel {

// The compact JSON text of a result: every field of every record in
// declaration order, no white space; each run of Text tokens is written as
// one Text token holding their texts in order. Cannot fail: every key is a string and a
// non-finite ratio is written as null.
std::string write_compression_output(const CompressionOutput& output);

// The byte size of that text, and whether every byte of it is ASCII, found
// without building it, so the text can be written once into memory of its
// final size (such as the Python string that returns it). Of a text that is
// not all ASCII, also how many of its bytes continue a character and how
// many bytes its widest character takes in a Python string (1, 2 or 4), so
// that string can be made at its final length and kind before the text is
// written.
struct JsonTextShape {
    std::size_t size = 0;
    bool ascii = true;
    std::size_t continuation_bytes = 0;
    std::uint8_t char_width = 1;

    std::size_t chars() const { return size - continuation_bytes; }
    JsonTextShape& operator+=(const JsonTextShape& more);
};

// What measuring learns about the long lists of a result (the byte size of
// each range of items), so that writing can put the ranges in place at once
// on all cores.
struct JsonListPlans {
    std::vector<std::vector<std::size_t>> sizes;
};

JsonTextShape measure_compression_output(const CompressionOutput& output, JsonListPlans& plans);
JsonTextShape measure_compression_output(const RunCompressionOutput& output, JsonListPlans& plans);

// Writes the text into `buffer`, which holds exactly the size measured with
// `plans`.
void write_compression_output_into(const CompressionOutput& output, const JsonListPlans& plans, char* buffer);
// The same text, from an output the caller is done with: each Text token's
// text is released once written, and the numbered sections' lists the pages
// of their entries as they are written (the output then holds none), so the
// result does not sit beside them all.
void write_compression_output_releasing(RunCompressionOutput& output, const JsonListPlans& plans, char* buffer);
// The same text in one pass, into a string that grows as it is written: for
// a small result, whose measuring would cost more than the string's regrowth.
std::string write_compression_output_releasing(RunCompressionOutput& output);

// A JSON string literal: quote and backslash escaped, control characters as
// \b \t \n \f \r or \u00xx (lowercase hex), everything else as its own bytes.
void append_json_string(std::string& out, std::string_view text);

}  // namespace zantibrel
