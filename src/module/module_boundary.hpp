// What every module function does at the interpreter's edge: one str in, one str out, errors raised.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "module/str_text.hpp"

#include "base/utils/stop_check.hpp"

// What every module function does at the edge between the interpreter and
// the C++ code: take its one str argument, hand back a str, and turn every
// failure into a Python exception.

namespace zantibrel {

// The one parameter of a module function, named in argument errors.
struct Parameter {
    const char* function;
    const char* name;
};

// Takes the single argument, by position or by name, and reads the UTF-8
// form of the str into `out` (see StrText), valid for the whole call. On
// failure a Python exception is set (TypeError, or the interpreter's
// UnicodeEncodeError) and false returned.
bool take_str_argument(const Parameter& parameter, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                       StrText& out);

// While alive, the calling thread has let go of the interpreter's lock, so
// other Python threads run while the C++ work goes on; the lock is taken
// back when it goes, also when an exception leaves its scope. Nothing in its
// scope may call the interpreter: it reads only what the call holds (a str
// argument's text never changes) and writes only C++ memory or a new str no
// other thread can see yet.
class InterpreterLockReleased {
public:
    InterpreterLockReleased() : handles_signals_(_PyOS_IsMainThread() != 0), state_(PyEval_SaveThread()) {}
    ~InterpreterLockReleased() { PyEval_RestoreThread(state_); }
    InterpreterLockReleased(const InterpreterLockReleased&) = delete;
    InterpreterLockReleased& operator=(const InterpreterLockReleased&) = delete;

    // Takes the lock back for a moment to run the handlers of the signals
    // that arrived meanwhile; false where one raised: its exception is then
    // set, for the call to return. Only on the thread that let the lock go.
    // Only the interpreter's main thread runs the handlers: on any other
    // the lock is not taken back, as there would be nothing to run.
    bool signals_handled() {
        if (!handles_signals_) return true;
        PyEval_RestoreThread(state_);
        const bool handled = PyErr_CheckSignals() == 0;
        state_ = PyEval_SaveThread();
        return handled;
    }

private:
    // Set before the lock is let go: telling needs it.
    bool handles_signals_;
    PyThreadState* state_;
};

// A new Python str holding the UTF-8 text.
PyObject* to_python_str(std::string_view text);

// Sets `type` with the message prefix + detail and returns nullptr.
PyObject* raise_error(PyObject* type, std::string_view prefix, std::string_view detail);

// Sets the module's panic exception (derived from BaseException) for a
// programming error and returns nullptr.
PyObject* raise_panic(const char* message);

// Runs a module function's body so that no C++ exception reaches the
// interpreter: an allocation failure becomes MemoryError, anything else (a
// FatalError above all) the panic exception.
template <class Body>
PyObject* call_guarded(Body&& body) noexcept {
    try {
        return body();
    } catch (const CallStopped&) {
        // A signal handler raised: its exception is set.
        return nullptr;
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    } catch (const std::exception& e) {
        return raise_panic(e.what());
    } catch (...) {
        return raise_panic("unknown C++ exception");
    }
}

}  // namespace zantibrel
