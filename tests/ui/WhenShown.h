#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Runs look on the modal window that the next call opens, once it shows; a window that look
// left open is closed, so a failing check cannot leave the test waiting.
inline void WhenShown(std::function<void(QWidget&)> look) {
    QTimer::singleShot(0, [look = std::move(look)] {
        QWidget* window = nullptr;
        const bool shown = QTest::qWaitFor(
            [&window] { return (window = QApplication::activeModalWidget()) != nullptr; }, 5000);
        EXPECT_TRUE(shown);
        if (!shown)
            return;
        look(*window);
        if (window->isVisible()) {
            ADD_FAILURE() << "window left open";
            window->hide();
        }
    });
}
