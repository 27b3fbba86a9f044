/*
 * Declares the dialog that edits an exhibit gallery through a CExhibitGalleryDialogModel it holds
 * itself. CItemDialogFrame is the base, and ShowItem and FirstFocus are overrides of its
 * functions. The widget pointers start as nullptr, so they must be assigned before Bind, ShowItem
 * or UpdateControls can use them.
 */
#pragma once

#include "ui/dialogs/exhibits/CExhibitGalleryDialogModel.h"
#include "ui/dialogs/frame/CItemDialogFrame.h"

class CPagePartsBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;

// "Edit Exhibit Gallery" over CExhibitGalleryDialogModel. The three filter frames share one
// place; the record type chooses which one shows.
class frmUIExhibitGallery : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUIExhibitGallery(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    QWidget* BuildLink();
    QWidget* BuildDimensions();
    QWidget* BuildPageContent();
    QWidget* BuildImageOptions();
    QWidget* BuildTextFilter();
    QWidget* BuildRecordFilters();
    void Bind();
    void UpdateControls();

    CExhibitGalleryDialogModel m_model;
    QCheckBox* m_enabled = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_url = nullptr;
    QComboBox* m_menu = nullptr;
    QComboBox* m_image = nullptr;
    QLineEdit* m_perPage = nullptr;
    // Held by value, unlike the widget pointers, so SizeRows must be a complete type from the
    // includes above.
    SizeRows m_boxSize;
    SizeRows m_thumbSize;
    CPagePartsBox* m_pageParts = nullptr;
    QCheckBox* m_showFilename = nullptr;
    QCheckBox* m_lightbox = nullptr;
    QComboBox* m_field = nullptr;
    QComboBox* m_operator = nullptr;
    QLineEdit* m_textValue = nullptr;
    QComboBox* m_recordType = nullptr;
    // A QStackedWidget displays one page at a time and keeps the hidden ones alive, so pointers to
    // widgets on a hidden page stay valid.
    QStackedWidget* m_filters = nullptr;
    QWidget* m_otherFilter = nullptr;
    QWidget* m_personFilter = nullptr;
    QWidget* m_eventFilter = nullptr;
    QComboBox* m_sortOther = nullptr;
    QComboBox* m_sortPerson = nullptr;
    QComboBox* m_primary = nullptr;
    QComboBox* m_flag = nullptr;
    QComboBox* m_include = nullptr;
    QLineEdit* m_flagValues = nullptr;
    QLabel* m_valueList = nullptr;
    QComboBox* m_sortEvent = nullptr;
    QComboBox* m_eventType = nullptr;
};
