#pragma once

#include "platform/base/WorkerHeap.h"

#include <cstddef>
#include <vector>

// A bounded memory of values made lately: each key has one slot (key modulo Count), and a newer
// key of the same slot takes it over. The slots are allocated on first use, so an owner that
// never remembers anything costs nothing. A slot holds what its owner needs to tell whether it
// answers the key asked for. Keep Count to what a page's people and their relatives need: a
// process forked from the build copies every page of slots it writes (the build's workers
// write all of them in turn), and on a virtual machine each such copy is a costly fault; so a
// worker moves the slots it found into its own heap before it writes one.
template <class Slot, std::size_t Count>
class RecentSlots {
public:
    Slot& SlotFor(std::size_t key) {
        const unsigned heap = WorkerHeap::Generation();
        if (m_slots.empty())
            m_slots.resize(Count);
        else if (m_heap != heap)
            m_slots = std::vector<Slot>(m_slots);
        m_heap = heap;
        return m_slots[key % Count];
    }

    // Null while nothing was remembered.
    const Slot* Peek(std::size_t key) const {
        return m_slots.empty() ? nullptr : &m_slots[key % Count];
    }

    void Clear() { m_slots.clear(); }

private:
    std::vector<Slot> m_slots;
    // The heap the slots were made in (WorkerHeap::Generation).
    unsigned m_heap = 0;
};
