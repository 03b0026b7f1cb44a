#include "base/utils/freed_pages.hpp"

// Any standard header says whether the C library is glibc.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zantibrel {

void return_freed_pages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace zantibrel
