#pragma once

#include <QString>

#include <string>

// Our texts are UTF-8 std::strings; a widget takes them as QString.
inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
