#pragma once

#include <cstddef>
#include <vector>

// A bounded memory of values made lately: each key has one slot (key modulo Count), and a newer
// key of the same slot takes it over. The slots are allocated on first use, so an owner that
// never remembers anything costs nothing. A slot holds what its owner needs to tell whether it
// answers the key asked for. Keep Count to what a page's people and their relatives need: a
// process forked from the build copies every page of slots it writes (the build's workers
// write all of them in turn), and on a virtual machine each such copy is a costly fault.
template <class Slot, std::size_t Count>
class RecentSlots {
public:
    Slot& SlotFor(std::size_t key) {
        if (m_slots.empty())
            m_slots.resize(Count);
        return m_slots[key % Count];
    }

    // Null while nothing was remembered.
    const Slot* Peek(std::size_t key) const {
        return m_slots.empty() ? nullptr : &m_slots[key % Count];
    }

    void Clear() { m_slots.clear(); }

private:
    std::vector<Slot> m_slots;
};
