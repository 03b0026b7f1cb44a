// PipelineError: the compression pipeline's error, each variant with its detail.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/content_analyzer/analyzer_error.hpp"
#include "core/stream_reader/stream_error.hpp"

namespace zantibrel {

// The pipeline's error. Every variant carries a detail, which is the display
// form of the underlying error (or plain text), so the whole error displays
// as "E_PIPELINE_<WHAT>:<detail>", e.g. "E_PIPELINE_STREAM:E_STREAM_IO:...".
class PipelineError {
public:
    enum class Kind : std::uint8_t { Stream, Slicer, Analyzer, Dispatcher, Dictionary, Dedup, Io, Custom };

    static PipelineError stream(const StreamError& error) { return {Kind::Stream, error.display()}; }
    static PipelineError slicer(std::string text) { return {Kind::Slicer, std::move(text)}; }
    static PipelineError analyzer(const AnalyzerError& error) { return {Kind::Analyzer, error.display()}; }
    static PipelineError dispatcher(std::string text) { return {Kind::Dispatcher, std::move(text)}; }
    // Takes the dictionary error's display form ("E_DICT_...").
    static PipelineError dictionary(std::string dictionary_error) {
        return {Kind::Dictionary, std::move(dictionary_error)};
    }
    static PipelineError dedup(std::string text) { return {Kind::Dedup, std::move(text)}; }
    // Takes the I/O error's message text.
    static PipelineError io(std::string message) { return {Kind::Io, std::move(message)}; }
    static PipelineError custom(std::string text) { return {Kind::Custom, std::move(text)}; }

    Kind kind() const { return kind_; }
    const std::string& detail() const { return detail_; }
    std::string_view code() const;
    std::string display() const;

    friend bool operator==(const PipelineError&, const PipelineError&) = default;

private:
    PipelineError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {}

    Kind kind_;
    std::string detail_;
};

}  // namespace zantibrel
