/*
 * Shows one tip at a time on a white panel, with buttons to move on or close. The constructor
 * builds the widgets first and loads the tips last, since both outcomes of loading write into
 * m_txtTip. CTipOfTheDay holds the tips and the current position; the window asks it to advance
 * and then copies its text into the box.
 */
#include "ui/window/frmTip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Created without a parent, so Qt's parent ownership does not delete this window; that is left to
// its creator.
frmTip::frmTip(UserSettings& settings, const std::filesystem::path& programFolder)
    : QDialog(nullptr), m_tips(settings) {
    setObjectName("frmTip");
    setWindowTitle("Tip of the Day");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(420, 260);

    auto* picture = new QWidget(this);
    picture->setObjectName("picTip");
    // A plain child widget paints no background of its own unless told to fill it.
    picture->setAutoFillBackground(true);
    QPalette white = picture->palette();
    // Window colours the panel and Base the text box; both are white so that the frameless box
    // blends into the panel.
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    picture->setPalette(white);
    auto* image = new QLabel(picture);
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* heading = new QLabel("Did you know...", picture);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(12);
    heading->setFont(bold);
    m_txtTip = new QPlainTextEdit(picture);
    m_txtTip->setObjectName("txtTip");
    m_txtTip->setReadOnly(true);
    m_txtTip->setFrameShape(QFrame::NoFrame);
    m_txtTip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont tipFont("Arial");
    tipFont.setStyleHint(QFont::SansSerif);
    tipFont.setPointSizeF(9.75);
    m_txtTip->setFont(tipFont);
    m_txtTip->setContentsMargins(12, 0, 12, 0);
    auto* headingRow = new QHBoxLayout;
    headingRow->addWidget(image);
    headingRow->addWidget(heading, 1);
    auto* pictureLayout = new QVBoxLayout(picture);
    pictureLayout->addLayout(headingRow);
    pictureLayout->addWidget(m_txtTip, 1);

    auto* next = new QPushButton("&Next Tip", this);
    next->setObjectName("cmdNextTip");
    next->setAutoDefault(false);
    connect(next, &QPushButton::clicked, this, &frmTip::NextTip);
    auto* ok = new QPushButton("Close", this);
    ok->setObjectName("cmdOK");
    ok->setDefault(true);
    // Escape rejects the dialog, Enter presses the default: both close it.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(next);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture, 1);
    layout->addLayout(buttons);

    // When loading fails the box gets the fixed not-found text, and Next Tip leaves it there as
    // long as the tip count is 0.
    if (m_tips.LoadTips(programFolder / CTipOfTheDay::FileName))
        NextTip();
    else
        m_txtTip->setPlainText(CTipOfTheDay::NotFoundText);
}

QString frmTip::TipText() const {
    return m_txtTip->toPlainText();
}

void frmTip::NextTip() {
    // Advancing comes before displaying; the other order would show the old tip again.
    m_tips.NextTip();
    DisplayCurrentTip();
}

void frmTip::DisplayCurrentTip() {
    // With no tips the box keeps what it shows.
    if (m_tips.Count() == 0)
        return;
    m_txtTip->setPlainText(QString::fromStdString(m_tips.Text()));
}
