/*
 * Links the two bars of a scroll area to a CScrollBarsModel. Create connects the bars; each slider
 * action is then translated for the model, which answers with a position to set and whether to
 * report. Reports leave as Scroll or Change. The area is held weakly, so it may be destroyed
 * first.
 */
#include "ui/controls/cScrollBars.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <stdexcept>
#include <string>

cScrollBars::cScrollBars(QObject* parent) : QObject(parent) {}

cScrollBars::~cScrollBars() {
    Detach();
}

// Removes every connection from the bars to this object. Without it, a second Create on the same
// area would handle each action twice.
void cScrollBars::Detach() {
    if (m_area)
        for (int bar : {CScrollBarsModel::Horizontal, CScrollBarsModel::Vertical})
            disconnect(BarOf(bar), nullptr, this, nullptr);
    m_area = nullptr;
}

// A null area only detaches.
void cScrollBars::Create(QAbstractScrollArea* area) {
    Detach();
    m_area = area;
    if (!m_area)
        return;
    for (int bar : {CScrollBarsModel::Horizontal, CScrollBarsModel::Vertical}) {
        QScrollBar* scrollBar = BarOf(bar);
        // The model keeps the step, so one set before Create takes effect here.
        scrollBar->setSingleStep(m_model.SmallChange(bar));
        connect(scrollBar, &QAbstractSlider::actionTriggered, this,
                [this, bar](int action) { Action(bar, action); });
        // Letting go of the thumb ends the scrolling.
        connect(scrollBar, &QAbstractSlider::sliderReleased, this, [this, bar] {
            if (m_model.Act(bar, CScrollBarsModel::EndScroll, {}).Report)
                Report(bar, false);
        });
    }
}

// The index is checked before the area, so bar 2 throws even when nothing is attached. Callers
// must expect null for a valid bar.
QScrollBar* cScrollBars::BarOf(int bar) const {
    if (bar != CScrollBarsModel::Horizontal && bar != CScrollBarsModel::Vertical)
        throw std::out_of_range("cScrollBars: no scroll bar " + std::to_string(bar));
    if (!m_area)
        return nullptr;
    return bar == CScrollBarsModel::Horizontal ? m_area->horizontalScrollBar()
                                               : m_area->verticalScrollBar();
}

// The model's names are those of a vertical bar; on the horizontal one LineUp, PageUp and Top
// likewise mean towards the minimum.
void cScrollBars::Action(int bar, int sliderAction) {
    QScrollBar* scrollBar = BarOf(bar);
    int action = -1;
    switch (sliderAction) {
    case QAbstractSlider::SliderSingleStepSub:
        action = CScrollBarsModel::LineUp;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        action = CScrollBarsModel::LineDown;
        break;
    case QAbstractSlider::SliderPageStepSub:
        action = CScrollBarsModel::PageUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        action = CScrollBarsModel::PageDown;
        break;
    case QAbstractSlider::SliderToMinimum:
        action = CScrollBarsModel::Top;
        break;
    case QAbstractSlider::SliderToMaximum:
        action = CScrollBarsModel::Bottom;
        break;
    case QAbstractSlider::SliderMove:
        action = CScrollBarsModel::ThumbTrack;
        break;
    // Anything else, such as SliderNoAction, is no movement.
    default:
        return;
    }
    // The slider has already taken its own step; the position it moves to is ours.
    CScrollBarsModel::Range range;
    range.Min = scrollBar->minimum();
    range.Max = scrollBar->maximum();
    range.LargeChange = scrollBar->pageStep();
    // Qt emits actionTriggered after moving sliderPosition but before updating value, so Value is
    // the old position and TrackPosition the new one.
    range.Value = scrollBar->value();
    range.TrackPosition = scrollBar->sliderPosition();
    const CScrollBarsModel::Move move = m_model.Act(bar, action, range);
    if (move.Position)
        scrollBar->setValue(*move.Position);
    // The wheel moves the slider too, but nobody drags the thumb.
    if (move.Report)
        Report(bar, move.Scrolling && scrollBar->isSliderDown());
}

// Gives the model one function that reads the bar's position and one that emits the signal, Scroll
// while dragging and Change otherwise.
void cScrollBars::Report(int bar, bool scrolling) {
    m_model.Report(
        bar, scrolling, [this, bar] { return Value(bar); },
        [this](int which, bool dragging) {
            if (dragging)
                emit Scroll(which);
            else
                emit Change(which);
        });
}

// With no area attached only the model keeps the step.
void cScrollBars::SetSmallChange(int bar, int smallChange) {
    m_model.SetSmallChange(bar, smallChange);
    if (QScrollBar* scrollBar = BarOf(bar))
        scrollBar->setSingleStep(smallChange);
}

// Answers 0 while no area is attached.
int cScrollBars::Value(int bar) const {
    const QScrollBar* scrollBar = BarOf(bar);
    return scrollBar ? scrollBar->value() : 0;
}
