#pragma once

#include "ui/dialogs/frame/CItemDialogModel.h"

// "Edit Member": one person of a DNA table group or of a DNA chart ("dna-member"): the TMG
// reference ID, whether the person is a genetic descendant, and the name the person search
// gave. The member's "title" (what the lists show) is the ID, " - " and the name.
class CDnaMemberDialogModel : public CItemDialogModel {
public:
    struct MemberState {
        // Digits only, as the box takes them; a stored text is kept as it is.
        std::string SubjectId;
        // Changes only through the person search.
        std::string Name;
        bool IsDescendant = true;
    };

    explicit CDnaMemberDialogModel(const ItemDialogContext& context);

    MemberState& Member() { return m_member; }
    const MemberState& Member() const { return m_member; }

    // Lets the user pick the person; true when one was chosen (ID and name then replaced).
    bool FindPerson();
    // The text the member lists show: the ID, then " - " and the name when there is one.
    std::string MemberTitle() const;

    std::string Missing() const override {
        return m_member.SubjectId.empty() ? "Enter the TMG ID of the member." : "";
    }
    std::string Caption() const override { return "Edit Member"; }
    std::string HelpPage() const override { return "userdnamember.htm"; }

protected:
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    MemberState m_member;
};
