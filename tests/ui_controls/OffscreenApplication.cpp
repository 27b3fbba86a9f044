#include "tests/support/PrivateQtSettings.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One application for the whole test program, on Qt's offscreen platform: no display. It
// goes before the program exits, while Qt's own objects still exist.
class OffscreenApplication : public testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_qtSettings = std::make_unique<PrivateQtSettings>();
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override {
        m_application.reset();
        m_qtSettings.reset();
    }

private:
    int m_argc = 1;
    char m_name[17] = "test_ui_controls";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<PrivateQtSettings> m_qtSettings;
    std::unique_ptr<QApplication> m_application;
};

[[maybe_unused]] testing::Environment* const Offscreen =
    testing::AddGlobalTestEnvironment(new OffscreenApplication);

} // namespace
