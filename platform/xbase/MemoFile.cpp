/*
 * Turns a memo's block number into a view of its bytes, taken either from a memo file in one of
 * three layouts or from strings held in memory. The constructor settles the block size once; Read
 * multiplies by it, checks the bounds and returns a view without copying. Such a view lasts only
 * as long as the bytes behind it, and for memos in memory a later Append or Replace can end it.
 */
#include "platform/xbase/MemoFile.h"

#include "platform/xbase/LoadedFile.h"
#include "platform/xbase/XBaseError.h"

#include <vector>

struct MemoFile::Store {
    std::vector<std::string> memos; // block n is memos[n - 1]
};

namespace {

// The bytes 00 00 01 02 give 258.
uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint32_t LittleEndian32(const uint8_t* p) {
    return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

} // namespace

std::unique_ptr<MemoFile> MemoFile::Open(const std::string& path, Kind kind) {
    auto file = std::make_unique<LoadedFile>(path);
    auto memo = std::make_unique<MemoFile>(file->Bytes(), kind, path);
    // Moving the pointer leaves the LoadedFile where it is, so the span the constructor took from
    // it stays valid.
    memo->m_file = std::move(file);
    return memo;
}

MemoFile::MemoFile(std::span<const uint8_t> bytes, Kind kind, std::string name)
    : m_bytes(bytes), m_kind(kind), m_name(std::move(name)) {
    switch (kind) {
    case Kind::FoxPro:
        if (m_bytes.size() < 8)
            Fail("the header is incomplete");
        // Big-endian: the bytes 00 40 give blocks of 64 bytes.
        m_blockSize = (uint32_t{m_bytes[6]} << 8) | m_bytes[7];
        break;
    case Kind::DBase3:
        m_blockSize = 512;
        break;
    case Kind::DBase4:
        if (m_bytes.size() < 22)
            Fail("the header is incomplete");
        m_blockSize = uint32_t{m_bytes[20]} | (uint32_t{m_bytes[21]} << 8);
        // A 0 here falls back to 512, so the check after the switch stops only FoxPro files.
        if (m_blockSize == 0)
            m_blockSize = 512;
        break;
    }
    if (m_blockSize == 0)
        Fail("the block size is 0");
    // FoxPro can write 1-byte blocks (SET BLOCKSIZE TO 0), so the file may be sound; but a
    // header that lost its block size reads this way too, and then every memo is misplaced.
    if (m_blockSize == 1)
        m_warnings.push_back("memo file " + m_name + " has a block size of 1 byte");
}

MemoFile::~MemoFile() = default;

std::unique_ptr<MemoFile> MemoFile::CreateInMemory(std::string name) {
    // make_unique cannot reach the private default constructor.
    std::unique_ptr<MemoFile> memo(new MemoFile());
    memo->m_name = std::move(name);
    memo->m_inMemory = true;
    memo->m_blockSize = 1;
    memo->m_store = std::make_unique<Store>();
    return memo;
}

// Needs an object from CreateInMemory, which alone sets m_store. The new count is the block
// number, so the first memo gets 1 and 0 stays free for "no memo".
uint32_t MemoFile::Append(std::string_view bytes) {
    m_store->memos.emplace_back(bytes);
    return static_cast<uint32_t>(m_store->memos.size());
}

void MemoFile::Replace(uint32_t block, std::string_view bytes) {
    // A number that Append has not given out raises std::out_of_range here, not an XBaseError.
    m_store->memos.at(block - 1) = std::string(bytes);
}

void MemoFile::Fail(const std::string& what) const {
    XBaseError::Raise(XBaseError::Memo, "invalid memo file " + m_name + ": " + what);
}

std::string_view MemoFile::Read(uint32_t block) const {
    if (block == 0)
        return {};
    if (m_inMemory) {
        if (block > m_store->memos.size())
            Fail("memo " + std::to_string(block) + " does not exist");
        return m_store->memos[block - 1];
    }
    const uint64_t size = m_bytes.size();
    // Worked out in 64 bits: block 10,000,000 of 512 bytes starts at 5,120,000,000, which 32 bits
    // cannot hold.
    const uint64_t start = uint64_t{block} * m_blockSize;
    // Built only when a read fails: every memo read passes here.
    auto failPastEnd = [&] {
        Fail("memo block " + std::to_string(block) + " at offset " + std::to_string(start) +
             " is past the end of the file (" + std::to_string(size) + " bytes)");
    };
    // The first 512 bytes are the file's header (dBase III: block 0); no memo starts there.
    if (start < HeaderSize)
        Fail("memo block " + std::to_string(block) + " at offset " + std::to_string(start) +
             " lies inside the file's header (block size " + std::to_string(m_blockSize) + ")");
    const uint8_t* data = m_bytes.data();
    switch (m_kind) {
    case Kind::FoxPro: {
        if (start + 8 > size)
            failPastEnd();
        // The length sits in bytes 4 to 7 of the block and counts the text alone. With 64-byte
        // blocks, block 10 starts at 640, and a length of 5 gives bytes 648 to 652.
        uint64_t length = BigEndian32(data + start + 4);
        if (start + 8 + length > size)
            Fail("memo block " + std::to_string(block) + " claims " + std::to_string(length) +
                 " bytes, past the end of the file");
        return {reinterpret_cast<const char*>(data + start + 8), static_cast<size_t>(length)};
    }
    case Kind::DBase4: {
        if (start + 8 > size)
            failPastEnd();
        if (data[start] == 0xFF && data[start + 1] == 0xFF && data[start + 2] == 0x08 &&
            data[start + 3] == 0x00) {
            uint64_t length = LittleEndian32(data + start + 4);
            // This length includes the 8 header bytes: 13 means 5 bytes of text. Below 8 the
            // subtraction in the return would wrap round.
            if (length < 8 || start + length > size)
                Fail("memo block " + std::to_string(block) + " has an invalid length");
            return {reinterpret_cast<const char*>(data + start + 8),
                    static_cast<size_t>(length - 8)};
        }
        [[fallthrough]]; // a dBase III style block inside a dBase IV file
    }
    case Kind::DBase3: {
        if (start >= size)
            failPastEnd();
        // The text runs across block borders up to the first 0x1A, which is left out, or to the
        // end of the file if there is none.
        uint64_t end = start;
        while (end < size && data[end] != 0x1A)
            ++end;
        return {reinterpret_cast<const char*>(data + start), static_cast<size_t>(end - start)};
    }
    }
    return {};
}
