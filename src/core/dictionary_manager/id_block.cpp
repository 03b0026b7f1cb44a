// The calling thread's blocks of ids, kept per manager.

#include "core/dictionary_manager/id_block.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace zantibrel {

namespace {

struct IdBlock {
    std::uint64_t next = 0;
    std::uint64_t end = 0;
};

struct ManagerBlocks {
    std::uint64_t serial = 0;
    std::array<IdBlock, kBlockKinds> blocks{};
};

// A thread keeps the blocks of the managers it used last. Serials are never
// reused, so a block can only ever serve the manager it came from; dropping
// the least recently used one loses nothing but the ids left in it, and keeps
// a long-lived worker from holding an entry for every call it ever served.
constexpr std::size_t kManagersPerThread = 8;

thread_local std::vector<ManagerBlocks> recent_blocks;

ManagerBlocks& blocks_of(std::uint64_t serial) {
    auto it = std::find_if(recent_blocks.begin(), recent_blocks.end(),
                           [serial](const ManagerBlocks& m) { return m.serial == serial; });
    if (it == recent_blocks.end()) {
        if (recent_blocks.size() == kManagersPerThread) recent_blocks.pop_back();
        recent_blocks.insert(recent_blocks.begin(), ManagerBlocks{serial, {}});
        return recent_blocks.front();
    }
    std::rotate(recent_blocks.begin(), it, it + 1);
    return recent_blocks.front();
}

}  // namespace

std::uint64_t take_block_id(std::uint64_t manager_serial, std::size_t kind, std::atomic<std::uint64_t>& counter) {
    IdBlock& block = blocks_of(manager_serial).blocks[kind];
    if (block.next >= block.end) {
        block.next = counter.fetch_add(kIdBlockSize, std::memory_order_relaxed);
        block.end = block.next + kIdBlockSize;
    }
    return block.next++;
}

}  // namespace zantibrel
