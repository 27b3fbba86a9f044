/*
 * Builds the table and its memo file as two byte vectors in memory and writes them out at the end.
 * The constructor settles the lengths that the field types dictate, and Write relies on them for
 * the header, the field list and the records alike. Write goes over the rows once: each value is
 * laid into a blank record, while a memo's text goes into the memo vector and its block number
 * into the record.
 */
#include "platform/xbase/DbfWriter.h"

#include "platform/base/AtomicFile.h"
#include "platform/xbase/CodePage.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// The memo file holds its numbers high byte first, unlike the table: 258 becomes 00 00 01 02 here
// and 02 01 00 00 with Put32.
void PutBig32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (8 * (3 - i)));
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    AtomicFile::Write(path,
                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace

DbfWriter::DbfWriter(Format format, std::vector<Field> fields)
    : m_format(format), m_fields(std::move(fields)) {
    for (Field& f : m_fields) {
        // FoxPro 2 output gets no binary integers, so the field turns into a number 10 wide before
        // the checks below; Fields() then reports it as N.
        if (f.Type == 'I' && m_format == Format::FoxPro2) {
            f.Type = 'N';
            f.Length = 10;
        }
        if (f.Type == 'I')
            f.Length = 4;
        if (f.Type == 'L')
            f.Length = 1;
        if (f.Type == 'D')
            f.Length = 8;
        if (f.Type == 'M')
            f.Length = m_format == Format::VisualFoxPro ? 4 : 10;
    }
}

void DbfWriter::Write(const std::string& dbfPath) const {
    const bool vfp = m_format == Format::VisualFoxPro;
    // Divides below even when no field is a memo, so it must not be 0.
    const uint32_t blockSize = m_memoBlockSize;
    const CodePage codePage = CodePage::FromLanguageDriver(m_languageDriver);
    bool hasMemo = false;
    uint32_t recordLength = 1;
    for (const Field& f : m_fields) {
        recordLength += f.Length;
        hasMemo = hasMemo || f.Type == 'M';
    }
    // Two fields give 32 + 64 + 1 = 97 bytes, or 360 for Visual FoxPro.
    const uint32_t headerLength =
        32 + 32 * static_cast<uint32_t>(m_fields.size()) + 1 + (vfp ? 263 : 0);
    std::vector<uint8_t> dbf(headerLength, 0);
    dbf[0] = vfp ? 0x30 : (hasMemo ? 0xF5 : 0x03);
    dbf[1] = 126; // 2026-12-14
    dbf[2] = 12;
    dbf[3] = 14;
    Put32(dbf, 4, static_cast<uint32_t>(m_rows.size()));
    Put16(dbf, 8, headerLength);
    Put16(dbf, 10, recordLength);
    dbf[28] = static_cast<uint8_t>((vfp ? 0x01 : 0) | (hasMemo ? 0x02 : 0));
    dbf[29] = m_languageDriver;
    uint32_t offset = 1;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const Field& f = m_fields[i];
        size_t at = 32 + 32 * i;
        // A name is cut to 10 bytes; the zero-filled header leaves the byte after it as its
        // terminator.
        std::memcpy(&dbf[at], f.Name.data(), std::min<size_t>(f.Name.size(), 10));
        dbf[at + 11] = static_cast<uint8_t>(f.Type);
        Put32(dbf, at + 12, offset);
        dbf[at + 16] = static_cast<uint8_t>(f.Length);
        dbf[at + 17] = static_cast<uint8_t>(f.Decimals);
        offset += f.Length;
    }
    dbf[32 + 32 * m_fields.size()] = 0x0D;

    // The 512-byte header, rounded up to whole blocks: the first memo starts on a block.
    std::vector<uint8_t> memo((512 + blockSize - 1) / blockSize * blockSize, 0);
    Put16(memo, 6, 0); // block size, big-endian
    memo[6] = static_cast<uint8_t>(blockSize >> 8);
    memo[7] = static_cast<uint8_t>(blockSize);
    // The vector's size stays a multiple of blockSize, so the division gives the memo's exact
    // block. With 64-byte blocks the first memo gets block 8, and 100 bytes of text plus the 8
    // bytes before it take up 128, which puts the next memo at block 10.
    auto addMemo = [&](const std::string& ansi) -> uint32_t {
        uint32_t block = static_cast<uint32_t>(memo.size() / blockSize);
        size_t at = memo.size();
        size_t length = 8 + ansi.size();
        memo.resize(at + (length + blockSize - 1) / blockSize * blockSize, 0);
        PutBig32(memo, at, 1);
        PutBig32(memo, at + 4, static_cast<uint32_t>(ansi.size()));
        std::memcpy(&memo[at + 8], ansi.data(), ansi.size());
        return block;
    };

    for (const Row& row : m_rows) {
        std::vector<uint8_t> record(recordLength, ' ');
        record[0] = row.Deleted ? '*' : ' ';
        uint32_t at = 1;
        for (size_t i = 0; i < m_fields.size(); ++i) {
            const Field& f = m_fields[i];
            // A row may be short: fields past its last value are blank.
            std::string value = i < row.Values.size() ? row.Values[i] : std::string();
            std::string ansi = codePage.FromUtf8(value);
            switch (f.Type) {
            case 'I':
                // An integer has no blank form here: an empty value is stored as 0.
                Put32(record, at, static_cast<uint32_t>(std::atoi(value.c_str())));
                break;
            case 'N': {
                if (!value.empty()) {
                    char text[300];
                    std::snprintf(text, sizeof text, "%*.*f", static_cast<int>(f.Length),
                                  static_cast<int>(f.Decimals), std::atof(value.c_str()));
                    // The width in the format makes text at least f.Length long, so the copy finds
                    // enough characters: 12.5 in a field of 8 with 2 decimals is three blanks and
                    // 12.50.
                    std::memcpy(&record[at], text, f.Length);
                }
                break;
            }
            case 'L':
                record[at] =
                    value.empty() ? ' '
                    : (value[0] == 'T' || value[0] == 't' || value[0] == 'Y' || value[0] == 'y')
                        ? 'T'
                        : 'F';
                break;
            case 'M': {
                // Block 0 stands for no memo; a FoxPro 2 record keeps its blanks instead.
                uint32_t block = value.empty() ? 0 : addMemo(ansi);
                if (vfp) {
                    Put32(record, at, block);
                } else if (block != 0) {
                    char text[16];
                    std::snprintf(text, sizeof text, "%10u", block);
                    std::memcpy(&record[at], text, 10);
                }
                break;
            }
            default:
                // The cut counts code-page bytes, not the bytes of the UTF-8 value.
                std::memcpy(&record[at], ansi.data(), std::min<size_t>(ansi.size(), f.Length));
            }
            at += f.Length;
        }
        dbf.insert(dbf.end(), record.begin(), record.end());
    }
    dbf.push_back(0x1A);
    // The next free block, known only once the last memo is in.
    PutBig32(memo, 0, static_cast<uint32_t>(memo.size() / blockSize));
    // The memo first: the table is what readers look for, and it comes with its memos.
    if (hasMemo) {
        std::filesystem::path memoPath(dbfPath);
        std::string ext = memoPath.extension().string();
        memoPath.replace_extension(ext == ".DBF" ? ".FPT" : ".fpt");
        WriteFile(memoPath.string(), memo);
    }
    WriteFile(dbfPath, dbf);
}
