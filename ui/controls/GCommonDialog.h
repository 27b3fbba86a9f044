#pragma once

#include "ui/model/cCommonDialog.h"

#include <QPointer>
#include <QWidget>

// The common dialogs on Qt: QFileDialog and QFontDialog, modal to the owner.
class GCommonDialog : public ICommonDialogLayer {
public:
    explicit GCommonDialog(QWidget* owner) : m_owner(owner) {}

    // A fresh common dialog object whose dialogs belong to owner (may be null).
    static cCommonDialog For(QWidget* owner);

    bool RunFileDialog(const CommonFileDialogRequest& request,
                       CommonFileDialogAnswer& answer) override;
    bool RunFontDialog(CommonDialogFont& font) override;

private:
    QPointer<QWidget> m_owner;
};
