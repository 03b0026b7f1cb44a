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

// A text that is not all ASCII whose str takes at least its UTF-8's room
// can be written as UTF-8 into the str's own memory and widened there, so
// that the str is all the room it takes. A str of one byte a character
// never has the room.
bool fits_in_own_str(const TextFootprint& footprint);
// The str of a text of that footprint, its characters not yet written.
PyObject* new_restored_str(const TextFootprint& footprint);
// Makes the characters of `str` from the UTF-8 text of `bytes` bytes written
// at the start of its memory. False, with the text left as it was written,
// where it is not well-formed UTF-8 of the str's length. May run without the
// interpreter lock, as no other thread sees the str yet.
bool widen_in_own_memory(PyObject* str, std::size_t bytes);

}  // namespace zantibrel
