// restored_str: the Python str of a restored text, made from the measure the restore took of it.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "core/rehydration_pipeline/rehydration_pipeline.hpp"

namespace zantibrel {

// The Python str of a restored text, built from the measure the rehydration
// took of it: the str is made at its final size and kind, and the text is
// written into it once. A text that is not well-formed UTF-8 (which no
// restore writes) goes to the interpreter's decoder, which refuses it.
PyObject* restored_str(const RestoredText& restored);
// The same for a text held elsewhere, with its footprint.
PyObject* restored_str(std::string_view text, const TextFootprint& footprint);

}  // namespace zantibrel
