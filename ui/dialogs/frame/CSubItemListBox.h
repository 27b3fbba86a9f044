#pragma once

#include "ui/dialogs/frame/modSubItems.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QListWidget;
class QPushButton;
class QToolButton;

// The list box of an item dialog's sub items with its Add, Edit, Delete, Move Up and Move Down
// buttons, over modSubItems. A double click on a row edits it while Edit is enabled.
class CSubItemListBox : public QWidget {
    Q_OBJECT

public:
    // The subtype of a new sub item; nothing when the user cancelled.
    using SubTypeChooser = std::function<std::optional<std::string>()>;

    CSubItemListBox(modSubItems& list, std::string elementName, QWidget* parent);

    // Asks for the subtype on Add (without it, Add makes sub items without a subtype).
    void SetSubTypeChooser(SubTypeChooser chooser) { m_chooseSubType = std::move(chooser); }
    void SetToolTips(const QString& add, const QString& edit, const QString& remove);
    // For lists whose order does not matter.
    void HideMoveButtons();
    // Shows the list's rows again (after FillList).
    void Refresh();

    QListWidget* List() const { return m_list; }

signals:
    // After every command that changed the list.
    void Changed();

private:
    void Run(int32_t command);
    void UpdateButtons();

    modSubItems& m_model;
    std::string m_elementName;
    SubTypeChooser m_chooseSubType;
    QListWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};
