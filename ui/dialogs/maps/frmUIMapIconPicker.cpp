/*
 * Shows the marker icon picture in a modal window and returns the chosen name. IconGrid passes
 * mouse moves and clicks to the dialog's m_picker, which keeps the current cell and the result,
 * and draws the outline from it. A click on a cell or a named button stores a name and accepts;
 * reject empties it.
 */
#include "ui/dialogs/maps/frmUIMapIconPicker.h"

#include "ui/controls/QtText.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor Background(255, 255, 204);
const QColor Highlight(0, 0, 255);

} // namespace

// The picture box: draws the icons and the current cell's outline.
class frmUIMapIconPicker::IconGrid : public QWidget {
public:
    IconGrid(const std::filesystem::path& picture, frmUIMapIconPicker& owner)
        : QWidget(&owner), m_owner(owner), m_picture(Q(picture.string())) {
        setObjectName("picIcons");
        setFixedSize(CMapIconPicker::PictureWidth, CMapIconPicker::PictureHeight);
        // Without tracking, move events arrive only while a button is held, and the outline would
        // not follow the mouse.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Background);
        // If the picture did not load, the background stays plain, but cells can still be outlined
        // and chosen.
        if (!m_picture.isNull())
            painter.drawImage(0, 0, m_picture);
        const CMapIconPicker::Cell& cell = m_owner.m_picker.Current();
        if (!cell.IsSet())
            return;
        painter.setPen(Highlight);
        // A one-pixel pen draws one pixel beyond the given size: column 9 spans x 288 to 320,
        // which just fits the width of 321.
        painter.drawRect(cell.Column * CMapIconPicker::CellWidth,
                         cell.Row * CMapIconPicker::CellHeight, CMapIconPicker::CellWidth,
                         CMapIconPicker::CellHeight);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const QPoint at = event->position().toPoint();
        if (m_owner.m_picker.Point(at.x(), at.y()))
            update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Tests whether there is a name, not whether it is empty: a click in the margin closes the
        // window with "".
        if (event->button() == Qt::LeftButton && m_owner.m_picker.Click())
            m_owner.accept();
    }

private:
    frmUIMapIconPicker& m_owner;
    QImage m_picture;
};

frmUIMapIconPicker::frmUIMapIconPicker(const std::filesystem::path& programFolder, QWidget* owner)
    : QDialog(owner) {
    setObjectName("frmUIMapIconPicker");
    setWindowTitle("Choose Marker Icon");
    // Only the title is asked for, so the window has no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new IconGrid(CMapIconPicker::Picture(programFolder), *this));
    auto* buttons = new QHBoxLayout;
    const struct {
        const char* Text;
        const char* Name;
        const char* Icon;
    } named[] = {{"&Standard", "cmdNamedIcons0", "standard"},
                 {"&Numbered", "cmdNamedIcons1", "numbered"}};
    for (const auto& entry : named) {
        auto* button = new QPushButton(entry.Text, this);
        button->setObjectName(entry.Name);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, icon = std::string(entry.Icon)] {
            m_picker.Choose(icon);
            accept();
        });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdCancel");
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &frmUIMapIconPicker::reject);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Escape ends here as well as Cancel.
void frmUIMapIconPicker::reject() {
    m_picker.Choose("");
    QDialog::reject();
}

// The result of exec is not needed, because a rejected dialog has an empty name.
std::string frmUIMapIconPicker::Choose(const std::filesystem::path& programFolder, QWidget* owner) {
    frmUIMapIconPicker picker(programFolder, owner);
    picker.exec();
    return picker.IconName();
}
