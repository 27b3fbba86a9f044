// The property panel's scroll bars: one cScrollBars over the outer panel's scroll area. The
// area sets the range and page after each layout and moves the inner panel to follow the
// position itself; the window gives the arrows their steps.
#include "ui/window/frmMain.h"

#include "ui/controls/cScrollBars.h"

#include <QScrollArea>

namespace {

// 30 screen pixels across; down, one line of a property text box and its 4-pixel gap.
constexpr int HorizontalStep = 30;
constexpr int TextBoxFrame = 12;
constexpr int RowGap = 4;

} // namespace

void frmMain::PanelScroll_Create() {
    m_panelScroll = new cScrollBars(this);
    m_panelScroll->Create(m_picOuter);
    m_panelScroll->SetSmallChange(0, HorizontalStep);
    m_panelScroll->SetSmallChange(1,
                                  m_picProps->fontMetrics().lineSpacing() + TextBoxFrame + RowGap);
}
