/*
 * Colours text boxes through their palettes. ShowColor and ShowValue let modQuorvel::ShowColor
 * turn a text into a background and a foreground, then hand both to Paint.
 */
#include "ui/controls/ColorBox.h"

#include "foundation/Colours.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>

namespace ColorBox {

namespace {

// Colour values hold red in the lowest byte.
QColor ColorOf(int32_t value) {
    // For example, 0xFF8000 gives red 0, green 128 and blue 255.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// A widget of another kind is left unchanged.
void SetText(QWidget* box, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(box))
        rich->setPlainText(text);
}

} // namespace

void Paint(QWidget* box, const modQuorvel::ShownColor& shown) {
    QPalette palette = box->palette();
    // The Disabled group is left out, so a disabled box keeps its own colours.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, ColorOf(shown.background));
        palette.setColor(group, QPalette::Text, ColorOf(shown.foreground));
    }
    box->setPalette(palette);
    box->update();
}

modQuorvel::ShownColor ShowColor(QWidget* box, const std::string& colorText, bool updateText,
                                 const std::string& shownText) {
    const modQuorvel::ShownColor shown = modQuorvel::ShowColor(colorText, shownText);
    Paint(box, shown);
    if (updateText)
        SetText(box, QString::fromStdString(shown.text));
    return shown;
}

void ShowValue(QWidget* box, const std::string& value) {
    // Blanks alone count as empty. The style's palette replaces the whole palette, since the
    // colours of an earlier value would otherwise stay.
    if (value.find_first_not_of(" \t\r\n") == std::string::npos) {
        box->setPalette(box->style()->standardPalette());
        return;
    }
    Paint(box, modQuorvel::ShowColor(value, ""));
}

} // namespace ColorBox
