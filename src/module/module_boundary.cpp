// The edge between the interpreter and the C++ code: arguments, results and errors of module calls.

#include "module/module_boundary.hpp"

#include <cstring>

#include "base/utils/ascii_classes.hpp"

namespace zantibrel {
namespace {

bool is_parameter_name(PyObject* keyword, const char* name) {
    return PyUnicode_CompareWithASCIIString(keyword, name) == 0;
}

// The argument object (borrowed), or nullptr with TypeError set.
PyObject* single_argument(const Parameter& p, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    if (nargs > 1) {
        PyErr_Format(PyExc_TypeError, "%s() takes exactly one argument '%s' (%zd positional arguments given)",
                     p.function, p.name, nargs);
        return nullptr;
    }
    PyObject* found = nargs == 1 ? args[0] : nullptr;
    const Py_ssize_t keyword_count = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
    for (Py_ssize_t i = 0; i < keyword_count; ++i) {
        PyObject* keyword = PyTuple_GET_ITEM(kwnames, i);
        if (!is_parameter_name(keyword, p.name)) {
            PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%U'", p.function, keyword);
            return nullptr;
        }
        if (found) {
            PyErr_Format(PyExc_TypeError, "argument for %s() given by name ('%s') and position (1)", p.function,
                         p.name);
            return nullptr;
        }
        found = args[nargs + i];
    }
    if (!found) {
        PyErr_Format(PyExc_TypeError, "%s() missing required argument '%s' (pos 1)", p.function, p.name);
    }
    return found;
}

PyObject* panic_exception_type() {
    // Created once and kept for the life of the process, like the pattern
    // statics: the module itself holds no state.
    static PyObject* type =
        PyErr_NewExceptionWithDoc("zantibrel.PanicException", "A programming error inside zantibrel stopped the call.",
                                  PyExc_BaseException, nullptr);
    return type;
}

}  // namespace

bool take_str_argument(const Parameter& parameter, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                       StrText& out) {
    PyObject* argument = single_argument(parameter, args, nargs, kwnames);
    if (!argument) return false;
    if (!PyUnicode_Check(argument)) {
        PyErr_Format(PyExc_TypeError, "%s() argument '%s' must be str, not %.200s", parameter.function, parameter.name,
                     Py_TYPE(argument)->tp_name);
        return false;
    }
    return out.read(argument);
}

PyObject* to_python_str(std::string_view text) {
    const auto size = static_cast<Py_ssize_t>(text.size());
    // An ASCII text (a result mostly is) is copied as it stands, after one
    // quick test of its high bits, rather than decoded byte by byte.
    if (!is_ascii_text(text)) return PyUnicode_FromStringAndSize(text.data(), size);
    PyObject* str = PyUnicode_New(size, 127);
    if (str) std::memcpy(PyUnicode_1BYTE_DATA(str), text.data(), text.size());
    return str;
}

PyObject* raise_error(PyObject* type, std::string_view prefix, std::string_view detail) {
    std::string message(prefix);
    message += detail;
    PyObject* text = to_python_str(message);
    if (!text) return nullptr;
    PyErr_SetObject(type, text);
    Py_DECREF(text);
    return nullptr;
}

PyObject* raise_panic(const char* message) {
    PyObject* type = panic_exception_type();
    if (!type) return nullptr;  // creating the type failed and set its own error
    PyErr_SetString(type, message);
    return nullptr;
}

}  // namespace zantibrel
