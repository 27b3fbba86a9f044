#pragma once

#include "items/CQVUserItemEditor.h"
#include "platform/base/QVError.h"
#include "platform/xml/XmlNode.h"
#include "sitedef/IUserItem.h"
#include "ui/model/CQVUserItemTypeInfo.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CItemTreeFrame;
class CQVProgram;
class CQVUserItemCommands;
class CWindowItemDialogs;
class IMessageSink;
class QWidget;
class frmItemFind;
class frmMain;
struct AddItemRequest;
struct PropertyRow;

// The user items of the main window: the item tree of the list the property panel shows, the
// add and edit of items through their dialogs (the Add menu's entries, the tree's commands),
// and the Find Items window with the commands it uses.
class CWindowUserItems {
public:
    CWindowUserItems(frmMain& window, CQVProgram& program, IMessageSink& messages,
                     CWindowItemDialogs& dialogs);
    ~CWindowUserItems();

    // The item object of a type and subtype for the add and edit commands (the item factory
    // with the open file); tests replace it to answer the item dialogs.
    std::function<std::unique_ptr<IUserItem>(const std::string& t, const std::string& st)> New;
    // Shows an item's dialog on its working copy (the item dialogs by type); tests replace it
    // to answer without a modal window.
    CQVUserItemEditor::DialogRunner ShowDialog;
    // The item-type chooser of the add command for lists of several item types; the "Choose
    // Item Type" window unless a test replaces it.
    std::function<CQVUserItemTypeInfo(const std::string& listKey)> ChooseType;

    CQVUserItemCommands& Commands();

    // The item tree of the item list the panel shows; nullptr when none is shown.
    CItemTreeFrame* Tree() const;
    // The tree of a panel row of item list kind.
    QWidget* Tree_Make(const PropertyRow& row, QWidget* parent);
    // Refilled from the document after a change made elsewhere.
    void Tree_Refresh();
    // Selects the item's node, the panel first showing the item's section; false when the
    // item is in no list.
    bool Tree_Select(XmlNode item);
    // The tree's command of that index (add, edit, find) on the list it shows.
    void Tree_Command(int index);

    // The Add menu's add: to the request's list, inside a selected custom page, just after any
    // other selected item, else last.
    void Add(const AddItemRequest& request);
    // The one place where an item is added (mode 0, to the list key's list) or the selected
    // item is edited (mode 1) through the item's own dialogs.
    void AddOrEdit(const std::string& listKey, int mode, const std::string& itemType,
                   const std::string& itemSubType, const std::string& title, const std::string& url,
                   const std::string& image);
    // The item commands of Find Items: select or edit the item of an id (an id no longer in
    // the file does nothing).
    void Select(const std::string& itemId);
    void Edit(const std::string& itemId);

    void Find_Show();
    // Forgets the Find Items results of the file that closed.
    void Find_Forget();
    frmItemFind* FindWindow() const { return m_find; }

private:
    // The tree's add: the item type asked for where the list holds several.
    void AddToList(const std::string& listKey);
    void AddAtSelection(const AddItemRequest& request);
    // The panel shows the section, rebuilt only when it shows another one.
    void Section_Show(const std::string& section);
    // After an add or edit: a stored item shows in the tree and calls for Make Site; an error
    // is reported and the window stays usable.
    void Finish(bool storedOK, const std::optional<QVError>& error);

    frmMain& m_window;
    CQVProgram& m_program;
    IMessageSink& m_messages;
    CWindowItemDialogs& m_dialogs;
    std::unique_ptr<CQVUserItemCommands> m_commands;
    // Owned by the window, as its child; deleted with these objects.
    frmItemFind* m_find = nullptr;
    QPointer<CItemTreeFrame> m_tree;
};
