#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <string_view>

#include "core/rehydration_pipeline/restore_bound.hpp"

namespace zantibrel {

// The Python str of a UTF-8 text whose footprint is known: the str is made
// at its final size and kind, and the text is written into it once. A text
// that is not well-formed UTF-8 goes to the interpreter's decoder, which
// refuses it with its own error.
PyObject* str_of_measured_utf8(std::string_view text, const TextFootprint& footprint);

// The same for a large text not yet measured: it is measured and written a
// piece per task, each piece a run of whole characters placed by the
// characters before it, where the interpreter's decoder would read it all
// on one core.
PyObject* str_of_utf8_on_all_cores(std::string_view text);

}  // namespace zantibrel
