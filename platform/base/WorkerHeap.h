#pragma once

// The C++ heap of a process forked to work for the build. A worker shares the build's pages
// until it writes one, and then the system copies that page for it: on a virtual machine each
// such copy is a fault of tens of microseconds. The C library's allocator hands a worker the
// blocks the build freed, scattered over the build's pages, and writes its own records beside
// every block it takes or frees; so a worker would copy thousands of pages only to allocate. Once
// started in a worker, every operator new takes a block from memory of the worker's own, in
// huge pages, and a block the build made before the fork is never given back there (its page
// stays shared; the worker ends soon and the build keeps the block). The build's own process
// keeps the C library's allocator.
class WorkerHeap {
public:
    // In a process just forked: its heap of its own from here on. A worker forked by a worker
    // starts one of its own again. Without the address space for it, the process takes its
    // blocks from the C library's allocator (a worker's worker then never frees them).
    static void Start();
    // Counts the heaps started in this process's line: 0 in the build's own process. A cache
    // that keeps its memory from before a fork compares it to move that memory into the
    // worker's heap once, instead of writing over the build's pages.
    static unsigned Generation();
};
