/*
 * Builds the list and text box for page parts and keeps both in step with the shared
 * CQVPageProperties. A row change goes to SelectRow and then ShowPart, while an edit goes to
 * StorePart under the row selected at that moment. The box holds only a reference, so the
 * properties must outlive it, and they need their rows and texts before ShowParts runs.
 */
#include "ui/dialogs/frame/CPagePartsBox.h"

#include "ui/controls/QtText.h"
#include "ui/dialogs/frame/CItemDialogModel.h"
#include "ui/dialogs/frame/CQVPageProperties.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>

CPagePartsBox::CPagePartsBox(const QString& title, CQVPageProperties& parts, const Look& look,
                             QWidget* parent)
    : QGroupBox(title, parent), m_parts(parts), m_look(look) {
    const bool beside = look.Orientation == Qt::Horizontal;
    auto* layout = new QBoxLayout(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    m_list = new QListWidget(this);
    m_list->setObjectName("lstPageItems");
    if (beside)
        m_list->setMaximumWidth(look.ListExtent);
    else
        m_list->setMaximumHeight(look.ListExtent);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("txtPageProps");
    if (look.AlwaysScrollBar)
        m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_list);
    layout->addWidget(m_text, beside ? 1 : 0);

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        m_parts.SelectRow(row);
        ShowPart();
    });
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        // The model keeps CR LF while the text box works with plain line feeds, so each edit is
        // converted here and ShowPart converts back.
        m_parts.StorePart(CItemDialogModel::CrLf(m_text->toPlainText().toStdString()));
    });
}

std::string CPagePartsBox::EditContext() const {
    return m_parts.EditContext(true);
}

void CPagePartsBox::ShowParts() {
    FillList(m_list, m_parts);
    // FillList blocks the row signal, so the text has to be shown explicitly.
    ShowPart();
}

void CPagePartsBox::FillList(QListWidget* list, const CQVPageProperties& parts) {
    // Clearing the list would otherwise report row -1, which SelectRow accepts, and the selection
    // read below would be lost.
    const QSignalBlocker quiet(list);
    list->clear();
    for (int32_t part : parts.Rows())
        list->addItem(CQVPageProperties::PartName(part));
    list->setCurrentRow(parts.SelectedRow());
}

void CPagePartsBox::ShowPart() {
    {
        // Without the blocker, merely showing a part would raise textChanged and store it again.
        const QSignalBlocker quiet(m_text);
        m_text->setPlainText(Q(m_parts.SelectedText()).replace("\r\n", "\n"));
    }
    if (m_look.CursorToStart)
        m_text->moveCursor(QTextCursor::Start);
    if (m_look.PartToolTip)
        m_text->setToolTip(Q(m_parts.SelectedName()));
    if (m_look.DisableWithoutPart)
        m_text->setEnabled(m_parts.SelectedRow() >= 0);
}
