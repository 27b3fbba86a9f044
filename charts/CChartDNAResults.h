#pragma once

#include "charts/CChartDNAGrid.h"
#include "charts/CQVDnaNode.h"
#include "foundation/CSetLong.h"
#include "media/CQVMarkerValues.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CDNATests;
class CStringBuilder;
class CTMGDB;
class CTMGDNALoader;

// The Y-DNA results on a DNA chart's boxes: each tested person's result in one marker table,
// the kit number in the box unless the result allows the name, a one-line signature (the
// values of the markers that vary among the tested people) under the box and the full marker
// table in its tooltip. Signatures of untested ancestors can be derived bottom-up from their
// tested descendants.
class CChartDNAResults {
public:
    // haplogroupHeader: the site's "DNA Strings.Haplogroup Header" setting.
    CChartDNAResults(CChartDNAGrid& grid, const std::string& haplogroupHeader);
    ~CChartDNAResults();
    CChartDNAResults(const CChartDNAResults&) = delete;
    CChartDNAResults& operator=(const CChartDNAResults&) = delete;

    // The full form of the setting followed by ": ", or "" when it has none.
    static std::string HeaderText(const std::string& setting);

    // Values shown as letters ("Alphabetic" marker display).
    void SetAlphabeticDisplay(bool alphabetic) { m_values.AlphabeticDisplay = alphabetic; }
    // The site's line break element, for the marker headings.
    void SetLineBreak(std::string lineBreak) { m_values.SetLineBreak(std::move(lineBreak)); }

    // Reads the results of every person on the grid in the chart's test; a project without
    // a DNA table gives none. A catalogue that cannot be read is its error; false, with the
    // grid untouched, when the catalogue has no test of that id (none named included).
    bool LoadResults(CTMGDB* db, const std::filesystem::path& catalogue, const std::string& testId);
    // The signatures under the kept boxes and the marker tables of the tooltips; with derive,
    // untested ancestors get the signature their tested descendants share.
    void MakeSignatures(bool derive);

    std::string SignatureText(int32_t row) const;
    std::string MarkerTable(int32_t row);
    const CQVMarkerValues& MarkerValues() const { return m_values; }
    const CSetLong& VaryingMarkers() const { return m_varying; }

private:
    int32_t BuildNode(int32_t line, int32_t generation);
    int32_t DeriveSignature(int32_t node);
    void ResolveSignatures(int32_t node);
    void WriteSignatures(int32_t node);
    CChartDNAGrid::Cell& CellOf(int32_t node);
    void MarkerTableHead(CStringBuilder& html, const CSetLong& markers) const;
    // The result the row of a tested person was read from: its kit number and name option.
    void LoadPerson(CChartDNAGrid::Cell& cell);

    CChartDNAGrid& m_grid;
    std::string m_haplogroupHeader;
    std::unique_ptr<CTMGDNALoader> m_loader;
    std::unique_ptr<CDNATests> m_tests;
    CQVMarkerValues m_values;
    CSetLong m_all;
    CSetLong m_varying;
    std::vector<CQVDnaNode> m_nodes;
};
