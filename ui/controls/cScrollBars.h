#pragma once

#include "ui/model/CScrollBarsModel.h"

#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QScrollBar;

// The horizontal (bar 0) and vertical (bar 1) scroll bars of a scroll area, driven through
// one object: steps, range and position per bar, and the events Scroll (while the thumb is
// dragged) and Change (any other move), each announcing a new position once however many
// actions lead to it. Before Create, or once the area is gone, operations reach no bar.
class cScrollBars : public QObject {
    Q_OBJECT

public:
    explicit cScrollBars(QObject* parent = nullptr);
    ~cScrollBars() override;

    // Attaches to the area's bars, detaching from any earlier area first.
    void Create(QAbstractScrollArea* area);

    void SetSmallChange(int bar, int smallChange);
    int Value(int bar) const;

signals:
    void Scroll(int bar);
    void Change(int bar);

private:
    QScrollBar* BarOf(int bar) const;
    void Detach();
    void Action(int bar, int sliderAction);
    void Report(int bar, bool scrolling);

    CScrollBarsModel m_model;
    QPointer<QAbstractScrollArea> m_area;
};
