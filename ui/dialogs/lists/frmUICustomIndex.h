#pragma once

#include "ui/dialogs/frame/CItemDialogFrame.h"
#include "ui/dialogs/lists/CCustomIndexDialogModel.h"

class CPagePartsBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

// "Edit Custom Index": the dialog of the "Custom Index" item over CCustomIndexDialogModel. The
// left column holds the link and the page parts, the right one the index options and the
// group of the chosen index type.
class frmUICustomIndex : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUICustomIndex(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    QWidget* BuildLinkColumn();
    QWidget* BuildIndexColumn();
    QGroupBox* BuildFlagGroup();
    QGroupBox* BuildLastEditedGroup();
    QGroupBox* BuildEventsGroup();
    void Bind();
    void BindDate(QComboBox* list, void (CCustomIndexDialogModel::*choose)(int32_t));
    void ShowDate();
    void FindPerson();
    // Shows what the chosen values enable and re-checks OK: after every edit.
    void Refresh();

    CCustomIndexDialogModel m_model;
    QCheckBox* m_enabled = nullptr;
    QLineEdit* m_title = nullptr;
    QComboBox* m_itemClass = nullptr;
    QWidget* m_pageGroup = nullptr;
    QLineEdit* m_url = nullptr;
    QComboBox* m_menu = nullptr;
    QComboBox* m_image = nullptr;
    CPagePartsBox* m_pageParts = nullptr;
    QComboBox* m_type = nullptr;
    QCheckBox* m_surnames = nullptr;
    QCheckBox* m_icons = nullptr;
    QGroupBox* m_flagGroup = nullptr;
    QComboBox* m_flags = nullptr;
    QComboBox* m_include = nullptr;
    QLineEdit* m_values = nullptr;
    QLabel* m_valueList = nullptr;
    QLineEdit* m_group = nullptr;
    QLineEdit* m_linkUrl = nullptr;
    QLineEdit* m_linkText = nullptr;
    QCheckBox* m_nonPrimary = nullptr;
    QCheckBox* m_target = nullptr;
    QGroupBox* m_lastEditedGroup = nullptr;
    QComboBox* m_sinceType = nullptr;
    QLabel* m_dateLabel = nullptr;
    QWidget* m_dateLists = nullptr;
    QComboBox* m_day = nullptr;
    QComboBox* m_month = nullptr;
    QComboBox* m_year = nullptr;
    QLineEdit* m_periods = nullptr;
    QLineEdit* m_max = nullptr;
    QGroupBox* m_eventsGroup = nullptr;
    QLineEdit* m_subjectId = nullptr;
    QToolButton* m_findPerson = nullptr;
    QCheckBox* m_nameLinks = nullptr;
    QCheckBox* m_exhibits = nullptr;
};
