#pragma once

#include "sitedef/XmlDoc.h"
#include "ui/dialogs/dna/CDnaTestList.h"
#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/dialogs/frame/CWorkingSubItems.h"
#include "ui/dialogs/frame/modSubItems.h"

#include <filesystem>

// "Edit DNA Grid": the DNA table item ("DNA"): its heading and caption, the test whose markers
// it shows (a Y-DNA test of the catalogue "dna-tests.xml", stored by its id), how values, modal
// rows, haplogroups and comments show, and its groups. The group list edits a copy of the
// item's "subitems"; OK writes the copy back, Cancel drops it.
class CDnaDialogModel : public CItemDialogModel {
public:
    static constexpr const char* GroupElement = "dna-group";
    static constexpr const char* AlignChoices = "Left||Center||Right";
    static constexpr const char* DnaTypeChoices = "Y-DNA";
    static constexpr const char* ModalChoices =
        "None||From all groups||Use 1st person in 1st group";
    static constexpr const char* NameChoices = "Full Name||Name (Middle Initials)||Surname Only";
    static constexpr const char* MarkerSetChoices = "Full Signature||Abbreviated Signature";
    static constexpr const char* MarkerDisplayChoices = "Alphabetic||Numeric";
    static constexpr const char* HaplogroupChoices = "None||Best||Both||Confirmed||Predicted";
    static constexpr const char* CommentChoices = "None||Left||Right";
    // The test a new table shows: by id, else by short name.
    static constexpr const char* DefaultTestId = "ft03";
    static constexpr const char* DefaultTestName = "FamilyTreeDNA 25";

    using DnaTest = CDnaTestList::Test;

    struct GridState {
        bool ShowTitle = true;
        // Lines end in CR LF.
        std::string Caption;
        std::string Align = "Center";
        std::string Clear = "Both";
        std::string DnaType = "Y-DNA";
        std::string ModalValues = "From all groups";
        bool ShowModal = false;
        std::string NameOption = "Name (Middle Initials)";
        std::string MarkerSet = "Full Signature";
        std::string MarkerDisplay = "Numeric";
        std::string Haplogroup = "None";
        std::string Comment = "None";
        bool GroupNumber = true;
    };

    // newGroup makes the editor of a "dna-group" element.
    CDnaDialogModel(const ItemDialogContext& context, modSubItems::SubItemMaker newGroup);

    // Reads the Y-DNA tests of the catalogue in the folder, sorted by short name; a catalogue
    // that cannot be read, or holds no Y-DNA test, throws. SetItem calls it with the
    // context's folder when none were read.
    void LoadDnaTests(const std::filesystem::path& folder);
    const std::vector<DnaTest>& Tests() const { return m_tests; }
    // The row of the chosen test; -1 for none.
    int32_t TestIndex() const;
    void ChooseTest(int32_t row);
    // The id "test-id" gets.
    const std::string& TestId() const { return m_testId; }

    GridState& Grid() { return m_grid; }
    const GridState& Grid() const { return m_grid; }
    modSubItems& Groups() { return m_groups; }
    const modSubItems& Groups() const { return m_groups; }
    // The working list of groups (a group editor counts them for its row class).
    XmlNode GroupList() const { return m_groupList.Root(); }

    const std::vector<std::string>& AlignList() const { return m_align; }
    const std::vector<std::string>& DnaTypeList() const { return m_dnaTypes; }
    const std::vector<std::string>& ModalList() const { return m_modal; }
    const std::vector<std::string>& NameList() const { return m_names; }
    const std::vector<std::string>& MarkerSetList() const { return m_markerSets; }
    const std::vector<std::string>& MarkerDisplayList() const { return m_markerDisplays; }
    const std::vector<std::string>& HaplogroupList() const { return m_haplogroups; }
    const std::vector<std::string>& CommentList() const { return m_comments; }

    bool ShowModalEnabled() const { return m_grid.ModalValues != m_modal.front(); }

    // A title (blanks count), a group and a test.
    std::string Missing() const override;
    std::string Caption() const override { return "Edit DNA Grid"; }
    std::string HelpPage() const override { return "userdnagrid.htm"; }

protected:
    void SetupMode() override;
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    GridState m_grid;
    std::vector<DnaTest> m_tests;
    std::string m_testId;
    std::vector<std::string> m_align, m_dnaTypes, m_modal, m_names, m_markerSets, m_markerDisplays,
        m_haplogroups, m_comments;
    CWorkingSubItems m_groupList;
    modSubItems m_groups;
};
