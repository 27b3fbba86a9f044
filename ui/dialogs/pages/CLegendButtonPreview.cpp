/*
 * Paints a single legend button centred in the widget. SetGlyph stores the character and asks for
 * a repaint, and paintEvent takes its box from ButtonRect, which measures with the same font that
 * draws the character.
 */
#include "ui/dialogs/pages/CLegendButtonPreview.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// The style sheet's line height (1.4), padding (1px 4px), border (1px) and least width (1.8em).
QFont LegendFont(const QFont& base) {
    QFont font(base);
    font.setPixelSize(CLegendButtonPreview::FontPixels);
    return font;
}

} // namespace

CLegendButtonPreview::CLegendButtonPreview(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

void CLegendButtonPreview::SetGlyph(const QString& glyph) {
    m_glyph = glyph;
    update();
}

QRect CLegendButtonPreview::ButtonRect() const {
    const QFont font = LegendFont(this->font());
    const QFontMetrics metrics(font);
    // Multiplying before dividing keeps the fraction in whole numbers: 16 * 14 / 10 is 22, plus
    // padding and border 26. The least width is 16 * 18 / 10, so 28.
    const int height = FontPixels * 14 / 10 + 2 * 1 + 2 * 1;
    const int least = FontPixels * 18 / 10;
    const int width = std::max(least, metrics.horizontalAdvance(m_glyph) + 2 * 4 + 2 * 1);
    return {(this->width() - width) / 2, (this->height() - height) / 2, width, height};
}

void CLegendButtonPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the middle of the one-pixel pen on pixel centres, so the border is
    // sharp and stays inside the rectangle.
    const QRectF box = QRectF(ButtonRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QColor(Border));
    painter.setBrush(QColor(Fill));
    painter.drawRoundedRect(box, 3, 3);
    painter.setFont(LegendFont(font()));
    painter.setPen(QColor(TextColour));
    painter.drawText(box, Qt::AlignCenter, m_glyph);
}
