/*
 * Sets up the text item's dialog by handing its model and captions to CFreeHtmlForm.
 */
#include "ui/dialogs/pages/frmUIText.h"

frmUIText::frmUIText(const ItemDialogContext& context, QWidget* owner)
    : CFreeHtmlForm(m_model, context, owner), m_model(context) {
    setObjectName("frmUIText");
    setWindowTitle("Edit Text");
    Build({"Text", "T&itle:", "Title", "&Clear:", "&Text:", "Edit Text"});
}
