#include "module/restored_str.hpp"

#include "module/str_of_utf8.hpp"

namespace zantibrel {

PyObject* restored_str(const RestoredText& restored) {
    return str_of_measured_utf8(restored.text, restored.footprint);
}

}  // namespace zantibrel
