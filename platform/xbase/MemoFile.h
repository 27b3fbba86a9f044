#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class LoadedFile;

// A memo file beside a table: FoxPro ".fpt" (big-endian block headers, block size from the
// file's header) or dBase ".dbt" (dBase III text ended by 0x1A, or dBase IV length-prefixed
// blocks). Memos are read on demand by block number; block 0 means "no memo".
class MemoFile {
public:
    enum class Kind { FoxPro, DBase3, DBase4 };

    // Opens the file at path; throws XBaseError (Open, Memo) naming the path.
    static std::unique_ptr<MemoFile> Open(const std::string& path, Kind kind);
    // Reads from bytes the caller keeps alive; name appears in error messages.
    MemoFile(std::span<const uint8_t> bytes, Kind kind, std::string name);
    ~MemoFile();

    // The raw bytes of the memo starting at block; "" for block 0. Throws XBaseError (Memo)
    // naming the file when the block or its length lies past the end of the file.
    std::string_view Read(uint32_t block) const;
    // What is odd but readable about the file, each naming it (a block size of 1).
    const std::vector<std::string>& Warnings() const { return m_warnings; }
    const std::string& Name() const { return m_name; }

    // In-memory memos of a work table: Append stores text and returns its block number.
    static std::unique_ptr<MemoFile> CreateInMemory(std::string name);
    uint32_t Append(std::string_view bytes);
    void Replace(uint32_t block, std::string_view bytes);

private:
    static constexpr uint64_t HeaderSize = 512;

    MemoFile() = default;
    [[noreturn]] void Fail(const std::string& what) const;

    std::unique_ptr<LoadedFile> m_file;
    std::span<const uint8_t> m_bytes;
    Kind m_kind = Kind::FoxPro;
    std::string m_name;
    uint32_t m_blockSize = 0;
    bool m_inMemory = false;
    std::vector<std::string> m_warnings;
    struct Store;
    std::unique_ptr<Store> m_store;
};
