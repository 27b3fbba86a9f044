#pragma once

#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/dialogs/frame/CPageSectionChoice.h"

// The dialog of the three link items: "Link" (any address; subtype "Locked" for a page whose
// file name is fixed), "Person Link" (the page of the person with a TMG ID) and "Pedigree
// Link" (that person's pedigree of 3, 4 or 5 generations). The second box holds the address,
// the file name or the TMG ID.
class CLinkDialogModel : public CItemDialogModel {
public:
    enum class Mode { Other, Link, LockedLink, PersonLink, PedigreeLink };

    // The last entry has its trailing blank: items store it so.
    static constexpr const char* GenerationsChoices = "3||4||5 ";
    static constexpr const char* LockedNote = "You can not change the HRef for this item.";

    // The link's own values.
    struct LinkState {
        CPageSectionChoice PageSection;
        // Lines end in CR LF.
        std::string Description;
        bool TargetTop = false;
        std::string Generations;
    };

    explicit CLinkDialogModel(const ItemDialogContext& context);

    Mode LinkMode() const { return m_mode; }
    LinkState& Link() { return m_link; }
    const LinkState& Link() const { return m_link; }

    std::string Caption() const override;
    std::string HelpPage() const override;
    // The title and the second box both hold more than blanks.
    std::string Missing() const override;

    // How the dialog looks in its mode.
    std::string TitleLabel() const;
    std::string UrlLabel() const;
    std::string UrlToolTip() const;
    bool UrlLocked() const { return m_mode == Mode::LockedLink; }
    bool UrlDigitsOnly() const { return IsPersonMode(); }
    bool ShowsFindPerson() const { return IsPersonMode(); }
    bool ShowsTarget() const { return m_mode == Mode::Link || m_mode == Mode::Other; }
    bool ShowsLockedNote() const { return UrlLocked(); }
    bool ShowsPageSection() const { return Nested(); }
    bool ShowsGenerations() const { return m_mode == Mode::PedigreeLink; }

    // Empty unless the item is a pedigree link.
    const std::vector<std::string>& GenerationsList() const { return m_generations; }

    // The find-person button: the chosen person's TMG ID replaces the second box's text; false
    // when no person was chosen.
    bool FindPerson();

protected:
    int32_t NestedMenuEntry() const override { return 0; }
    void SetupMode() override;
    void LoadItem(XmlNode item) override;
    void SaveItem(XmlNode item) const override;

private:
    bool IsPersonMode() const { return m_mode == Mode::PersonLink || m_mode == Mode::PedigreeLink; }

    Mode m_mode = Mode::Other;
    LinkState m_link;
    std::vector<std::string> m_generations;
};
