#pragma once

#include "ui/dialogs/charts/CChartItemDialogModel.h"
#include "ui/dialogs/frame/CItemDialogFrame.h"
#include "ui/dialogs/frame/CPagePartsBox.h"

#include <functional>
#include <string>
#include <vector>

class QGroupBox;

// The frame of the chart dialogs: a column at the left with the "Link" group (enabled, title,
// item class; the page item's page rows or the content item's show-title, alignment and clear
// rows, one of them at a time; "Show in Person Entry Chart List") above the page content box.
// The chart's own options are the form's.
class CChartForm : public CItemDialogFrame {
    Q_OBJECT

protected:
    CChartForm(CChartItemDialogModel& model, const ItemDialogContext& context, QWidget* owner);

    // The left column; alignObject names the alignment box.
    QWidget* BuildLinkColumn(const char* alignObject, const CPagePartsBox::Look& partsLook);
    // The chart's link values the link group shows; the title and item class are the frame's.
    void BindChartLink(CChartItemDialogModel::LinkState& link);
    void ShowChartLink(const CChartItemDialogModel::LinkState& link);
    // A row of a chart form: the caption's mnemonic focuses the field.
    static void AddRow(QFormLayout* form, const char* caption, QWidget* field);
    // The page rows for a page item, the content rows for any other.
    void ShowItemClass();
    // A person ID box (digits only) with the find-person button beside it, in a row of its
    // own; find runs when the button is clicked.
    struct PersonIdRow {
        QWidget* Row = nullptr;
        QLineEdit* Box = nullptr;
    };
    PersonIdRow AddPersonIdRow(QWidget* parent, const char* boxName, const char* tip,
                               const char* buttonName, std::function<void()> find);
    // Called after every edit of the link group but the file name and the alignment.
    virtual void ChartLinkEdited() { ShowItemClass(); }

    QCheckBox* m_enabled = nullptr;
    QLineEdit* m_title = nullptr;
    QComboBox* m_itemClass = nullptr;
    QGroupBox* m_pageGroup = nullptr;
    PageRows m_pageRows;
    QGroupBox* m_contentGroup = nullptr;
    QCheckBox* m_showTitle = nullptr;
    QComboBox* m_align = nullptr;
    QComboBox* m_clear = nullptr;
    QCheckBox* m_chartList = nullptr;
    CPagePartsBox* m_pageParts = nullptr;

private:
    QGroupBox* BuildLink(QWidget* parent, const char* alignObject);

    CChartItemDialogModel& m_chartModel;
};
