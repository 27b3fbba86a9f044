#include "platform/base/WorkerHeap.h"

#include "platform/base/HeapArena.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Address space for one worker's blocks; only the pages it touches are ever made.
constexpr std::size_t WorkerReserve = std::size_t{64} << 30;

// The worker's arena, made in place when the worker starts and never destroyed: operator
// delete may run for its blocks until the process ends. A worker forked by a worker makes a
// new one over the old; the old one's blocks are then the build's.
struct Heap {
    std::atomic<bool> InWorker{false};
    unsigned Generation = 0;
    alignas(HeapArena) unsigned char Storage[sizeof(HeapArena)]{};
};
constinit Heap g_heap;

HeapArena& Arena() {
    return *std::launder(reinterpret_cast<HeapArena*>(g_heap.Storage));
}

bool InWorker() {
    return g_heap.InWorker.load(std::memory_order_relaxed);
}

void* AllocateFromLibrary(std::size_t bytes) {
    for (;;) {
        if (void* block = std::malloc(bytes == 0 ? 1 : bytes))
            return block;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void* Allocate(std::size_t bytes) {
    if (InWorker())
        if (void* block = Arena().Allocate(bytes))
            return block;
    // The build's own process, or a worker whose arena cannot give the block (it has no
    // range, or the range is used up): the C library's block, which a worker never frees.
    return AllocateFromLibrary(bytes);
}

void Release(void* block) noexcept {
    if (!block)
        return;
    if (!InWorker())
        std::free(block);
    else if (Arena().Owns(block))
        Arena().Free(block);
}

} // namespace

void WorkerHeap::Start() {
    new (g_heap.Storage) HeapArena(WorkerReserve);
    ++g_heap.Generation;
    // A process stays a worker once it is one: a block of an earlier arena must never reach
    // free().
    if (Arena().Reserved())
        g_heap.InWorker.store(true, std::memory_order_relaxed);
}

unsigned WorkerHeap::Generation() {
    return g_heap.Generation;
}

// The program's operator new and delete: the C library's allocator, or the worker's heap.
// Every form is defined, though the standard library's array, sized and nothrow forms call the
// plain ones: the sanitizers' runtime defines every form of its own, and a block would then be
// made by one allocator and given back to the other.
void* operator new(std::size_t bytes) {
    return Allocate(bytes);
}
void* operator new[](std::size_t bytes) {
    return Allocate(bytes);
}
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    try {
        return Allocate(bytes);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
    return operator new(bytes, std::nothrow);
}
void operator delete(void* block) noexcept {
    Release(block);
}
void operator delete[](void* block) noexcept {
    Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    Release(block);
}
