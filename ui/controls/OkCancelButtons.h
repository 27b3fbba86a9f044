#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QPushButton;

// The button row of a small dialog: OK, the default button, and Cancel, to the right. The
// caller connects them, since what OK keeps differs from dialog to dialog.
struct OkCancelButtons {
    QPushButton* Ok = nullptr;
    QPushButton* Cancel = nullptr;
};

OkCancelButtons AddOkCancelButtons(QDialog& dialog, QBoxLayout& layout,
                                   const QString& okCaption = "OK");
