/*
 * Declares a Qt dialog that owns the relationship chart's model by value and reaches its controls
 * through plain pointers. ShowItem and FirstFocus are the hooks it overrides from
 * CItemDialogFrame; the remaining functions are private to the form.
 */
#pragma once

#include "ui/dialogs/CItemDialogFrame.h"
#include "ui/dialogs/model/CChartRelationshipDialogModel.h"

// Forward declarations are enough because only pointers to these classes appear here; code that
// calls into a control needs the control's own header.
class CPagePartsBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

// "Edit Relationship Chart" over CChartRelationshipDialogModel.
class frmUIChartRelationship : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUIChartRelationship(const ItemDialogContext& context, QWidget* owner);

    // The reference points into the form, so it is valid only as long as the form exists.
    const CChartRelationshipDialogModel& Model() const { return m_model; }

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    QWidget* BuildLink();
    QWidget* BuildPageContent();
    QWidget* BuildOptions();
    void Bind();
    void ShowItemClass();
    void FindPerson(bool first);

    CChartRelationshipDialogModel m_model;
    // The control pointers start out null, so nothing may use one before its widget is created.
    QCheckBox* m_enabled = nullptr;
    QLineEdit* m_title = nullptr;
    QComboBox* m_itemClass = nullptr;
    QGroupBox* m_pageGroup = nullptr;
    QLineEdit* m_fileName = nullptr;
    QComboBox* m_menu = nullptr;
    QComboBox* m_image = nullptr;
    QGroupBox* m_contentGroup = nullptr;
    QCheckBox* m_showTitle = nullptr;
    QComboBox* m_align = nullptr;
    QComboBox* m_clear = nullptr;
    QCheckBox* m_chartList = nullptr;
    CPagePartsBox* m_pageParts = nullptr;
    QLineEdit* m_person1 = nullptr;
    QLineEdit* m_person2 = nullptr;
    QComboBox* m_nameOption = nullptr;
    QComboBox* m_lifespanOption = nullptr;
    QComboBox* m_lifespanFormat = nullptr;
    QComboBox* m_dateFormat = nullptr;
    QLineEdit* m_boxWidth = nullptr;
    QLineEdit* m_boxHeight = nullptr;
    QComboBox* m_legend = nullptr;
    QCheckBox* m_includeSpouses = nullptr;
};
