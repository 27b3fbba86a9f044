#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes an xBase table (".dbf") and its FoxPro memo file (".fpt"): Visual FoxPro tables with
// binary integers and memo pointers, or FoxPro 2 tables with numbers and memo pointers as
// text. Text is given in UTF-8 and stored in the code page of the table's language driver
// (Windows-1252 unless set). Each file replaces its namesake in one step, so a reader never
// sees a half-written table.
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
    void SetMemoBlockSize(uint32_t bytes) { m_memoBlockSize = bytes; }
    // The language-driver byte of the header, which names the code page of the text.
    void SetLanguageDriver(uint8_t driverId) { m_languageDriver = driverId; }
    void AddRow(Row row) { m_rows.push_back(std::move(row)); }
    // Writes the ".fpt" beside dbfPath when a field is a memo, then dbfPath. Values longer
    // than their field are cut to its width. Throws QVError naming the file that could not be
    // written.
    void Write(const std::string& dbfPath) const;

private:
    Format m_format;
    std::vector<Field> m_fields;
    std::vector<Row> m_rows;
    uint32_t m_memoBlockSize = 64;
    uint8_t m_languageDriver = 0x03; // Windows-1252
};
