#pragma once

#include "tests/support/PrivateQtSettings.h"

#include <QApplication>
#include <QStyleHints>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

// One application for the whole test program, on Qt's offscreen platform: no display. Its one
// screen is a laptop's, 1366 by 768 pixels; a run with QT_SCALE_FACTOR=2 sees it as half that.
class OffscreenApplication : public testing::Environment {
public:
    void SetUp() override {
        // Each test file registers one; only the first makes the application.
        if (QApplication::instance())
            return;
        // Each process its own file: test programs run side by side.
        const std::filesystem::path screens =
            std::filesystem::path(QV_BINARY_DIR) /
            ("offscreen-laptop-" + std::to_string(QCoreApplication::applicationPid()) + ".json");
        std::ofstream(screens) << R"({"screens": [{"name": "laptop", "x": 0, "y": 0, )"
                                  R"("width": 1366, "height": 768, "logicalDpi": 96, )"
                                  R"("logicalBaseDpi": 96}]})";
        const std::string platform = "offscreen:configfile=" + screens.string();
        qputenv("QT_QPA_PLATFORM", platform.c_str());
        m_qtSettings = std::make_unique<PrivateQtSettings>();
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
        // A text caret that does not blink: a screenshot shows it however long a run takes.
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        std::filesystem::remove(screens);
    }
    void TearDown() override {
        m_application.reset();
        m_qtSettings.reset();
    }

private:
    int m_argc = 1;
    char m_name[16] = "test_ui_dialogs";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<PrivateQtSettings> m_qtSettings;
    std::unique_ptr<QApplication> m_application;
};
