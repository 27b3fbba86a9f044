/*
 * Edits one legend row, whose picture is either a site graphic or a drawn button. The state holds
 * a graphic name and a button name side by side, and IsImage decides which of them is loaded,
 * checked and saved. The item itself has a single "title" element for both, so its meaning depends
 * on "type".
 */
#include "ui/dialogs/pages/CIconDescriptionDialogModel.h"

#include "foundation/TextToolkit.h"
#include "items/CQVUIconDescription.h"

#include <string>

CIconDescriptionDialogModel::CIconDescriptionDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context), m_types(SplitChoices(TypeChoices)),
      m_buttons(SplitChoices(ButtonChoices)) {
    // Starts with the first entry of each list, so both boxes have a value whichever type is
    // chosen.
    m_icon.Graphic = GraphicList().front();
    m_icon.Button = m_buttons.front();
}

// A title that the lists do not offer stays as it was stored; only the user's choice of
// another entry replaces it.
void CIconDescriptionDialogModel::LoadItem(XmlNode item) {
    m_icon.Type = Text(item, "type", ImageType);
    // The type must be settled before the title is read: IsImage compares it exactly with
    // ImageType, and the title goes to the graphic or the button accordingly.
    if (const int32_t known = ChoiceIndex(m_types, m_icon.Type); known >= 0)
        m_icon.Type = m_types[static_cast<std::size_t>(known)];
    const std::string title = Text(item, "title", m_icon.Graphic);
    if (!title.empty()) {
        std::vector<std::string> const& list = IsImage() ? GraphicList() : m_buttons;
        const int32_t index = ChoiceIndex(list, title);
        (IsImage() ? m_icon.Graphic : m_icon.Button) =
            index >= 0 ? list[static_cast<std::size_t>(index)] : title;
    }
    Frame().Enabled = StoredCheck(item, "enabled", true);
    m_icon.PageSection.Load(Text(item, "ps", "0"));
    m_icon.Description = CrLf(Text(item, "description"));
}

void CIconDescriptionDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "type", m_icon.Type);
    // Only the name that fits the type is written; the one chosen for the other type ends with the
    // dialog.
    AddElement(item, "title", IsImage() ? m_icon.Graphic : m_icon.Button);
    AddElement(item, "enabled", Frame().Enabled ? "1" : "0");
    AddElement(item, "ps", m_icon.PageSection.Stored());
    AddElement(item, "description", m_icon.Description);
}

std::string CIconDescriptionDialogModel::Missing() const {
    if (!IsImage())
        return {};
    if (IsBlank(m_icon.Graphic))
        return "Choose a graphic.";
    // The legend draws no icon for "none": the row would describe nothing.
    if (Ascii::EqualsNoCase(m_icon.Graphic, "none"))
        return "Choose a graphic: \"none\" shows no icon.";
    return {};
}

std::string CIconDescriptionDialogModel::ButtonGlyph() const {
    return CQVUIconDescription::GetButtonGlyph(m_icon.Button);
}

std::string CIconDescriptionDialogModel::GraphicPath() const {
    // The callback is tested before the call because the context may leave it empty.
    if (!IsImage() || IsBlank(m_icon.Graphic) || !Context().GraphicPath)
        return {};
    return Context().GraphicPath(m_icon.Graphic);
}

std::string CIconDescriptionDialogModel::SizeCaption(int32_t width, int32_t height,
                                                     int32_t boxWidth, int32_t boxHeight) {
    std::string caption = "Actual Size: " + std::to_string(width) + "x" + std::to_string(height);
    // Both sides must fit. In a 48x48 box a 32x24 image gives "Actual Size: 32x24 (as shown)",
    // while a 64x24 one gets no addition.
    if (width <= boxWidth && height <= boxHeight)
        caption += " (as shown)";
    return caption;
}
