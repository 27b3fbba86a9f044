#pragma once

#include <cstdint>
#include <string>

// One field of a table as its header describes it.
struct DbfFieldInfo {
    std::string Name;    // as stored, upper case in TMG tables
    char Type = 'C';     // C N F L D M I B T Y G P 0
    uint32_t Offset = 0; // byte offset within the record (the deleted flag is byte 0)
    uint32_t Length = 0; // width in bytes
    uint32_t Decimals = 0;
    bool Memo = false;       // M, G, P, and B outside Visual FoxPro: a pointer into the memo file
    bool BinaryMemo = false; // the memo pointer is a 4-byte integer (Visual FoxPro)

    bool IsNumber() const {
        return !Memo && (Type == 'N' || Type == 'F' || Type == 'I' || Type == 'B' || Type == 'Y');
    }
};
