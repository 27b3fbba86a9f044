#pragma once

#include "tests/ui/Screenshot.h"

#include <QAbstractScrollArea>
#include <QDeadlineTimer>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <string>

// Where a window and everything in it stand: its geometry, each visible child's geometry and
// each scroll area's scroll bar ranges. Two equal texts mean the same picture of the layout.
inline std::string LayoutState(const QWidget& window) {
    auto rect = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + "," +
               std::to_string(r.width()) + "x" + std::to_string(r.height()) + ";";
    };
    std::string state = rect(window.frameGeometry()) + rect(window.geometry());
    for (const QWidget* child : window.findChildren<QWidget*>())
        if (child->isVisible())
            state += rect(child->geometry());
    for (const QAbstractScrollArea* area : window.findChildren<QAbstractScrollArea*>())
        for (const QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
            state += std::to_string(bar->minimum()) + ".." + std::to_string(bar->maximum()) + "@" +
                     std::to_string(bar->value()) + (bar->isVisible() ? "+;" : "-;");
    return state;
}

// Lets a shown window's layout settle before it is measured or pictured: events are processed
// until its layout state has stayed the same over several rounds, for at most timeoutMs. A
// window fitted to the screen refits when its body asks for a new size, and a scroll area
// finds its range only after that; under a loaded machine those events come late, so a fixed
// short wait would capture a layout half-way. True when it settled in time.
inline bool WaitUntilLaidOut(const QWidget& window, int timeoutMs = 5000) {
    constexpr int SteadyRounds = 3;
    const QDeadlineTimer deadline(timeoutMs);
    std::string last = LayoutState(window);
    int steady = 0;
    while (steady < SteadyRounds && !deadline.hasExpired()) {
        QTest::qWait(20);
        const std::string now = LayoutState(window);
        steady = now == last ? steady + 1 : 0;
        last = now;
    }
    return steady >= SteadyRounds;
}

// Saves a screenshot of widget (as SaveScreenshot does) once its window's layout has settled,
// so that two runs give the same picture however loaded the machine.
inline bool SaveSettledScreenshot(QWidget& widget, const std::string& name) {
    WaitUntilLaidOut(*widget.window());
    return SaveScreenshot(widget, name);
}
