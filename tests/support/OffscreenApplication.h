#pragma once

#include "tests/support/PrivateQtSettings.h"

#include <QApplication>
#include <QStyleHints>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

// One application for the whole test program, on Qt's offscreen platform: no display. It goes
// before the program exits, while Qt's own objects still exist. Register it once per test
// program (testing::AddGlobalTestEnvironment); where several test files register one, only the
// first makes the application. A program whose screenshots must look as they would on a laptop
// asks for Screen::Laptop: one screen of 1366 by 768 pixels (a run with QT_SCALE_FACTOR=2 sees
// it as half that) and a text caret that does not blink, so that a screenshot shows it however
// long a run takes.
class OffscreenApplication : public testing::Environment {
public:
    enum class Screen { Plain, Laptop };

    explicit OffscreenApplication(std::string programName, Screen screen = Screen::Plain)
        : m_name(std::move(programName)), m_screen(screen) {}

    void SetUp() override {
        if (QApplication::instance())
            return;
        std::filesystem::path screens;
        std::string platform = "offscreen";
        if (m_screen == Screen::Laptop) {
            // Each process its own file: test programs run side by side.
            screens = std::filesystem::path(QV_BINARY_DIR) /
                      ("offscreen-laptop-" + std::to_string(QCoreApplication::applicationPid()) +
                       ".json");
            std::ofstream(screens) << R"({"screens": [{"name": "laptop", "x": 0, "y": 0, )"
                                      R"("width": 1366, "height": 768, "logicalDpi": 96, )"
                                      R"("logicalBaseDpi": 96}]})";
            platform += ":configfile=" + screens.string();
        }
        qputenv("QT_QPA_PLATFORM", platform.c_str());
        m_qtSettings = std::make_unique<PrivateQtSettings>();
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
        if (m_screen == Screen::Laptop) {
            QGuiApplication::styleHints()->setCursorFlashTime(0);
            std::filesystem::remove(screens);
        }
    }

    void TearDown() override {
        m_application.reset();
        m_qtSettings.reset();
    }

private:
    std::string m_name;
    Screen m_screen;
    int m_argc = 1;
    char* m_argv[2] = {m_name.data(), nullptr};
    std::unique_ptr<PrivateQtSettings> m_qtSettings;
    std::unique_ptr<QApplication> m_application;
};
