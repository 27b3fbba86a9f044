#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// One button of the site's icon legend, drawn as the site's style sheet draws it (System.qvs:
// the legend's span, its border, fill and text colours and the button's character). A text
// browser cannot show it: it draws neither generated content nor a box around inline text.
class CLegendButtonPreview : public QWidget {
    Q_OBJECT

public:
    // The legend button's colours and size in the style sheet.
    static constexpr QRgb Border = 0x999999;
    static constexpr QRgb Fill = 0xf4f4f4;
    static constexpr QRgb TextColour = 0x333333;
    static constexpr int FontPixels = 16;

    explicit CLegendButtonPreview(QWidget* parent);

    // The button's character; "" draws the empty button the site shows for an unknown name.
    void SetGlyph(const QString& glyph);
    const QString& Glyph() const { return m_glyph; }
    // Where the button stands in the widget.
    QRect ButtonRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_glyph;
};
