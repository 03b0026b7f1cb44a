// The extension module zantibrel: compress(text) and decompress(output_json).

#include <memory>
#include <optional>
#include <utility>

#include <oneapi/tbb/task_group.h>

#include "module/module_boundary.hpp"
#include "module/restored_str.hpp"
#include "module/signal_stop.hpp"

#include "core/compression_pipeline/compression_pipeline.hpp"
#include "core/rehydration_pipeline/rehydration_pipeline.hpp"
#include "base/utils/freed_pages.hpp"
#include "plugins/registry.hpp"
#include "result/result_json_reader.hpp"
#include "result/result_json_writer.hpp"

namespace zantibrel {
namespace {

constexpr Parameter kCompressParameter{"compress", "text"};
constexpr Parameter kDecompressParameter{"decompress", "output_json"};

// A call on at least this much text is large: what its pipeline freed goes
// back to the system before the result is written, so the result does not
// come on top of it, and its result is measured first, so that it is
// written once, into memory of its final size. A small call's pages the next
// call reuses, and its result is written in one pass and copied into the
// Python str, which costs less than measuring it.
constexpr std::size_t kLargeCallFrom = std::size_t{64} << 10;

// Both functions release the records and the pipeline before a result
// leaves them, so a large result is not held twice at its peak. A result
// that is all ASCII (the common case) is written once, straight into the
// Python str of its measured size; any other is written into the str's
// memory too where it fits there, else into one exactly sized text, and
// made into the str's characters from it.
PyObject* small_result_str(std::optional<RunCompressionOutput>& output) {
    const std::string json = write_compression_output_releasing(*output);
    output.reset();
    return to_python_str(json);
}

// Frees a written result, its tokens on all cores.
void free_written_result(std::optional<RunCompressionOutput>& output) {
    output->tokens.free_on_all_cores();
    output.reset();
}

// Before the str of a result that is not all ASCII takes its memory (two or
// four bytes a character), the argument and the written tokens are gone and
// their pages returned, so the str comes on top of nothing but the result.
void free_all_but_the_result(oneapi::tbb::task_group& freeing, std::optional<RunCompressionOutput>& output) {
    freeing.wait();
    free_written_result(output);
    return_freed_pages();
}

// A result that is not all ASCII is written as UTF-8 into its str's own
// memory where it fits there, and widened in place: the str is then all the
// room it takes. Any other is written into one exactly sized text, from
// which the str is made. Either str is made as a restored text's is, at its
// final size and kind, rather than by the interpreter's decoder on one core.
PyObject* non_ascii_result_str(std::optional<RunCompressionOutput>& output, const JsonListPlans& plans,
                               const TextFootprint& footprint, oneapi::tbb::task_group& freeing) {
    if (fits_in_own_str(footprint)) {
        PyObject* str = new_restored_str(footprint);
        bool widened = false;
        {
            const InterpreterLockReleased released;
            if (str) write_compression_output_releasing(*output, plans, static_cast<char*>(PyUnicode_DATA(str)));
            free_all_but_the_result(freeing, output);
            widened = str && widen_in_own_memory(str, footprint.bytes);
        }
        if (!str || widened) return str;
        // Not well-formed UTF-8, which no result holds: refused by the decoder.
        PyObject* decoded = to_python_str(std::string_view(static_cast<char*>(PyUnicode_DATA(str)), footprint.bytes));
        Py_DECREF(str);
        return decoded;
    }
    // The text is written into room nothing fills first: filling it would
    // take the first touch of all its pages on this thread alone, while the
    // writer touches them on all cores.
    std::unique_ptr<char[]> json;
    {
        const InterpreterLockReleased released;
        json = std::make_unique_for_overwrite<char[]>(footprint.bytes);
        write_compression_output_releasing(*output, plans, json.get());
        free_all_but_the_result(freeing, output);
    }
    return restored_str(std::string_view(json.get(), footprint.bytes), footprint);
}

// A large call frees what it no longer needs on a worker while its own
// thread goes on, as freeing takes one core for many milliseconds (~7 ms
// for the 100 MB UTF-8 form of an argument). The pages the pipeline freed go
// back to the system while the result is measured (a walk of every worker's
// heap, ~4 ms on eight cores), before the str takes its memory. The argument
// goes while the result is written and is gone before the str takes its
// memory; an ASCII result's tokens, for which the argument's going made
// room, go once it is written into its str.
PyObject* large_result_str(std::optional<RunCompressionOutput>& output, StrText& argument) {
    oneapi::tbb::task_group freeing;
    JsonListPlans plans;
    JsonTextShape shape;
    {
        const InterpreterLockReleased released;
        oneapi::tbb::task_group returning;
        returning.run([] { return_freed_pages(); });
        // The tokens own their texts, so the argument can go while the
        // result is measured and written.
        freeing.run([&argument] { argument.release(); });
        shape = measure_compression_output(*output, plans);
        returning.wait();
    }
    if (!shape.ascii) {
        return non_ascii_result_str(output, plans, {shape.size, shape.chars(), shape.char_width, false}, freeing);
    }
    PyObject* str = PyUnicode_New(static_cast<Py_ssize_t>(shape.size), 127);
    const InterpreterLockReleased released;
    if (str) write_compression_output_releasing(*output, plans, reinterpret_cast<char*>(PyUnicode_1BYTE_DATA(str)));
    freeing.wait();
    free_written_result(output);
    return str;
}

// Runs, with the lock held, the handlers of the signals that arrived while
// the work ran, before the result is written: true where one raised, its
// exception then set for the call to return instead of the result.
bool stopped_by_signal() { return PyErr_CheckSignals() != 0; }

// Every call reads the one configuration, built on the first.
const std::shared_ptr<const PipelineConfig>& module_config() {
    static const std::shared_ptr<const PipelineConfig> config = [] {
        PipelineConfig defaults = PipelineConfig::defaults();
        // The result writer gathers the runs of Text tokens as it writes.
        defaults.merges_text_runs = false;
        return std::make_shared<const PipelineConfig>(std::move(defaults));
    }();
    return config;
}

PyObject* compress(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    return call_guarded([&]() -> PyObject* {
        StrText argument;
        if (!take_str_argument(kCompressParameter, args, nargs, kwnames, argument)) return nullptr;
        const std::string_view text = argument.view();
        std::optional<RunCompressionOutput> output;
        std::string failure;
        {
            InterpreterLockReleased released;
            SignalStop stop(released);
            CompressionPipeline pipeline(module_config(), builtin_call_plugins(), PipelineMetrics(MetricsSettings{}));
            pipeline.stop_when(stop);
            // A str's text is valid UTF-8: one holding a lone surrogate was
            // refused. The pipeline serves this call alone.
            auto compressed = std::move(pipeline).compress_valid_utf8_in_runs(text);
            if (compressed) {
                output = std::move(compressed).value();
            } else {
                failure = compressed.error().display();
            }
        }
        if (!output) return raise_error(PyExc_RuntimeError, "Compression error: ", failure);
        if (stopped_by_signal()) return nullptr;
        // Writing a result cannot fail, so no serialisation error is raised.
        return text.size() < kLargeCallFrom ? small_result_str(output) : large_result_str(output, argument);
    });
}

PyObject* decompress(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    return call_guarded([&]() -> PyObject* {
        StrText argument;
        if (!take_str_argument(kDecompressParameter, args, nargs, kwnames, argument)) return nullptr;
        const std::string_view json = argument.view();
        RestoredText restored;
        // The failure to raise, if any, and its kind.
        PyObject* failure_type = nullptr;
        std::string failure;
        {
            InterpreterLockReleased released;
            SignalStop stop(released);
            auto output = read_compression_output_runs(json);
            // Between reading the result and restoring its text.
            stop_if_asked(&stop);
            if (!output) {
                failure_type = PyExc_ValueError;
                failure = "Deserialize error: " + output.error().display();
            } else {
                RehydrationPipeline pipeline(std::move(output.value().dictionary), builtin_call_plugins());
                pipeline.stop_when(stop);
                auto rehydrated =
                    pipeline.rehydrate_measured(TokenRuns(output.value().tokens.runs()), output.value().metadata);
                output.value().tokens.free_on_all_cores();
                if (rehydrated) {
                    restored = std::move(rehydrated).value();
                } else {
                    failure_type = PyExc_RuntimeError;
                    failure = "Decompression error: " + rehydrated.error().display();
                }
            }
        }
        if (failure_type) return raise_error(failure_type, "", failure);
        if (stopped_by_signal()) return nullptr;
        return restored_str(restored);
    });
}

template <class F>
PyCFunction as_method(F* function) {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

// The leading "name(params)\n--\n\n" is the interpreter's text-signature form.
PyMethodDef module_functions[] = {
    {"compress", as_method(compress), METH_FASTCALL | METH_KEYWORDS, "compress(text)\n--\n\n"},
    {"decompress", as_method(decompress), METH_FASTCALL | METH_KEYWORDS, "decompress(output_json)\n--\n\n"},
};

// The module's __all__, created when the module has none.
PyObject* all_names(PyObject* module) {
    PyObject* dict = PyModule_GetDict(module);
    PyObject* all = PyDict_GetItemString(dict, "__all__");
    if (all) {
        if (PyList_Check(all)) return all;
        PyErr_SetString(PyExc_TypeError, "__all__ must be a list");
        return nullptr;
    }
    all = PyList_New(0);
    if (!all) return nullptr;
    const int added = PyModule_AddObjectRef(module, "__all__", all);
    Py_DECREF(all);
    return added == 0 ? all : nullptr;
}

int add_function(PyObject* module, PyObject* module_name, PyObject* all, PyMethodDef& def) {
    PyObject* function = PyCFunction_NewEx(&def, module, module_name);
    if (!function) return -1;
    int status = PyModule_AddObjectRef(module, def.ml_name, function);
    Py_DECREF(function);
    if (status != 0) return -1;
    PyObject* name = PyUnicode_FromString(def.ml_name);
    if (!name) return -1;
    status = PyList_Append(all, name);
    Py_DECREF(name);
    return status;
}

int module_exec(PyObject* module) {
    if (!PyModule_Check(module)) {
        PyErr_SetString(PyExc_TypeError, "zantibrel: module_exec needs a module object");
        return -1;
    }
    PyObject* all = all_names(module);  // borrowed from the module
    if (!all) return -1;
    PyObject* module_name = PyModule_GetNameObject(module);
    if (!module_name) return -1;
    int status = 0;
    for (PyMethodDef& def : module_functions) {
        status = add_function(module, module_name, all, def);
        if (status != 0) break;
    }
    Py_DECREF(module_name);
    return status;
}

PyModuleDef_Slot module_slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(module_exec)},
    {0, nullptr},
};

PyModuleDef module_definition = {
    PyModuleDef_HEAD_INIT,
    "zantibrel",
    "Zantibrel Python Bindings",
    0,
    nullptr,
    module_slots,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace
}  // namespace zantibrel

PyMODINIT_FUNC PyInit_zantibrel(void) { return PyModuleDef_Init(&zantibrel::module_definition); }
