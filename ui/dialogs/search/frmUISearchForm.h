/*
 * A Qt dialog that keeps one model object by value next to the widgets that edit it; the widget
 * pointers start null, so none may be used before it is set.
 */
#pragma once

#include "ui/dialogs/frame/CItemDialogFrame.h"
#include "ui/dialogs/search/CSearchFormDialogModel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// "Edit Search": the dialog of a "Search" item over CSearchFormDialogModel.
class frmUISearchForm : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUISearchForm(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    void Build();
    QCheckBox* AddCheck(const char* caption, const char* name, bool& value);
    QComboBox* AddCombo(const char* name, std::string& value);
    void RefreshControls();

    CSearchFormDialogModel m_model;
    QLineEdit* m_title = nullptr;
    QComboBox* m_maxPages = nullptr;
    QComboBox* m_perPage = nullptr;
    QComboBox* m_method = nullptr;
    QCheckBox* m_showExcluded = nullptr;
    QCheckBox* m_showPlaces = nullptr;
    QPlainTextEdit* m_helpText = nullptr;
    // Holds the address of a bool for each check box listed, so those bools must not move or die
    // before the dialog does.
    std::vector<std::pair<QCheckBox*, bool*>> m_checks;
};
