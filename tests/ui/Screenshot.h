#pragma once

#include <QWidget>

#include <filesystem>
#include <string>

// Saves the widget as it looks into the build folder's screenshots/ under name.
inline bool SaveScreenshot(QWidget& widget, const std::string& name) {
    const std::filesystem::path shots = std::filesystem::path(QV_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    return widget.grab().save(QString::fromStdString((shots / name).string()));
}
