#pragma once

#include "platform/xml/XmlNode.h"
#include "sitedef/XmlDoc.h"
#include "ui/dialogs/frame/CQVPageProperties.h"
#include "ui/dialogs/frame/ItemDialogContext.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The logic every item dialog shares, without widgets: it takes the working copy of one user
// item (the window has given it a "root-item" child), loads the values the dialog shows into
// plain members, says what keeps OK disabled, and on OK writes the values back into the item.
// The Qt dialog binds its widgets to these members (see CItemDialogFrame).
//
// A stored item shows every value as the build reads it, a value the item does not hold too
// (what the build assumes for it); a new item shows the dialog's starting values. OK writes
// only what the user changed: a value left as it was keeps its stored form, so that OK
// without a change leaves the item byte for byte, and the item's other children, its sub
// items and values that only other versions of the program know, stay where they are. A new
// item gets every value the dialog shows. A value a drop-down does not offer is shown and
// kept as loaded unless the user chooses another entry.
class CItemDialogModel {
public:
    // How the dialog was closed.
    static constexpr int16_t ReturnOK = 1;
    static constexpr int16_t ReturnCancel = 2;

    static constexpr const char* RootItemElement = "root-item";
    static constexpr const char* NestedMenuChoices = "SubMenu||None";
    static constexpr const char* TopMenuChoices =
        "Top||Top, Bottom||MenuBar||MenuBar, Bottom||SideBar||SideBar, Bottom||Bottom||None";
    static constexpr const char* ItemClassChoices = "Content Item||Page Item";
    static constexpr const char* PageItemClass = "Page Item";

    // The values of the shared element vocabulary; a dialog uses those it shows.
    struct FrameState {
        std::string Title;
        bool Enabled = true;
        std::string ItemClass = PageItemClass;
        std::string Url;
        std::string Menu;
        std::string Image = "none";
    };

    virtual ~CItemDialogModel() = default;
    CItemDialogModel(const CItemDialogModel&) = delete;
    CItemDialogModel& operator=(const CItemDialogModel&) = delete;

    // Takes the item (nothing is written into it before OK): reads "root-item", the type and
    // subtype, fills the lists that depend on them and loads the values. An item that is the
    // root element of a document of its own is new (the window and the sub-item lists make
    // new items so); a stored item comes as a copy inside a working document.
    void SetItem(XmlNode item);
    bool IsNew() const { return m_new; }
    XmlNode Item() const { return m_item; }
    // True for an item inside another item: "root-item" is "0" or missing.
    bool Nested() const { return m_nested; }
    const std::string& ItemType() const { return m_type; }
    const std::string& ItemSubType() const { return m_subType; }

    // 1 after OK, 2 after Cancel (also before either).
    int16_t ReturnCode() const { return m_returnCode; }
    // Writes the changed values into the item (every value of a new item) and the site's own
    // values the dialog edits; only while CanOK holds.
    void OK();
    // Leaves the item as it was loaded.
    void Cancel() { m_returnCode = ReturnCancel; }

    // What keeps OK disabled, said to the user in a line of the dialog; "" while OK may be
    // pressed. The title must hold more than blanks and, for a page item, the file name too;
    // dialogs add their own conditions.
    virtual std::string Missing() const;
    bool CanOK() const { return Missing().empty(); }
    virtual std::string Caption() const = 0;
    // The file name of the dialog's page in the help folder; "" for none.
    virtual std::string HelpPage() const = 0;

    FrameState& Frame() { return m_frame; }
    const FrameState& Frame() const { return m_frame; }
    const std::vector<std::string>& MenuChoices() const { return m_menuChoices; }
    const std::vector<std::string>& ImageChoices() const { return m_imageChoices; }
    // The entry a drop-down shows for a value: the entry equal to it in any letter case, -1
    // (no selection) when the list does not offer it.
    static int32_t ChoiceIndex(const std::vector<std::string>& choices, const std::string& value);
    // The list's entry equal to the stored text in any letter case; the text itself when the
    // list does not offer it, so that it is written back unchanged.
    static std::string ChoiceValue(const std::vector<std::string>& list, const std::string& stored);
    bool IsPageItem() const { return m_frame.ItemClass == PageItemClass; }
    // The page parts of dialogs with page properties (loaded by SetItem; SaveItem writes them
    // at the dialog's place with PageProperties().Save).
    CQVPageProperties& PageProperties() { return m_pageProperties; }
    const CQVPageProperties& PageProperties() const { return m_pageProperties; }

    // The "Clear" drop-down of an item that floats beside other content: which sides stay free
    // of floating content.
    static constexpr const char* ClearChoices = "None||Left||Right||Both";
    static const std::vector<std::string>& ClearList();
    // A "||"-separated choice list as entries (not trimmed, at most 512).
    static std::vector<std::string> SplitChoices(std::string_view list);
    // Empty or only blanks.
    static bool IsBlank(std::string_view text);
    // Lower case, digits, "_" and "-" only: what a page file name box keeps of typed text.
    static std::string FileNameOf(const std::string& typed);
    // Line feeds written as CR LF (a CR LF stays), as the multi-line boxes show text.
    static std::string CrLf(std::string_view text);

protected:
    explicit CItemDialogModel(const ItemDialogContext& context);

    const ItemDialogContext& Context() const { return m_context; }
    // The menu entry chosen before a value loads: nested items and items under their property.
    virtual int32_t NestedMenuEntry() const { return 1; }
    virtual int32_t TopMenuEntry() const { return 2; }
    // Dialogs with an "item class" require the file name of page items only.
    virtual bool HasItemClass() const { return false; }
    // Dialogs whose second box is a page file name propose one for an item without it.
    virtual bool ProposesFileName() const { return false; }
    // Dialogs of items with a page of their own edit its page parts; some without "Main
    // Content".
    virtual bool HasPageProperties() const { return false; }
    virtual bool PagesHaveMainContent() const { return true; }
    // Runs after the type and nesting are known and the menu list is filled.
    virtual void SetupMode() {}
    virtual void LoadItem(XmlNode item) = 0;
    // Appends every value the dialog shows to item, an empty element holding the item's
    // attributes (a dialog may change them); OK compares this with what it gave for the item
    // as loaded and writes what differs.
    virtual void SaveItem(XmlNode item) const = 0;
    // Writes the values outside the item that the dialog edits (shared settings of the site),
    // after the item; only what changed.
    virtual void SaveSiteValues() const {}

    // A child's text; fallback when the item has no such child.
    static std::string Text(XmlNode item, std::string_view name, const std::string& fallback = {});
    static bool Has(XmlNode item, std::string_view name);
    // A stored value the item may lack: its text, else the dialog's starting value for a new
    // item and what the build assumes for a stored one.
    std::string Stored(XmlNode item, std::string_view name, const std::string& starting,
                       const std::string& assumed) const;
    // Whether to write a value that is greyed while the option it depends on is off: always
    // while that option is on; while it is off only when the item holds the value, so that it
    // is kept as it was and comes back when the option is turned on again.
    bool WritesDependent(bool parentOn, std::string_view name) const;
    // A check box the build reads as ticked only for "1"; the starting value for a new item
    // without one.
    bool StoredCheck(XmlNode item, std::string_view name, bool starting) const;
    // A stored value as ChoiceValue gives it; value stays when the item has no such child.
    static void LoadChoice(XmlNode item, std::string_view name,
                           const std::vector<std::string>& list, std::string& value);
    // A check box's stored value: anything but "0" ticks it; value stays when the item has no
    // such child.
    static void LoadCheck(XmlNode item, std::string_view name, bool& value);
    // Appends a child, with text only when the text is not empty.
    static void AddElement(XmlNode item, const std::string& name, const std::string& text);
    // The menu: a stored value loads as the list's entry equal to it, or as stored when the
    // list does not offer it; without one a stored item has "None" (no menu, as the build reads
    // it) and a new one keeps the entry chosen for its place.
    void LoadMenu(XmlNode item);
    // The button image: a stored value the list offers loads as that entry; an empty value
    // keeps the first entry ("none"); any other is kept as it is.
    void LoadImage(XmlNode item);

private:
    // The item's attributes in an empty element of a scratch document, with SaveItem's values.
    XmlDoc Saved() const;
    void WriteChanges(const XmlDoc& saved);

    const ItemDialogContext& m_context;
    XmlNode m_item;
    bool m_new = false;
    // What SaveItem gave right after loading (empty for a new item).
    XmlDoc m_loaded;
    bool m_nested = true;
    std::string m_type;
    std::string m_subType;
    int16_t m_returnCode = ReturnCancel;
    FrameState m_frame;
    std::vector<std::string> m_menuChoices;
    std::vector<std::string> m_imageChoices;
    CQVPageProperties m_pageProperties;
};
