#include "platform/base/WorkerHeap.h"
#include "platform/base/HeapArena.h"
#include "platform/base/RecentSlots.h"
#include "platform/process/ForkedChild.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

bool Aligned(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t) == 0;
}

// Blocks of every kind of class (the smallest, the ends of the small steps, the quarters of a
// doubling, huge ones) are aligned, do not overlap, and a freed block serves its class again.
TEST(HeapArena, BlocksAreAlignedApartAndReusedByTheirClass) {
    HeapArena arena(std::size_t{64} << 20);
    ASSERT_TRUE(arena.Reserved());
    const std::size_t sizes[] = {0,
                                 1,
                                 16,
                                 17,
                                 255,
                                 256,
                                 257,
                                 320,
                                 321,
                                 512,
                                 513,
                                 4096,
                                 5000,
                                 std::size_t{1} << 20,
                                 (std::size_t{3} << 20) + 1};
    for (std::size_t size : sizes) {
        void* first = arena.Allocate(size);
        void* second = arena.Allocate(size);
        ASSERT_TRUE(first && second) << size;
        EXPECT_TRUE(Aligned(first) && Aligned(second)) << size;
        EXPECT_TRUE(arena.Owns(first) && arena.Owns(second)) << size;
        std::memset(second, 0x5A, size);
        std::memset(first, 0xA5, size);
        EXPECT_TRUE(size == 0 || static_cast<unsigned char*>(second)[0] == 0x5A) << size;
        EXPECT_TRUE(size == 0 || static_cast<unsigned char*>(second)[size - 1] == 0x5A) << size;
        arena.Free(first);
        EXPECT_EQ(arena.Allocate(size), first) << size;
        arena.Free(second);
        // A block of a larger class is never the freed one.
        EXPECT_NE(arena.Allocate(2 * size + 64), second) << size;
    }
    int onTheStack = 0;
    EXPECT_FALSE(arena.Owns(&onTheStack));
}

TEST(HeapArena, ABlockBeyondTheRangeOrTheLargestClassIsRefused) {
    HeapArena arena(std::size_t{1} << 20);
    ASSERT_TRUE(arena.Reserved());
    EXPECT_EQ(arena.Allocate(std::size_t{2} << 20), nullptr);
    EXPECT_EQ(arena.Allocate(HeapArena::LargestBlock + 1), nullptr);
    // The range is used up by blocks of 64 KB; a freed one serves again.
    std::vector<void*> blocks;
    while (void* block = arena.Allocate(std::size_t{64} << 10))
        blocks.push_back(block);
    ASSERT_FALSE(blocks.empty());
    EXPECT_LT(blocks.size(), 16u);
    arena.Free(blocks.back());
    EXPECT_EQ(arena.Allocate(std::size_t{64} << 10), blocks.back());
}

// A forked worker allocates from a heap of its own, lets go of what the build made without
// harm, and its recent slots move into its heap with what they held.
TEST(WorkerHeap, AWorkerHasAHeapOfItsOwnAndItsSlotsMoveIntoIt) {
    const std::string longText(200, 'x');
    auto made = std::make_unique<std::vector<std::string>>(100, longText);
    RecentSlots<std::string, 8> slots;
    slots.SlotFor(3) = longText;
    const std::string* slotBefore = &slots.SlotFor(3);
    const unsigned generation = WorkerHeap::Generation();

    ForkedChild child = ForkedChild::Start([&](ForkedChannel&) {
        if (WorkerHeap::Generation() != generation + 1)
            return 1;
        made.reset();
        std::vector<std::string> texts;
        for (int i = 0; i < 1000; ++i)
            texts.push_back(std::string(static_cast<std::size_t>(i), 'y'));
        for (int i = 0; i < 1000; ++i)
            if (texts[static_cast<std::size_t>(i)] != std::string(static_cast<std::size_t>(i), 'y'))
                return 2;
        const std::string& slot = slots.SlotFor(3);
        if (&slot == slotBefore)
            return 3;
        if (slot != longText)
            return 4;
        // A worker's worker has a heap of its own again and lets go of its parent's blocks.
        ForkedChild grandchild = ForkedChild::Start([&](ForkedChannel&) {
            texts.clear();
            std::string text(5000, 'z');
            return WorkerHeap::Generation() == generation + 2 && text.back() == 'z' ? 0 : 1;
        });
        return grandchild.Wait() == 0 && texts.size() == 1000 ? 0 : 5;
    });
    EXPECT_EQ(child.Wait(), 0);
    // The build's own process keeps its blocks and slots as they were.
    EXPECT_EQ(WorkerHeap::Generation(), generation);
    EXPECT_EQ(made->at(99), longText);
    EXPECT_EQ(&slots.SlotFor(3), slotBefore);
}

} // namespace
