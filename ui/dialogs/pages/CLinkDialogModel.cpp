/*
 * Serves the dialogs of several link kinds with one model. SetupMode turns the item's type and
 * subtype into m_mode, and the captions, help page, prompts and the generations list follow from
 * it. It has to run before LoadItem, which reads the generations only when their list is filled.
 * The address field does double duty: for person and pedigree links it holds the person's TMG ID.
 */
#include "ui/dialogs/pages/CLinkDialogModel.h"

#include <algorithm>
#include <cctype>

CLinkDialogModel::CLinkDialogModel(const ItemDialogContext& context) : CItemDialogModel(context) {}

void CLinkDialogModel::SetupMode() {
    const std::string& type = ItemType();
    if (type == "Link")
        m_mode = ItemSubType() == "Locked" ? Mode::LockedLink : Mode::Link;
    else if (type == "Person Link")
        m_mode = Mode::PersonLink;
    else if (type == "Pedigree Link")
        m_mode = Mode::PedigreeLink;
    else
        m_mode = Mode::Other;
    // Emptied for each item, so a filled list means a pedigree link; LoadItem relies on that.
    m_generations.clear();
    if (m_mode == Mode::PedigreeLink) {
        m_generations = SplitChoices(GenerationsChoices);
        m_link.Generations = m_generations.front();
    }
}

// Every stored value loads, also for an item without a title: one that has lost its title
// keeps its address when the user gives it a new one.
void CLinkDialogModel::LoadItem(XmlNode item) {
    Frame().Title = Text(item, "title");
    Frame().Url = Text(item, "url");
    LoadMenu(item);
    m_link.PageSection.Load(Text(item, "ps", "0"));
    if (!m_generations.empty()) {
        // The first list entry set in SetupMode gives way here to the stored number, with "3" as
        // the fallback.
        const std::string stored = Text(item, "generations", "3");
        const int32_t index = ChoiceIndex(m_generations, stored);
        m_link.Generations = index >= 0 ? m_generations[static_cast<std::size_t>(index)] : stored;
    }
    LoadImage(item);
    // The menu and page writers take an item whose "enabled" is "1".
    Frame().Enabled = StoredCheck(item, "enabled", true);
    m_link.Description = CrLf(Text(item, "description"));
    std::string target = Text(item, "target");
    // Lower-casing lets "_TOP" tick the box as well. The parameter is an unsigned char because
    // std::tolower is undefined for negative values.
    std::transform(target.begin(), target.end(), target.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    m_link.TargetTop = target == "_top";
}

void CLinkDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "title", Frame().Title);
    AddElement(item, "url", Frame().Url);
    AddElement(item, "menu", Frame().Menu);
    AddElement(item, "ps", m_link.PageSection.Stored());
    AddElement(item, "image", Frame().Image);
    AddElement(item, "enabled", Frame().Enabled ? "1" : "0");
    // Description, target and generations are written only when they apply; the elements above are
    // written each time, even when empty.
    if (!m_link.Description.empty())
        AddElement(item, "description", m_link.Description);
    if (m_link.TargetTop)
        AddElement(item, "target", "_top");
    if (m_mode == Mode::PedigreeLink)
        AddElement(item, "generations", m_link.Generations);
}

std::string CLinkDialogModel::Caption() const {
    switch (m_mode) {
    case Mode::Link:
    case Mode::LockedLink:
        return "Edit Link";
    case Mode::PersonLink:
        return "Edit Person Link";
    case Mode::PedigreeLink:
        return "Edit Pedigree Link";
    case Mode::Other:
        break;
    }
    // Reached by Mode::Other, the item types that SetupMode does not know.
    return "Edit User Link";
}

std::string CLinkDialogModel::HelpPage() const {
    switch (m_mode) {
    case Mode::Link:
    case Mode::LockedLink:
        return "links.htm";
    case Mode::PersonLink:
        return "personlinks.htm";
    case Mode::PedigreeLink:
        return "pedigreelink.htm";
    case Mode::Other:
        break;
    }
    return {};
}

std::string CLinkDialogModel::Missing() const {
    if (IsBlank(Frame().Title))
        return "Enter a title.";
    // The title is asked for first, so with both fields blank the user sees one prompt at a time.
    if (IsBlank(Frame().Url))
        return m_mode == Mode::PersonLink || m_mode == Mode::PedigreeLink
                   ? "Enter the TMG ID of the person."
                   : "Enter the address (HRef) the link goes to.";
    return {};
}

std::string CLinkDialogModel::TitleLabel() const {
    return IsPersonMode() ? "&Name:" : "&Title:";
}

std::string CLinkDialogModel::UrlLabel() const {
    if (IsPersonMode())
        return "&TMG ID:";
    return UrlLocked() ? "Filename:" : "&HRef:";
}

std::string CLinkDialogModel::UrlToolTip() const {
    if (IsPersonMode())
        return "TMG ID of target person";
    return UrlLocked() ? "Page Filename" : "HRef";
}

// Puts the chosen person's ID into the address field, so 152 becomes "152". Returns false and
// leaves the field alone when nobody was chosen.
bool CLinkDialogModel::FindPerson() {
    // A missing search callback counts as 0, the same as no choice.
    const int32_t id = Context().SearchByName ? Context().SearchByName() : 0;
    if (id <= 0)
        return false;
    Frame().Url = std::to_string(id);
    return true;
}
