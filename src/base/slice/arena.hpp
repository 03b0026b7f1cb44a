#pragma once

#include <memory_resource>

namespace zantibrel {

// Scratch memory of one run or chunk, released as a whole at its end.
using Arena = std::pmr::memory_resource;

}  // namespace zantibrel
