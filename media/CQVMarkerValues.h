#pragma once

#include "foundation/CSetLong.h"
#include "foundation/CSetString.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CDNATests;
class XmlDocument;
class CTMGDNALoader;

// The marker values of one DNA test for a list of people, one row per person's result, as
// DNA tables and DNA charts show them. A result of another test is brought into the table's
// marker order by the catalogue's conversion style sheet. The table also computes rows of its
// own (the modal values of a group, the merged signature of two rows), finds the markers whose
// values vary, and writes the pieces of an HTML marker table.
//
// A value text is "0" (no value), a number as TMG holds it, a set "{13,14}" (ascending, no
// blanks) or any other text. Marker indexes count from 0. Use: set the loader and the
// catalogue, SetTest once, add rows, then read.
class CQVMarkerValues {
public:
    void SetDnaLoader(CTMGDNALoader* loader) { m_loader = loader; }
    void SetTests(const CDNATests* tests) { m_tests = tests; }
    // The site's line break element, which separates the lines of a column heading.
    void SetLineBreak(std::string lineBreak) { m_lineBreak = std::move(lineBreak); }

    // A test the catalogue lacks is the catalogue's error.
    void SetTest(const std::string& testId);
    const std::string& TestId() const { return m_testId; }

    // Adds the person's result of testId (one the loader reports for the person), shown in
    // the table's test; -1, and no row, when the result has no marker values. A result of
    // another test without a conversion style sheet raises -1 "Error creating XSL
    // processor: ...".
    int32_t AddRow(int32_t personNo, const std::string& testId, bool descendant);

    CSetLong GetAllMarkers() const;
    // The markers whose values differ among the genetic descendants ("0" left out).
    CSetLong GetVaryingMarkers() const;
    // A new row of the most frequent numbers among the genetic descendants of rows (all rows
    // when none are given); ties give a set.
    int32_t AddModalRow(const std::optional<CSetLong>& rows = std::nullopt);
    // Mode 0 merges b into a (into a new row unless inPlace); mode 1 narrows a's sets by b.
    int32_t CompareRows(int32_t a, int32_t b, bool inPlace, int32_t mode);

    std::string GetValueText(int32_t row, int32_t marker) const;
    bool MatchesModal(const CSetString& modalTexts, int32_t row, int32_t marker) const;
    // The number of leading markers to show: up to the last value that is not a number of 0
    // or less.
    int32_t TestedMarkerCount(int32_t row) const;
    // The same count under the name the DNA chart's marker tables use.
    int32_t CommentCell(int32_t row) const { return TestedMarkerCount(row); }
    // The vertical column heading of a marker; a marker without a presentation is an error.
    std::string HeadingVertical(int32_t marker, const std::string& tag, bool highlight) const;
    std::string HaplogroupCell(int32_t row, const std::string& tag, const std::string& mode) const;

    bool AlphabeticDisplay = false;
    int32_t MarkerCount() const { return m_markerCount; }
    int32_t RowCount() const { return static_cast<int32_t>(m_rows.size()); }

    int32_t PersonID(int32_t row) const { return At(row).PersonNo; }
    bool ShowName(int32_t row) const { return At(row).ShowName; }
    bool IsDescendant(int32_t row) const { return At(row).Descendant; }
    const std::string& KitNumber(int32_t row) const { return At(row).KitNumber; }
    int32_t NameRec(int32_t row) const { return At(row).NameRec; }
    const std::string& ConfirmedHaplogroup(int32_t row) const { return At(row).Confirmed; }
    const std::string& PredictedHaplogroup(int32_t row) const { return At(row).Predicted; }
    const std::string& Comments(int32_t row) const { return At(row).Comments; }
    // The stored value, as the row holds it.
    const std::string& Value(int32_t row, int32_t marker) const;

    static std::string MergeValues(const std::string& x, const std::string& y);
    static std::string MergeValueSets(const std::string& x, const std::string& y);
    static std::string ResolveValue(const std::string& y, const std::string& x);
    static bool SetContainsValue(const std::string& y, const std::string& x);
    // A text in the usual number notation (blanks around it allowed) as the nearest whole
    // number, a half going to the even neighbour.
    static std::optional<int64_t> ReadNumber(std::string_view text);

private:
    struct Row {
        int32_t PersonNo = 0;
        bool ShowName = false;
        bool Descendant = false;
        std::string KitNumber;
        int32_t NameRec = 0;
        std::string Predicted;
        std::string Confirmed;
        std::string Comments;
        std::vector<std::string> Values;
    };
    const Row& At(int32_t row) const { return m_rows.at(static_cast<std::size_t>(row)); }
    int32_t Append(Row row);
    // The result's values in the table's marker order, converted when of another test.
    std::vector<std::string> ReadResultValues(XmlDocument& work, const std::string& testId) const;

    CTMGDNALoader* m_loader = nullptr;
    const CDNATests* m_tests = nullptr;
    std::string m_lineBreak = "<br>";
    std::string m_testId;
    int32_t m_markerCount = 0;
    std::vector<Row> m_rows;
};
