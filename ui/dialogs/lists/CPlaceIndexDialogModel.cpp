/*
 * Keeps the state of the place index settings between the stored item and the dialog. The
 * constructor sets up a new item, including the list of map sites; LoadItem then replaces those
 * values with stored ones, and SaveItem writes the whole state. Levels and options are arrays
 * whose positions tie together the element names, the captions and the two default tables, so all
 * of them must change together.
 */
#include "ui/dialogs/lists/CPlaceIndexDialogModel.h"

#include <algorithm>

namespace {

// What the index writer assumes for an option a stored item lacks: the first four off, the
// others on. A new item starts from the dialog's own choice instead (NewItemOptions).
constexpr std::array<const char*, CPlaceIndexDialogModel::OptionCount> MissingOptions = {
    "0", "0", "0", "0", "1", "1", "1", "1", "1"};
// Follows the order of the Option enum, as MissingOptions does. The tables differ for
// StaticIndent, ShowInfo and IndexPageMapLinks: a new item starts with static indentation on,
// while a stored item without that element shows it off.
constexpr std::array<bool, CPlaceIndexDialogModel::OptionCount> NewItemOptions = {
    true, true, false, false, true, false, true, true, true};

} // namespace

CPlaceIndexDialogModel::CPlaceIndexDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context), m_formats(SplitChoices(MasterFormatChoices)) {
    const int32_t places = ChoiceIndex(ImageChoices(), DefaultImage);
    Frame().Image = places >= 0 ? ImageChoices()[static_cast<std::size_t>(places)] : DefaultImage;
    m_state.Options = NewItemOptions;
    // Positions count from 0, so these are L3 City, L5 State and L6 Country.
    m_state.Levels[2] = m_state.Levels[4] = m_state.Levels[5] = true;
    const std::string sites = context.MapSiteChoices ? context.MapSiteChoices() : "";
    if (!sites.empty())
        for (std::string& name : SplitChoices(sites))
            if (!name.empty())
                m_state.Sites.push_back({std::move(name), false});
}

// Every stored value loads, also for an item without a title, so OK cannot lose them; a
// value a stored item lacks shows what the index writer assumes.
void CPlaceIndexDialogModel::LoadItem(XmlNode item) {
    Frame().Title = Text(item, "title");
    Frame().Enabled = StoredCheck(item, "enabled", true);
    Frame().Url = Text(item, "url");
    LoadMenu(item);
    // Drops the constructor's "places" choice for a stored item before LoadImage reads the item; a
    // new item keeps it.
    if (!IsNew())
        Frame().Image = ImageChoices().front();
    LoadImage(item);
    m_state.Description = CrLf(Text(item, "description"));
    if (!IsNew())
        LoadLevelsAndOptions(item);
}

void CPlaceIndexDialogModel::LoadLevelsAndOptions(XmlNode item) {
    // Element names are one lower than the captions: "l2" holds "L3 - City". Only the text "1"
    // ticks a level.
    for (std::size_t level = 0; level < LevelCount; ++level)
        m_state.Levels[level] = Text(item, "l" + std::to_string(level), "0") == "1";
    const std::string format = Text(item, "master-format");
    const int32_t index = ChoiceIndex(m_formats, format);
    m_state.MasterFormat = index >= 0 ? m_formats[static_cast<std::size_t>(index)] : format;
    for (std::size_t option = 0; option < OptionCount; ++option)
        m_state.Options[option] = Text(item, OptionElements[option], MissingOptions[option]) == "1";
    const XmlNode sites = item.FirstChildElement("sites");
    if (!sites)
        return;
    // Names are compared exactly. One that is not offered goes to OtherSites in stored order.
    // Earlier ticks and names are not cleared, so this counts on the state the constructor left.
    for (XmlNode choice = sites.FirstChildElement("choice"); choice;
         choice = choice.NextSiblingElement("choice")) {
        const std::string name = choice.Text();
        auto offered = std::find_if(m_state.Sites.begin(), m_state.Sites.end(),
                                    [&name](const MapSite& site) { return site.Name == name; });
        if (offered != m_state.Sites.end())
            offered->Ticked = true;
        else if (!name.empty())
            m_state.OtherSites.push_back(name);
    }
}

void CPlaceIndexDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "title", Frame().Title);
    AddElement(item, "enabled", Frame().Enabled ? "1" : "0");
    AddElement(item, "url", Frame().Url);
    AddElement(item, "menu", Frame().Menu);
    AddElement(item, "image", Frame().Image);
    AddElement(item, "description", m_state.Description);
    for (std::size_t level = 0; level < LevelCount; ++level)
        AddElement(item, "l" + std::to_string(level), m_state.Levels[level] ? "1" : "0");
    AddElement(item, "master-format", m_state.MasterFormat);
    // Options are written as ticked even while OptionEnabled is false for them, so a disabled
    // choice survives an edit.
    for (std::size_t option = 0; option < OptionCount; ++option)
        AddElement(item, OptionElements[option], m_state.Options[option] ? "1" : "0");
    // Written even when no site is chosen. Offered sites come first, in the order of the offered
    // list, so the stored order may change.
    XmlNode sites = item.AddElement("sites");
    for (const MapSite& site : m_state.Sites)
        if (site.Ticked)
            sites.AddElement("choice", site.Name);
    for (const std::string& name : m_state.OtherSites)
        sites.AddElement("choice", name);
}

std::string CPlaceIndexDialogModel::Missing() const {
    if (IsBlank(Frame().Title))
        return "Enter a title.";
    if (IsBlank(Frame().Url))
        return "Enter a file name for the index page.";
    return {};
}

// InfoPageMapLinks counts only while ShowInfo is ticked: with ShowInfo and IndexPageMapLinks off,
// a ticked InfoPageMapLinks leaves OnlyWithLatLong disabled. SitesEnabled asks for that same
// option, so a change to its case also moves the site list.
bool CPlaceIndexDialogModel::OptionEnabled(Option option) const {
    const auto& options = m_state.Options;
    switch (option) {
    case InfoOnly:
    case InfoPageMapLinks:
        return options[ShowInfo];
    case OnlyWithLatLong:
    case UseIconForLinks:
        return options[IndexPageMapLinks] || (options[InfoPageMapLinks] && options[ShowInfo]);
    default:
        return true;
    }
}
