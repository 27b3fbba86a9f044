/*
 * Shows a colour picker whose state lives in a CColorPicker model. User actions, such as a click
 * on a swatch, typed hex digits or a change of tab, go to the model first, and Sync then copies
 * the model's state into the widgets. Swatches are painted by one grid per tab, which reads the
 * model directly and reports positions through callbacks. OK, Cancel and an accepted double click
 * close the dialog, and ShowModal answers with the model's return code.
 */
#include "ui/controls/frmColorPicker.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A swatch is 17 pixels square, centred in a cell of 19 with a one-pixel frame around it.
constexpr int SwatchSize = 17;
constexpr int Gap = 2;
constexpr int CellSize = SwatchSize + Gap;
// Offsets the first swatch from the grid's edge, leaving room on the left and top; the other pixel
// of Gap falls on the right and bottom.
constexpr int GridMargin = 1;

QColor ColorOf(int32_t value) {
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

// A string_view need not end in a zero byte, so its length is passed along.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// One tab's grid: paints the swatches of its set and passes clicks, double clicks and the
// pointer's moves on by swatch position.
class SwatchGrid : public QWidget {
public:
    struct Callbacks {
        std::function<void(int)> Click;
        std::function<void(int)> DoubleClick;
    };

    // The model is kept by reference, so an update() is enough to show its latest state; it must
    // outlive any use of the grid.
    SwatchGrid(const CColorPicker& model, int set, Callbacks callbacks, QWidget* parent)
        : QWidget(parent), m_model(model), m_set(set), m_callbacks(std::move(callbacks)) {
        setObjectName("picContainer");
        setFixedSize(CellSize * CColorPicker::Columns, CellSize * CColorPicker::Rows);
        // Without tracking, Qt sends move events only while a button is held, and the tool tip
        // would not follow the pointer.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const std::vector<CColorPicker::Swatch>& swatches = m_model.Swatches(m_set);
        const QColor plain = ColorOf(CColorPicker::PlainBorderColor);
        const QColor highlight = ColorOf(m_model.HighlightColor());
        for (std::size_t position = 0; position < swatches.size(); ++position) {
            const CColorPicker::Swatch& swatch = swatches[position];
            // Steps back 8 pixels from the centre to the corner: swatch 0 has its centre at (9, 9)
            // and its corner at (1, 1).
            const QPoint corner = frmColorPicker::SwatchCenter(static_cast<int>(position)) -
                                  QPoint(SwatchSize / 2, SwatchSize / 2);
            const QRect box(corner, QSize(SwatchSize, SwatchSize));
            const int border = swatch.Highlighted ? 2 : 1;
            // The whole square is filled with the border colour and the inside painted over it. A
            // border of 1 leaves 15 by 15 pixels of the swatch's colour, a highlighted border of 2
            // leaves 13 by 13.
            painter.fillRect(box, swatch.Highlighted ? highlight : plain);
            painter.fillRect(box.adjusted(border, border, -border, -border), ColorOf(swatch.Color));
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        const int position = At(event->position().toPoint());
        if (event->button() == Qt::LeftButton && position != CColorPicker::None)
            m_callbacks.Click(position);
    }

    // Qt delivers an ordinary press before the double click, so Click has already run for the
    // first press.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        const int position = At(event->position().toPoint());
        if (event->button() == Qt::LeftButton && position != CColorPicker::None)
            m_callbacks.DoubleClick(position);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        const int position = At(event->position().toPoint());
        // Between swatches the last tip stays set.
        if (position == CColorPicker::None)
            return;
        const QString tip = Q(m_model.ToolTip(m_set, position));
        if (tip != toolTip())
            setToolTip(tip);
    }

private:
    // Passes the full cell size of 19, the same pitch that SwatchCenter uses, so painting and hit
    // testing must change together.
    int At(const QPoint& point) const {
        return m_model.SwatchAt(m_set, point.x(), point.y(), CellSize, CellSize);
    }

    const CColorPicker& m_model;
    int m_set;
    Callbacks m_callbacks;
};

QFrame* ColorBox(const char* name, QWidget* parent) {
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    box->setFixedSize(64, 40);
    // Fill colours the box through its Window palette role, which a child widget paints only with
    // this switched on.
    box->setAutoFillBackground(true);
    return box;
}

void Fill(QFrame* box, int32_t value) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, ColorOf(value));
    box->setPalette(palette);
}

} // namespace

// The window hints leave a title bar without a close button. The layout must exist before Sync,
// which uses the widgets without checking them.
frmColorPicker::frmColorPicker(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmColorPicker");
    setModal(true);
    Layout_Create();
    Sync();
}

frmColorPicker::~frmColorPicker() = default;

// Positions run row by row. With more than two columns, the third swatch of the second row has
// column 2 and row 1, so its centre is (1 + 38 + 8, 1 + 19 + 8) = (47, 28).
QPoint frmColorPicker::SwatchCenter(int position) {
    const int column = position % CColorPicker::Columns;
    const int row = position / CColorPicker::Columns;
    return {GridMargin + column * CellSize + SwatchSize / 2,
            GridMargin + row * CellSize + SwatchSize / 2};
}

void frmColorPicker::Layout_Create() {
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("tabColors");
    // The order must match the model's set numbers, because the tab index is also used as the set
    // number.
    const char* const captions[] = {"&Palette", "&Theme", "&Recent"};
    for (int set = 0; set < CColorPicker::SetCount; ++set) {
        auto* page = new QWidget(m_tabs);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(4, 4, 4, 4);
        SwatchGrid::Callbacks callbacks;
        // Each grid knows only positions, so the callback adds the set it belongs to.
        callbacks.Click = [this, set](int position) { Grid_Click(set, position); };
        callbacks.DoubleClick = [this, set](int position) { Grid_DoubleClick(set, position); };
        auto* grid = new SwatchGrid(m_model, set, std::move(callbacks), page);
        pageLayout->addWidget(grid);
        m_grids[static_cast<std::size_t>(set)] = grid;
        m_tabs->addTab(page, captions[set]);
    }
    // Connected after the tabs are added: the first addTab already changes the current index, and
    // Sync would then run before the colour boxes and the hex box exist.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index < 0)
            return;
        m_model.ShowTab(index);
        Sync();
    });

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel("Picked", this));
    m_colorPicked = ColorBox("ColorPicked", this);
    side->addWidget(m_colorPicked);
    m_colorCurrent = ColorBox("ColorCurrent", this);
    side->addWidget(m_colorCurrent);
    side->addWidget(new QLabel("Current", this));
    side->addSpacing(12);
    auto* hexLine = new QHBoxLayout;
    hexLine->addWidget(new QLabel("#", this));
    m_txtHexColor = new QLineEdit(this);
    m_txtHexColor->setObjectName("txtHexColor");
    m_txtHexColor->setMaxLength(6);
    m_txtHexColor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_txtHexColor->setFixedWidth(m_txtHexColor->fontMetrics().horizontalAdvance("WWWWWWW") + 8);
    // textEdited fires for the user's typing but not for setText, so the text Sync writes does not
    // come back here.
    connect(m_txtHexColor, &QLineEdit::textEdited, this, &frmColorPicker::Hex_Edited);
    hexLine->addWidget(m_txtHexColor);
    hexLine->addStretch();
    side->addLayout(hexLine);
    side->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(m_tabs);
    top->addLayout(side);

    m_chkUseThemeReference = new QCheckBox("Use Theme color by reference", this);
    m_chkUseThemeReference->setObjectName("chkUseThemeReference");
    // Set before connecting, so the model is not told its own value.
    m_chkUseThemeReference->setChecked(m_model.UseThemeReference());
    connect(m_chkUseThemeReference, &QCheckBox::toggled, this,
            [this](bool ticked) { m_model.SetUseThemeReference(ticked); });
    auto* ok = new QPushButton("&OK", this);
    ok->setObjectName("cmdOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmColorPicker::Ok);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdCancel");
    // Cancel and the Esc key both end in the overridden reject, so the model hears of either.
    connect(cancel, &QPushButton::clicked, this, &frmColorPicker::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_chkUseThemeReference);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    m_lblThemeColor = new QLabel(this);
    m_lblThemeColor->setObjectName("lblThemeColor");

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(m_lblThemeColor);
    // Keeps the dialog at its layout's size hint, so it adjusts when Sync shows or hides the check
    // box.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmColorPicker::SetInitialColor(int32_t value, std::string_view name) {
    m_model.SetInitialColor(value, name);
    Sync();
}

// The position comes from the model.
int frmColorPicker::AddColor(int set, std::string_view colorText, std::string_view name) {
    const int position = m_model.AddColor(set, colorText, name);
    Sync();
    return position;
}

// The result of exec is ignored; the model must therefore have its return code before the dialog
// closes.
int16_t frmColorPicker::ShowModal() {
    Sync();
    exec();
    return m_model.ReturnCode();
}

void frmColorPicker::Grid_Click(int set, int position) {
    m_model.Choose(set, position);
    Sync();
}

// The model decides whether a double click accepts. If it does, the dialog closes directly,
// without going through Ok.
void frmColorPicker::Grid_DoubleClick(int set, int position) {
    const bool accepted = m_model.DoubleClick(set, position);
    Sync();
    if (accepted)
        done(1);
}

// When the model's text differs from what was typed, Sync writes it back into the box.
void frmColorPicker::Hex_Edited(const QString& text) {
    // The box takes typed letters as capitals.
    m_model.HexTyped(text.toUpper().toStdString());
    Sync();
}

// The model is told before done, since ShowModal reads its return code once exec returns.
void frmColorPicker::Ok() {
    m_model.Ok();
    Sync();
    done(1);
}

void frmColorPicker::reject() {
    m_model.Cancel();
    Sync();
    done(2);
}

// Plain F1 is consumed even when no help handler is set. Other keys go to QDialog, which handles
// Enter and Esc.
void frmColorPicker::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        if (HelpRequested)
            HelpRequested();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Copies in one direction only, from model to widgets, and may be called at any time after the
// layout exists.
void frmColorPicker::Sync() {
    {
        // Hiding a tab or setting the index can emit currentChanged, whose handler calls ShowTab
        // and Sync again; blocking the signal prevents that loop.
        const QSignalBlocker blocker(m_tabs);
        // Only tabs whose state changes are told: telling a tab the state it has already
        // drops the tab bar's pending layout, and a tab shown again while the picker was
        // hidden (the Theme tab from the second opening on) then stayed out of the bar.
        for (int set = 0; set < CColorPicker::SetCount; ++set)
            if (m_tabs->isTabVisible(set) != m_model.TabVisible(set))
                m_tabs->setTabVisible(set, m_model.TabVisible(set));
        // Comes after the visibility changes, because hiding the current tab makes Qt move to
        // another one.
        m_tabs->setCurrentIndex(m_model.ShownTab());
    }
    for (QWidget* grid : m_grids)
        grid->update();
    Fill(m_colorPicked, m_model.CurrentColor());
    Fill(m_colorCurrent, m_model.InitialColor());
    const QString hex = Q(m_model.HexText());
    // Rewriting an equal text would needlessly move the cursor and lose the undo history.
    if (m_txtHexColor->text() != hex) {
        const QSignalBlocker blocker(m_txtHexColor);
        // setText puts the cursor at the end, so its place is saved first. If "12a34" with the
        // cursor at 3 becomes "12A34", the cursor returns to 3; a shorter text limits it to its
        // own length.
        const int cursor = m_txtHexColor->cursorPosition();
        m_txtHexColor->setText(hex);
        m_txtHexColor->setCursorPosition(std::min<int>(cursor, static_cast<int>(hex.size())));
    }
    m_chkUseThemeReference->setVisible(m_model.UseThemeReferenceVisible());
    m_chkUseThemeReference->setEnabled(m_model.UseThemeReferenceEnabled());
    m_lblThemeColor->setText(Q(m_model.ThemeLabel()));
}
