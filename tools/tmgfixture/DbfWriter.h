#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes an xBase table (".dbf") and its FoxPro memo file (".fpt") the way TMG stores its
// data: Visual FoxPro tables with binary integers and memo pointers, or FoxPro 2 tables with
// numbers and memo pointers as text. Text is given in UTF-8 and stored as Windows-1252.
class DbfWriter {
public:
    enum class Format { VisualFoxPro, FoxPro2 };
    struct Field {
        std::string Name;
        char Type = 'C'; // C N L D M I
        uint32_t Length = 0;
        uint32_t Decimals = 0;
    };
    struct Row {
        bool Deleted = false;
        std::vector<std::string> Values; // one per field, in field order; "" is blank
    };

    DbfWriter(Format format, std::vector<Field> fields);

    const std::vector<Field>& Fields() const { return m_fields; }
    void AddRow(Row row) { m_rows.push_back(std::move(row)); }
    // Writes dbfPath and, when a field is a memo, the ".fpt" beside it (block size 64).
    void Write(const std::string& dbfPath) const;

private:
    Format m_format;
    std::vector<Field> m_fields;
    std::vector<Row> m_rows;
};
