#pragma once

#include "ui/model/CScrollBarsModel.h"

#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QScrollBar;

// The horizontal (bar 0) and vertical (bar 1) scroll bars of a scroll area, driven through
// one object: steps, range and position per bar, and the events Scroll (while the thumb is
// dragged) and Change (any other move), each announcing a new position once however many
// actions lead to it. Flat scroll bars do not exist here: CanBeFlat is false and a style
// other than 0 is ignored. Before Create, or once the area is gone, operations reach no bar.
class cScrollBars : public QObject {
    Q_OBJECT

public:
    enum Orientation : int { HorizontalOnly = 0, VerticalOnly = 1, Both = 2 };

    explicit cScrollBars(QObject* parent = nullptr);
    ~cScrollBars() override;

    // Attaches to the area's bars, detaching from any earlier area first.
    void Create(QAbstractScrollArea* area);

    bool Visible(int bar) const { return m_model.Visible(bar); }
    void SetVisible(int bar, bool state);
    int GetOrientation() const { return m_orientation; }
    void SetOrientation(int orientation);
    int Style() const { return m_style; }
    void SetStyle(int style);
    int SmallChange(int bar) const { return m_model.SmallChange(bar); }
    void SetSmallChange(int bar, int smallChange);
    void SetEnabled(int bar, bool enabled);
    int Min(int bar) const;
    int Max(int bar) const;
    int Value(int bar) const;
    int LargeChange(int bar) const;
    // A new minimum keeps Max; no event.
    void SetMin(int bar, int min);
    // Announces the position when the new range moved it.
    void SetMax(int bar, int max);
    // Max keeps its value; no event.
    void SetLargeChange(int bar, int largeChange);
    // Nothing happens for the current position; a position outside the range goes to its
    // nearest end, and the position the bar then holds is announced.
    void SetValue(int bar, int value);
    bool CanBeFlat() const { return false; }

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
    int m_orientation = Both;
    int m_style = 0;
};
