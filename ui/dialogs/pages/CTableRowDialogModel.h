#pragma once

#include "foundation/CStrings.h"
#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/dialogs/frame/CPageSectionChoice.h"

#include <array>

// "Edit Table Row": the dialog of the table row item (one to eight heading or data cells on a
// custom page). The item's title is made from the first counted cell that has text outside
// markup; OK needs one.
class CTableRowDialogModel : public CItemDialogModel {
public:
    static constexpr std::size_t MaxCells = 8;
    static constexpr const char* RowTypeChoices = "Heading||Data";
    static constexpr const char* CellCountChoices = "1||2||3||4||5||6||7||8";

    struct RowState {
        std::string RowType = "Data";
        // The stored text; the cell boxes counted are 1 to its number (at most eight).
        std::string Cells = "2";
        // Lines end in CR LF.
        std::array<std::string, MaxCells> Cell;
    };

    explicit CTableRowDialogModel(const ItemDialogContext& context);

    RowState& Row() { return m_row; }
    const RowState& Row() const { return m_row; }
    CPageSectionChoice& PageSection() { return m_pageSection; }
    const CPageSectionChoice& PageSection() const { return m_pageSection; }
    const std::vector<std::string>& RowTypeList() const { return m_rowTypes; }
    const std::vector<std::string>& CellCountList() const { return m_cellCounts; }

    // The number of cell boxes that are enabled and counted for the title (0 to 8).
    std::size_t CellCount() const;
    // The item tree's label, made from the counted cells; empty when none has text.
    std::string MadeTitle() const;

    std::string Caption() const override { return "Edit Table Row"; }
    std::string HelpPage() const override { return "usertablerow.htm"; }
    std::string Missing() const override {
        return MadeTitle().empty() ? "Enter the text of a cell." : "";
    }

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    static std::string CellElement(std::size_t index) { return "c" + std::to_string(index + 1); }

    CStrings m_strings;
    RowState m_row;
    CPageSectionChoice m_pageSection;
    std::vector<std::string> m_rowTypes;
    std::vector<std::string> m_cellCounts;
};
