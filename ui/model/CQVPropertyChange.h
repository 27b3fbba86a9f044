#pragma once

#include <filesystem>
#include <optional>
#include <string>

class CQVDFile;

// Every edit of the property panel reaches the document here: the value is stored, the
// document marked changed, the "needs Make Site" mark kept, and the few properties with side
// effects get them (the date-format sample, the style reloads, the framed/unframed switch,
// the offer of a site language's defaults).
class CQVPropertyChange {
public:
    // What the window offers the changes: the status line, questions, and the program-wide
    // objects the side effects work with.
    class Host {
    public:
        virtual ~Host() = default;
        virtual void Status(const std::string& text) = 0;
        // OK/Cancel (true for OK, the default) and Yes/No (true for Yes; defaultYes names the
        // answer a user who is not there gives) questions.
        virtual bool ConfirmOkCancel(const std::string& text) = 0;
        virtual bool ConfirmYesNo(const std::string& text, bool defaultYes) = 0;
        // Reloads the style definitions a style choice changed ("Styles.Theme",
        // "Styles.Menu", anything else: all) and refills the section tree.
        virtual void ReloadStyles(const std::string& key) = 0;
        // The folder of the named layout; "" or an exception when there is no such layout.
        virtual std::filesystem::path LayoutFolder(const std::string& layout) = 0;
        // Today's date as a "before" date in the date template given, with the site's words.
        virtual std::string FormatTodayBefore(const std::string& dateTemplate) = 0;
        // The defaults file of that name, user data folder first; empty when none.
        virtual std::filesystem::path FindDefaultsFile(const std::string& fileName) = 0;
    };

    // What the window must show after a change.
    struct Result {
        // The edited control's new tool tip (the sample of a date format).
        std::optional<std::string> ToolTip;
        // The style definitions and the section tree were reloaded.
        bool StylesReloaded = false;
        // A site language's defaults were copied: the language controls show new values.
        bool LanguageLoaded = false;
    };

    CQVPropertyChange(CQVDFile& site, Host& host) : m_site(site), m_host(host) {}

    // Stores value as the property name's value and runs its side effects.
    Result Property_Change(const std::string& name, const std::string& value);

    // The tool tip of a date-format box: today as a "before" date in that format; nothing when
    // the format cannot be applied.
    std::optional<std::string> DateFormatToolTip(const std::string& dateTemplate);

    bool NeedsMakeSite() const { return m_needsMakeSite; }
    void SetNeedsMakeSite(bool needs) { m_needsMakeSite = needs; }

    // Offers to set the page sets of the surname and person indexes for (or back from) a
    // left-hand frame; false when the user declined.
    bool Frames_Switch(bool framed);
    // Offers the language's " - Standard" defaults file; true when it was loaded.
    bool Language_OfferDefaults(const std::string& language);
    // Copies every value of a defaults file that differs from the document's. The Database
    // and Publish values, which name this user's project and server, are copied only when the
    // user agrees. Returns the number of values copied; the status line shows it.
    int Language_LoadDefaults(const std::filesystem::path& path);

private:
    void Layout_Check(const std::string& layout);

    CQVDFile& m_site;
    Host& m_host;
    bool m_needsMakeSite = false;
};
