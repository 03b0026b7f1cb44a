// StrText: the UTF-8 text of a str argument, valid for the whole call.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <memory>
#include <string_view>

namespace zantibrel {

// The UTF-8 text of a str argument, valid for the whole call: the str's own
// UTF-8 form where it has one or a small one is cheap to make, else a form
// encoded on all cores that this holder owns and the call frees.
class StrText {
public:
    std::string_view view() const { return view_; }

    // Reads `str`; on failure the interpreter's error is set (a lone
    // surrogate gives its UnicodeEncodeError) and false returned.
    bool read(PyObject* str);
    // Lets the UTF-8 form go once nothing reads it; the view is then empty.
    void release() {
        view_ = {};
        encoded_.reset();
    }

private:
    std::string_view view_;
    std::unique_ptr<char[]> encoded_;
};

}  // namespace zantibrel
