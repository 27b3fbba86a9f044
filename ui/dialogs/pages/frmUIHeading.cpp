/*
 * Sets up the heading dialog by handing CFreeHtmlForm its model and captions; Build runs once
 * m_model exists.
 */
#include "ui/dialogs/pages/frmUIHeading.h"

frmUIHeading::frmUIHeading(const ItemDialogContext& context, QWidget* owner)
    : CFreeHtmlForm(m_model, context, owner), m_model(context) {
    setObjectName("frmUIHeading");
    setWindowTitle("Edit Heading");
    Build({"Heading", "&Heading Text:", "Heading text",
           "C&lear:", "&Text after Heading:", "Edit Heading"});
}
