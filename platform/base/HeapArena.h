#pragma once

#include <array>
#include <cstddef>
#include <mutex>

// A reserved range of address space handed out in blocks of size classes, in transparent huge
// pages where the system offers them. A freed block goes on its class's list for the next
// block of that class; the range is given back when the arena is destroyed. Blocks are
// aligned as operator new aligns them; several threads may allocate at once.
class HeapArena {
public:
    // reserve: a whole number of pages. Nothing is reserved when the system refuses the range
    // (Reserved() is then false and every allocation fails).
    explicit HeapArena(std::size_t reserve);
    ~HeapArena();
    HeapArena(const HeapArena&) = delete;
    HeapArena& operator=(const HeapArena&) = delete;

    bool Reserved() const { return m_begin != nullptr; }
    // A block of at least bytes, or null when the range is used up or bytes is beyond the
    // largest class.
    void* Allocate(std::size_t bytes);
    // Takes back a block this arena gave.
    void Free(void* block);
    bool Owns(const void* pointer) const { return pointer >= m_begin && pointer < m_end; }

    // The largest block an arena gives.
    static constexpr int LargestExponent = 40;
    static constexpr std::size_t LargestBlock = std::size_t{1} << LargestExponent;

private:
    // Classes of 16 bytes up to 256 (2 to the 8th), then four to each doubling.
    static constexpr std::size_t SmallStep = 16, SmallLimit = 256;
    static constexpr int SmallExponent = 8;
    static constexpr std::size_t Classes =
        SmallLimit / SmallStep + 4 * (LargestExponent - SmallExponent);
    // Before each block: its class, in as many bytes as keep the block aligned.
    static constexpr std::size_t Header = alignof(std::max_align_t);
    struct SizeClass {
        std::size_t Index, Bytes;
    };
    static SizeClass ClassOf(std::size_t bytes);

    // The mapping, from the first block to the end of the range.
    char* m_begin = nullptr;
    char* m_next = nullptr;
    char* m_end = nullptr;
    std::array<void*, Classes> m_free{};
    std::mutex m_busy;
};
