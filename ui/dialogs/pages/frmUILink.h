/*
 * Declares a dialog that keeps the edited link in its own CLinkDialogModel and reaches its widgets
 * through raw pointers. ShowItem and FirstFocus are the overrides it supplies to CItemDialogFrame.
 */
#pragma once

#include "ui/dialogs/frame/CItemDialogFrame.h"
#include "ui/dialogs/pages/CLinkDialogModel.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// "Edit User Link": the dialog of the Link, Person Link and Pedigree Link items over
// CLinkDialogModel.
class frmUILink : public CItemDialogFrame {
    Q_OBJECT

public:
    frmUILink(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    void Build();
    void Bind();
    void FindPerson();

    // Constructed after the CItemDialogFrame base and destroyed before it, so neither the base's
    // constructor nor its destructor may read it.
    CLinkDialogModel m_model;
    // The widget pointers start as null, so nothing may dereference one before it has been
    // assigned.
    QCheckBox* m_enabled = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLineEdit* m_title = nullptr;
    QLabel* m_urlLabel = nullptr;
    QLineEdit* m_url = nullptr;
    QHBoxLayout* m_urlLayout = nullptr;
    QToolButton* m_findPerson = nullptr;
    QComboBox* m_menu = nullptr;
    QComboBox* m_image = nullptr;
    QLabel* m_pageSectionLabel = nullptr;
    QComboBox* m_pageSection = nullptr;
    QLabel* m_generationsLabel = nullptr;
    QComboBox* m_generations = nullptr;
    QCheckBox* m_target = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QLabel* m_lockedNote = nullptr;
};
