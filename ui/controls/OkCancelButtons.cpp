/*
 * Builds a button row at the end of the caller's layout, with the dialog as the buttons' owner.
 */
#include "ui/controls/OkCancelButtons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

OkCancelButtons AddOkCancelButtons(QDialog& dialog, QBoxLayout& layout, const QString& okCaption) {
    auto* row = new QHBoxLayout;
    // Added first, so it takes the spare width on the left.
    row->addStretch();
    OkCancelButtons buttons;
    buttons.Ok = new QPushButton(okCaption, &dialog);
    buttons.Ok->setObjectName("cmdOK");
    buttons.Ok->setDefault(true);
    buttons.Cancel = new QPushButton("Cancel", &dialog);
    buttons.Cancel->setObjectName("cmdCancel");
    row->addWidget(buttons.Ok);
    row->addWidget(buttons.Cancel);
    layout.addLayout(row);
    return buttons;
}
