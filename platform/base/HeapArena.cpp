#include "platform/base/HeapArena.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>

namespace {
constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20;
}

class HeapArena::Lock {
public:
    explicit Lock(std::atomic_flag& busy) : m_busy(busy) {
        while (m_busy.test_and_set(std::memory_order_acquire))
            m_busy.wait(true, std::memory_order_relaxed);
    }
    ~Lock() {
        m_busy.clear(std::memory_order_release);
        m_busy.notify_one();
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    std::atomic_flag& m_busy;
};

HeapArena::HeapArena(std::size_t reserve) {
    // Room to start the blocks on a huge page's boundary.
    const std::size_t bytes = reserve + HugePage;
    void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED)
        return;
    m_mapping = static_cast<char*>(mapping);
    m_mappingBytes = bytes;
    const auto start =
        (reinterpret_cast<std::uintptr_t>(m_mapping) + HugePage - 1) & ~(HugePage - 1);
    m_begin = m_mapping + (start - reinterpret_cast<std::uintptr_t>(m_mapping));
    m_next = m_begin;
    m_end = m_begin + reserve;
    // Advice only: without it the arena works in small pages.
    madvise(m_begin, reserve, MADV_HUGEPAGE);
}

HeapArena::~HeapArena() {
    if (m_mapping)
        munmap(m_mapping, m_mappingBytes);
}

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
    Lock lock(m_busy);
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

void HeapArena::Free(void* block) {
    std::size_t index = 0;
    std::memcpy(&index, static_cast<char*>(block) - Header, sizeof index);
    Lock lock(m_busy);
    std::memcpy(block, &m_free[index], sizeof(void*));
    m_free[index] = block;
}
