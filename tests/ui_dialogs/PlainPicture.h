#pragma once

#include <QImage>
#include <QString>

#include <string>

// Writes a picture of width by height in one colour to path (its format from the extension);
// false when it cannot be written. A new QImage holds whatever memory held, so a picture that
// a screenshot shows must be filled to look the same in every run.
inline bool WritePlainPicture(const std::string& path, int width, int height,
                              Qt::GlobalColor color = Qt::darkCyan) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image.save(QString::fromStdString(path));
}
