#include "core/base/free_heap.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define PELMORA_FREE_HEAP_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELMORA_FREE_HEAP_UNDER_ASAN 1
#endif
#endif

namespace pelmora {
namespace {

long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// What a closed window leaves: many small blocks freed, with a block still
// in use above them, so the heap's top cannot shrink by itself.
TEST(FreeHeap, GivesBackFreedPagesBelowABlockInUse)
{
#ifdef PELMORA_FREE_HEAP_UNDER_ASAN
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine";
#endif
    constexpr std::size_t kBlocks = 32768;
    constexpr std::size_t kBlockSize = 1000; // below every mmap threshold
    std::vector<std::unique_ptr<char[]>> blocks(kBlocks);
    for (auto& block : blocks) {
        block = std::make_unique<char[]>(kBlockSize);
        std::memset(block.get(), 1, kBlockSize);
    }
    const auto kept = std::make_unique<char[]>(kBlockSize);
    std::memset(kept.get(), 1, kBlockSize);
    blocks.clear();
    const long before = ResidentKb();

    ReturnFreeHeap();

    // 32 MB were freed; most of their pages go back.
    EXPECT_GT(before - ResidentKb(), 16 * 1024) << "resident before: " << before << " kB";
}

} // namespace
} // namespace pelmora
