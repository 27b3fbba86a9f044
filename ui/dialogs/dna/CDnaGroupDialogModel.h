#pragma once

#include "sitedef/XmlDoc.h"
#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/dialogs/frame/CWorkingSubItems.h"
#include "ui/dialogs/frame/modSubItems.h"

// "Edit DNA Group": one group of a DNA table ("dna-group"): its heading, row class, modal
// values and members. The member list edits a copy of the group's "subitems"; OK writes the
// copy back, Cancel drops it.
class CDnaGroupDialogModel : public CItemDialogModel {
public:
    static constexpr const char* GroupElement = "dna-group";
    static constexpr const char* MemberElement = "dna-member";
    static constexpr const char* ModalChoices =
        "None||From this group||From all groups||"
        "Use 1st person in group||Use 1st person in 1st group";
    static constexpr const char* GroupClassPrefix = "Group Class ";
    static constexpr int32_t GroupClassCount = 36;

    struct GroupState {
        bool ShowTitle = false;
        bool RepeatHeader = false;
        // Lines end in CR LF.
        std::string Description;
        std::string GroupClass;
        std::string ModalValues = "From this group";
        bool ShowModal = false;
    };

    // newMember makes the editor of a "dna-member" element.
    CDnaGroupDialogModel(const ItemDialogContext& context, modSubItems::SubItemMaker newMember);

    // The item's list of groups that holds (or will hold) this group: a new group's class
    // follows the number of groups in it. Set before SetItem.
    void SetParent(XmlNode groupList) { m_parent = groupList; }

    GroupState& Group() { return m_group; }
    const GroupState& Group() const { return m_group; }
    modSubItems& Members() { return m_members; }
    const modSubItems& Members() const { return m_members; }
    const std::vector<std::string>& GroupClassList() const { return m_groupClasses; }
    const std::vector<std::string>& ModalList() const { return m_modalChoices; }

    // The class the group's rows get on the site ("Group Class 3" gives "dnagc3").
    std::string RowClass() const;
    bool ShowModalEnabled() const { return m_group.ModalValues != m_modalChoices.front(); }
    bool DescriptionEnabled() const { return m_group.ShowTitle; }

    // The box is labelled "Group Name": the reason says so.
    std::string Missing() const override {
        return IsBlank(Frame().Title) ? "Enter a group name." : "";
    }
    std::string Caption() const override { return "Edit DNA Group"; }
    std::string HelpPage() const override { return "userdnagroup.htm"; }

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    std::string NextGroupClass() const;

    XmlNode m_parent;
    GroupState m_group;
    std::vector<std::string> m_groupClasses;
    std::vector<std::string> m_modalChoices;
    CWorkingSubItems m_memberList;
    modSubItems m_members;
};
