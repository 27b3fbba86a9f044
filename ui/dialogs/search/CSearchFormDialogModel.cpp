/*
 * Loads and saves the options of a search form item, plus five settings that belong to the whole
 * site. LoadItem reads the item's own values and then the shared ones, of which it keeps a copy.
 * SaveItem writes only the item's values, while SaveSiteValues compares the shared ones with that
 * copy and writes them through the context.
 */
#include "ui/dialogs/search/CSearchFormDialogModel.h"

#include <array>
#include <map>

namespace {

const char* Flag(bool on) {
    return on ? "1" : "0";
}

// The shared settings by attribute name.
template <class Shared>
auto SharedFields(Shared& shared) {
    // The pointers lead into the argument, so it must outlive the result. As a template this
    // serves const and non-const states alike, and the fixed order lets SaveSiteValues compare two
    // results by index.
    return std::array{std::pair{"non-primary", &shared.NonPrimary},
                      std::pair{"spouses", &shared.Spouses}, std::pair{"parents", &shared.Parents},
                      std::pair{"places", &shared.Places},
                      std::pair{"show-excluded-places", &shared.ShowExcludedPlaces}};
}

} // namespace

CSearchFormDialogModel::CSearchFormDialogModel(const ItemDialogContext& context)
    : CItemDialogModel(context) {}

// Every stored value loads, also for an item without a title; a missing child keeps the
// starting value.
void CSearchFormDialogModel::LoadItem(XmlNode item) {
    // The search page reads a check box as ticked only for "1"; a stored form without a
    // method searches by regular expression and matches diacritics.
    auto check = [item](const char* name, bool& value) {
        // The current value is the fallback: with true and no child, Flag gives "1" and the result
        // stays true. A stored "true" gives false.
        value = Text(item, name, Flag(value)) == "1";
    };
    // These fallbacks must be set before the reads below. A stored item without "enabled" thus
    // loads as disabled, while a new one keeps its starting value.
    if (!IsNew()) {
        Frame().Enabled = false;
        m_search.Method = "Regular Expressions";
        m_search.MatchDiacritics = true;
    }
    check("enabled", Frame().Enabled);
    Frame().Title = CrLf(Text(item, "title"));
    m_search.MaxPages = Text(item, "max-pages", m_search.MaxPages);
    m_search.PerPage = Text(item, "per-page", m_search.PerPage);
    m_search.Method = Text(item, "method", m_search.Method);
    check("method-checkbox", m_search.ShowMethod);
    check("match-diacritics", m_search.MatchDiacritics);
    check("show-places", m_search.ShowPlaces);
    m_search.HelpText = CrLf(Text(item, "help-text"));
    LoadSharedSettings();
}

void CSearchFormDialogModel::LoadSharedSettings() {
    if (!Context().SharedSettings)
        return;
    const XmlNode stored = Context().SharedSettings(SharedSettingsPath);
    if (!stored)
        return;
    for (auto [name, value] : SharedFields(m_shared))
        if (const std::optional<std::string> text = stored.Attribute(name))
            *value = *text == "1";
    // The early returns above leave both states at their equal starting values, so the comparison
    // in SaveSiteValues still holds.
    m_loadedShared = m_shared;
}

void CSearchFormDialogModel::SaveItem(XmlNode item) const {
    AddElement(item, "enabled", Flag(Frame().Enabled));
    AddElement(item, "title", Frame().Title);
    AddElement(item, "max-pages", m_search.MaxPages);
    AddElement(item, "per-page", m_search.PerPage);
    AddElement(item, "method", m_search.Method);
    AddElement(item, "method-checkbox", Flag(m_search.ShowMethod));
    AddElement(item, "match-diacritics", Flag(m_search.MatchDiacritics));
    AddElement(item, "show-places", Flag(m_search.ShowPlaces));
    AddElement(item, "help-text", m_search.HelpText);
}

// The shared settings are written only when the user changed them.
void CSearchFormDialogModel::SaveSiteValues() const {
    const auto loaded = SharedFields(m_loadedShared);
    const auto now = SharedFields(m_shared);
    bool changed = false;
    for (std::size_t field = 0; field < now.size(); ++field)
        changed = changed || *now[field].second != *loaded[field].second;
    if (!changed || !Context().SaveSharedSettings)
        return;
    std::map<std::string, std::string> values;
    // One change writes all five: if only Spouses was unticked, "spouses" goes out as "0" together
    // with the current values of the other four.
    for (auto [name, value] : SharedFields(m_shared))
        values[name] = Flag(*value);
    Context().SaveSharedSettings(SharedSettingsPath, values);
}
