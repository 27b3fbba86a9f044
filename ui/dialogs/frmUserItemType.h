#pragma once

#include "ui/dialogs/CUserItemTypeChooser.h"
#include "ui/dialogs/frame/ItemDialogContext.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// "Choose Item Type": the modal chooser of the type of a new item for one item list, over
// CUserItemTypeChooser. Enter, OK or a double-click takes the selected row; Escape or Cancel
// chooses nothing; F1 opens the list's help page.
class frmUserItemType : public QDialog {
    Q_OBJECT

public:
    frmUserItemType(const ItemDialogContext& context, QWidget* owner);

    void AddItems(const std::string& listKey, const CUserItemTypeChooser::SettingValue& setting);
    const CQVUserItemTypeInfo& UserItemTypeInfo() const { return m_chooser.Info(); }

    void accept() override;
    void reject() override;

private:
    void OpenHelp();

    const ItemDialogContext& m_context;
    CUserItemTypeChooser m_chooser;
    QListWidget* m_list = nullptr;
};

// Asks the user for the type of a new item of the list; an empty ItemType when nothing was
// chosen.
CQVUserItemTypeInfo ChooseUserItemType(const std::string& listKey,
                                       const CUserItemTypeChooser::SettingValue& setting,
                                       const ItemDialogContext& context, QWidget* owner);
