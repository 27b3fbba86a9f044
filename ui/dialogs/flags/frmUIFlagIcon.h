#pragma once

#include "ui/dialogs/flags/CFlagIconDialogModel.h"
#include "ui/dialogs/frame/CItemDialogFrame.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Set Flag Icon": the dialog of the Icon Flag item over CFlagIconDialogModel, with the icon
// files of the chosen flag: their titles and links, and adding and deleting icon files in the
// site's input folder.
class frmUIFlagIcon : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUIFlagIcon(const ItemDialogContext& context, QWidget* owner);

    QListWidget* IconList() const { return m_icons; }
    QLineEdit* IconTitle() const { return m_iconTitle; }
    QLineEdit* IconHRef() const { return m_iconHRef; }
    // Chooses the picture files to add (tests answer it); empty when none was chosen.
    std::function<QStringList(const QString& folder)> ChooseFiles;
    // Copies the chosen files into the input folder through the Add Icon window.
    void AddIcons();
    void DeleteIcon();

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    void Build();
    void ShowIcons();
    void ShowCurrentIcon();
    void RefreshState();
    void Report(const QString& text);

    CFlagIconDialogModel m_model;
    const ItemDialogContext& m_dialogContext;
    QString m_lastFolder;
    QCheckBox* m_enabled = nullptr;
    QComboBox* m_flag = nullptr;
    QLineEdit* m_prefix = nullptr;
    QComboBox* m_location = nullptr;
    QComboBox* m_position = nullptr;
    QListWidget* m_icons = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QGroupBox* m_current = nullptr;
    QLabel* m_preview = nullptr;
    QLineEdit* m_iconTitle = nullptr;
    QLineEdit* m_iconHRef = nullptr;
};
