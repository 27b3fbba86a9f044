#pragma once

#include "foundation/CSetString.h"
#include "platform/xbase/DbfField.h"
#include "platform/xml/XmlNode.h"

#include <array>
#include <cstdint>
#include <string>

class CTMGDB;
class DbfCursor;
class IDNATestCatalogue;

// Reader of TMG's DNA table: a person's test results, one row per person and test. The result
// text holds lines "key=value": marker values ("m<n>" names, "mv<n>" values), differences of
// the mitochondrial regions ("d1v<pos>", "d2v<pos>", taken as the next markers) and extra
// fields ("f<n>" names, "fv<n>" values). The comments may carry options ("kit=", "showname=").
//
// A project without a DNA table is normal: the loader stays closed and finds nothing.
class CTMGDNALoader {
public:
    static constexpr int MaxMarkers = 128;
    static constexpr int MaxExtraFields = 16;

    CTMGDNALoader() = default;
    ~CTMGDNALoader();
    CTMGDNALoader(const CTMGDNALoader&) = delete;
    CTMGDNALoader& operator=(const CTMGDNALoader&) = delete;

    // The current test result.
    std::string DNAName;
    std::string Comments;
    std::string KitNumber;
    bool ShowName = false;
    int32_t NameRec = 0;

    // Opens the DNA table when the project has one; a table without a required field is the
    // database's error.
    void OpenTable(CTMGDB& db);
    bool IsOpen() const { return m_table != nullptr; }
    // The catalogue identifiers of the person's tests in the data set, each once.
    CSetString GetTestNames(const IDNATestCatalogue& tests, int32_t perNo);
    // Makes the person's test with that catalogue identifier current and parses its result.
    // A marker or field number outside its range raises error 9 "Subscript out of range".
    bool FindTest(const IDNATestCatalogue& tests, int32_t perNo, const std::string& testName);
    // Appends the current result as a "test-result" element under parent.
    void WriteTestResultXML(XmlNode parent, int32_t id, const std::string& ref,
                            int32_t personId) const;

    int MarkerCount() const { return m_markerCount; }
    const std::string& Marker(int number) const { return m_markers.at(number); }
    int ExtraFieldCount() const { return m_fieldCount; }

private:
    // Calls visit for each row of the person in the data set; stops when it returns true.
    template <typename Visit>
    bool WalkPerson(int32_t perNo, Visit&& visit);
    void LoadRow(bool parse);
    std::string Option(const std::string& name) const;
    void ParseResult(const std::string& result);
    void ParseLine(const std::string& line);

    CTMGDB* m_db = nullptr;
    int32_t m_dsid = 0;
    std::string m_alias;
    DbfCursor* m_table = nullptr;
    DbfField m_dsidField, m_idDna, m_idPerson, m_dnaName, m_comments, m_descript, m_result;
    DbfField m_url, m_logo, m_kitNumber, m_nameRec, m_type;

    std::array<std::string, MaxMarkers + 1> m_markers;        // 1-based
    std::array<std::string, MaxExtraFields + 1> m_fieldNames; // 1-based
    std::array<std::string, MaxExtraFields + 1> m_fieldValues;
    int m_markerCount = 0;
    int m_fieldCount = 0;
};
