#pragma once

#include "ui/dialogs/charts/CVcfChartDialogModel.h"
#include "ui/dialogs/frame/CItemDialogFrame.h"

class CPagePartsBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// "Edit VCF Chart": the dialog of a chart imported from Visual Chartform over
// CVcfChartDialogModel. A page item shows its file name, menu and button image; a content item
// its alignment and clear in the same place.
class frmUIChartVCF : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUIChartVCF(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    void Build();
    void Bind();
    void Reload();
    void Refresh();

    CVcfChartDialogModel m_model;
    QCheckBox* m_enabled = nullptr;
    QLineEdit* m_title = nullptr;
    QCheckBox* m_showTitle = nullptr;
    QComboBox* m_itemClass = nullptr;
    QWidget* m_pageFrame = nullptr;
    QLineEdit* m_url = nullptr;
    QComboBox* m_menu = nullptr;
    QComboBox* m_image = nullptr;
    QWidget* m_contentFrame = nullptr;
    QComboBox* m_align = nullptr;
    QComboBox* m_clear = nullptr;
    QCheckBox* m_personEntryList = nullptr;
    CPagePartsBox* m_pageParts = nullptr;
    QLineEdit* m_chartImage = nullptr;
    QPushButton* m_reload = nullptr;
};
