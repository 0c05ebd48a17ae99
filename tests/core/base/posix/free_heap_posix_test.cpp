#include "core/base/free_heap.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The address and thread sanitizers bring allocators of their own, which
// neither glibc's trim nor its arena limit reaches.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PELMORA_FREE_HEAP_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PELMORA_FREE_HEAP_UNDER_SANITIZER 1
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
#ifdef PELMORA_FREE_HEAP_UNDER_SANITIZER
    GTEST_SKIP() << "a sanitizer's allocator keeps freed memory its own way";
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

// The heaps glibc has made so far, as malloc_info lists them.
int HeapCount()
{
    char* text = nullptr;
    std::size_t length = 0;
    FILE* stream = ::open_memstream(&text, &length);
    ::malloc_info(0, stream);
    std::fclose(stream);
    const std::string info(text, length);
    std::free(text); // NOLINT(cppcoreguidelines-no-malloc): open_memstream's buffer
    int count = 0;
    for (std::size_t at = info.find("<heap nr="); at != std::string::npos;
         at = info.find("<heap nr=", at + 1)) {
        ++count;
    }
    return count;
}

// How many heaps a process has once a second thread allocated, in a child
// so that this test's own heaps do not count.
int HeapsWithASecondThread(bool oneHeap)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (oneHeap) {
            UseOneHeap();
        }
        std::thread([] { std::make_unique<char[]>(1000)[0] = 1; }).join();
        ::_exit(HeapCount());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST(FreeHeap, EveryThreadAllocatesFromTheOneHeap)
{
#ifdef PELMORA_FREE_HEAP_UNDER_SANITIZER
    GTEST_SKIP() << "a sanitizer's allocator has heaps of its own";
#endif
    EXPECT_EQ(HeapsWithASecondThread(true), 1);
    EXPECT_EQ(HeapsWithASecondThread(false), 2) << "the count tells heaps apart";
}

} // namespace
} // namespace pelmora
