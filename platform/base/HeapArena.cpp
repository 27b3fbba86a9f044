/*
 * Carves blocks off the front of one anonymous mapping and recycles freed ones through a linked
 * list per size class. The header before each block holds its class index, which is how Free finds
 * the list without being told a size. m_busy guards m_next and the lists; the bounds stay fixed
 * after construction.
 */
#include "platform/base/HeapArena.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>

namespace {
constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20;
}

HeapArena::HeapArena(std::size_t reserve) {
    // Mapped a huge page larger, then cut to a range that starts on a huge page's boundary.
    const std::size_t bytes = reserve + HugePage;
    void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED)
        return;
    char* const first = static_cast<char*>(mapping);
    // Distance up to the next huge page boundary: a mapping at 5 MiB gives 1 MiB, and the other
    // spare 1 MiB is cut from the tail.
    const std::size_t before =
        ((reinterpret_cast<std::uintptr_t>(first) + HugePage - 1) & ~(HugePage - 1)) -
        reinterpret_cast<std::uintptr_t>(first);
    if (before > 0)
        munmap(first, before);
    // before is less than HugePage, so this length is never zero.
    munmap(first + before + reserve, HugePage - before);
    m_begin = first + before;
    m_next = m_begin;
    m_end = m_begin + reserve;
    // Advice only: without it the arena works in small pages.
    madvise(m_begin, reserve, MADV_HUGEPAGE);
}

HeapArena::~HeapArena() {
    if (m_begin)
        munmap(m_begin, static_cast<std::size_t>(m_end - m_begin));
}

// For 300 bytes, exponent is 8, power 256, quarter 64 and part 1, giving index 16 and 320 bytes.
// LargestBlock gets index 143, the last entry of m_free.
HeapArena::SizeClass HeapArena::ClassOf(std::size_t bytes) {
    if (bytes <= SmallLimit) {
        const std::size_t steps = bytes == 0 ? 1 : (bytes + SmallStep - 1) / SmallStep;
        return {steps - 1, steps * SmallStep};
    }
    // bytes lies in (power, 2 * power]: four classes split that span evenly.
    const int exponent = std::bit_width(bytes - 1) - 1;
    const std::size_t power = std::size_t{1} << exponent;
    const std::size_t quarter = power / 4;
    const std::size_t part = (bytes - power + quarter - 1) / quarter;
    const std::size_t firstLarge = SmallLimit / SmallStep;
    return {firstLarge + static_cast<std::size_t>(exponent - SmallExponent) * 4 + (part - 1),
            power + part * quarter};
}

void* HeapArena::Allocate(std::size_t bytes) {
    if (!m_begin || bytes > LargestBlock)
        return nullptr;
    const SizeClass sizeClass = ClassOf(bytes);
    const std::lock_guard lock(m_busy);
    // A free block's first bytes hold the pointer to the next one; its header still names the
    // class.
    if (void* block = m_free[sizeClass.Index]) {
        std::memcpy(&m_free[sizeClass.Index], block, sizeof(void*));
        return block;
    }
    if (static_cast<std::size_t>(m_end - m_next) < Header + sizeClass.Bytes)
        return nullptr;
    char* header = m_next;
    m_next += Header + sizeClass.Bytes;
    std::memcpy(header, &sizeClass.Index, sizeof sizeClass.Index);
    return header + Header;
}

// block must be non-null and come from Allocate, since the bytes before it are read as the class
// index.
void HeapArena::Free(void* block) {
    std::size_t index = 0;
    std::memcpy(&index, static_cast<char*>(block) - Header, sizeof index);
    const std::lock_guard lock(m_busy);
    std::memcpy(block, &m_free[index], sizeof(void*));
    m_free[index] = block;
}
