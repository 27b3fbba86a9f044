#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

// One application for the whole test program, on Qt's offscreen platform: no display.
class OffscreenApplication : public testing::Environment {
public:
    void SetUp() override {
        // Each test file registers one; only the first makes the application.
        if (QApplication::instance())
            return;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "test_ui_dialogs";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
};
