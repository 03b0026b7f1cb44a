// The arena: scratch memory of one slice's compaction, released as a whole once the slice is done.
#pragma once

#include <memory_resource>

namespace zantibrel {

// Scratch memory of one slice's compaction, released as a whole once the
// slice is done (the parallel road's chunks release theirs at the chunk's
// end): nothing a slice leaves behind may point into it.
using Arena = std::pmr::memory_resource;

}  // namespace zantibrel
