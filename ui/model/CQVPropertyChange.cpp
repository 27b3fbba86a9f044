/*
 * Stores an edited property in the site document and runs whatever depends on it. Property_Change
 * keeps the old value, writes the new one, updates the changed and Make Site marks, and then
 * branches on subtype or full name to a sample date, a style reload, the frames switch or a
 * language's defaults. The last two need the host's confirmation and write further values to the
 * site without passing through Property_Change again.
 */
#include "ui/model/CQVPropertyChange.h"

#include "sitedef/CQVDFile.h"
#include "sitedef/CQVProperty.h"
#include "sitedef/SdfText.h"
#include "sitedef/XmlDoc.h"
#include "ui/model/CQVLanguageDefaults.h"

#include <locale>
#include <vector>

namespace {

// The user's thousands separator, as the status line shows counts.
char ThousandsSeparator() {
    // std::locale("") throws when the environment names a locale the system lacks; the count is
    // then grouped with a comma.
    try {
        return std::use_facet<std::numpunct<char>>(std::locale("")).thousands_sep();
    } catch (const std::exception&) {
        return ',';
    }
}

} // namespace

CQVPropertyChange::Result CQVPropertyChange::Property_Change(const std::string& name,
                                                             const std::string& value) {
    Result result;
    m_host.Status("");
    CQVProperty property(m_site.Documents());
    property.LoadByName(name);
    // Copied before SetValue, since the layout check and the language comparison both need the
    // value as it was.
    const std::string oldValue = property.Value;
    const bool isLayout = property.Name == "Layout";
    // The old layout counts as well as the new one: leaving a layout with its own page frame
    // changes the pages just as much as choosing one.
    if (!m_needsMakeSite && isLayout)
        Layout_Check(oldValue);

    property.SetValue(name, value);
    m_site.SetChanged(true);
    // Any property outside the styles sets the mark outright, so the layout checks only matter for
    // a Layout in a style section.
    if (!property.IsStyle)
        m_needsMakeSite = true;

    if (property.PropertySubType == "Date Format") {
        result.ToolTip = DateFormatToolTip(value);
    } else if (property.PropertySubType == "Style") {
        m_host.ReloadStyles(name);
        m_host.Status("");
        result.StylesReloaded = true;
    }

    // Any value but "none", in whatever case, counts as framed. A site language that differs from
    // the old one only in case brings no offer.
    if (name == "Default Layout.Frames")
        Frames_Switch(!SdfText::EqualsNoCase(value, "none"));
    else if (name == "Language.Site Language" && !SdfText::EqualsNoCase(value, oldValue))
        result.LanguageLoaded = Language_OfferDefaults(value);

    // Runs after the new value is stored, so "Inherit" is resolved against the current default
    // layout.
    if (!m_needsMakeSite && isLayout)
        Layout_Check(value);
    return result;
}

std::optional<std::string> CQVPropertyChange::DateFormatToolTip(const std::string& dateTemplate) {
    // The sample is a help only: a template that cannot be formatted shows none.
    try {
        return "Before today=\"" + m_host.FormatTodayBefore(dateTemplate) + "\"";
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Can only set the mark, never clear it; SetNeedsMakeSite does that.
void CQVPropertyChange::Layout_Check(const std::string& layout) {
    // A layout with its own page frame changes every page: the whole site must be made.
    // A layout that cannot be found or read simply does not count.
    try {
        const std::string name = SdfText::EqualsNoCase(layout, "Inherit")
                                     ? m_site.GetValue("Default Layout.Layout")
                                     : layout;
        const std::filesystem::path folder = m_host.LayoutFolder(name);
        if (!folder.empty() && std::filesystem::exists(folder / "layout.htm"))
            m_needsMakeSite = true;
    } catch (const std::exception&) {
    }
}

bool CQVPropertyChange::Frames_Switch(bool framed) {
    const std::string question = framed ? "You are changing your site to framed pages.\r\n\r\n"
                                          "Would you like Quorvel to optimize Layout and\r\n"
                                          "Page Script settings for left-hand frame content?"
                                        : "You are switching your site to unframed pages.\r\n\r\n"
                                          "Would you like Quorvel to reset Layout and\r\n"
                                          "Page Script settings to their default settings?";
    if (!m_host.ConfirmOkCancel(question))
        return false;
    struct Setting {
        const char* key;
        const char* framedValue;
        const char* unframedValue;
    };
    static constexpr Setting settings[] = {
        {"Dates.Index Date Format", "Aaaa yyy", ""},
        {"Surname Index.Layout", "Left-Hand Frame Page", "Inherit"},
        {"Surname Index.Menu Script", "Left-Hand Frame Menu", "Inherit"},
        {"Surname Index.Header Script", "Left-Hand Frame Header", "Inherit"},
        {"Surname Index.Footer Script", "Left-Hand Frame Footer", "Inherit"},
        {"Person Indexes.Layout", "Left-Hand Frame Page", "Inherit"},
        {"Person Indexes.Menu Script", "Left-Hand Frame Menu", "Inherit"},
        {"Person Indexes.Header Script", "Left-Hand Frame Header", "Inherit"},
        {"Person Indexes.Footer Script", "Left-Hand Frame Footer", "Inherit"},
    };
    for (const Setting& setting : settings) {
        const std::string wanted = framed ? setting.framedValue : setting.unframedValue;
        // An empty wanted value means leave the setting alone. Going back to unframed pages
        // therefore keeps "Dates.Index Date Format" as it is, while "Surname Index.Layout" becomes
        // "Inherit". Values that already match are not written again.
        if (!wanted.empty() && wanted != m_site.Item(setting.key))
            m_site.SetItem(setting.key, wanted);
    }
    return true;
}

bool CQVPropertyChange::Language_OfferDefaults(const std::string& language) {
    // For "German" the file looked for is "German - Standard.sdf". When there is none, no question
    // is asked.
    const std::filesystem::path path = m_host.FindDefaultsFile(language + " - Standard.sdf");
    if (path.empty())
        return false;
    if (!m_host.ConfirmYesNo(CQVLanguageDefaults::OfferText(language), true))
        return false;
    Language_LoadDefaults(path);
    return true;
}

int CQVPropertyChange::Language_LoadDefaults(const std::filesystem::path& path) {
    // Questions raised during the copy default to No, unlike the offer itself, so an unattended
    // run declines them.
    const int count = CQVLanguageDefaults::Load(path, m_site, [this](const std::string& question) {
        return m_host.ConfirmYesNo(question, false);
    });
    m_host.Status(CQVLanguageDefaults::StatusText(count, ThousandsSeparator()));
    return count;
}
