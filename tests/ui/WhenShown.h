#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

// Runs act on the modal window once it shows (nullptr when none shows within two seconds) and
// closes a window act left open, so a failing test never waits; for calls that may open none.
inline void WhenModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && ++*tries < 200)
            return;
        timer->stop();
        timer->deleteLater();
        act(modal);
        if (modal && modal->isVisible())
            modal->close();
    });
    timer->start(10);
}
