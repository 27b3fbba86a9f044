#pragma once

#include "ui/dialogs/frame/CItemDialogFrame.h"
#include "ui/dialogs/pages/CSubPageDialogModel.h"

class CPagePartsBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// "Edit Custom Page": the dialog of custom page items over CSubPageDialogModel.
class frmUISubPage : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUISubPage(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;
    // Page HTML takes the text macros; the head tags do not.
    std::string MacroTypes(const QWidget* box) const override;

private:
    void Build();
    void Bind();

    CSubPageDialogModel m_model;
    QCheckBox* m_enabled = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_fileName = nullptr;
    QComboBox* m_menu = nullptr;
    QComboBox* m_image = nullptr;
    QComboBox* m_pageSet = nullptr;
    QLabel* m_pageSectionLabel = nullptr;
    QComboBox* m_pageSection = nullptr;
    QPlainTextEdit* m_mainContent = nullptr;
    CPagePartsBox* m_pageParts = nullptr;
};
