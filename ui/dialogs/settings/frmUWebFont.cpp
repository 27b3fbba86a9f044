/*
 * Edits one web font: its family, fallback, page set and variants, with a small preview and a
 * button that opens the preview in the browser. Build creates the controls, Bind connects them to
 * m_model, and ShowItem fills them. Choosing a family lets the model replace the fallback and
 * variants, after which the form is refreshed from the model. Changes of family or variant also go
 * through ShowPreview, which has the model write a page into a temporary folder.
 */
#include "ui/dialogs/settings/frmUWebFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

frmUWebFont::frmUWebFont(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context), m_context(context) {
    setObjectName("frmUWebFont");
    setWindowTitle("Edit Web Font");
    Build();
    Bind();
    // A list that cannot be read is reported once the dialog shows; it goes on without it.
    if (!m_model.FontListError().empty()) {
        const QString why = QString::fromStdString(m_model.FontListError());
        // A zero delay runs the message once the event loop is reached, not inside the
        // constructor. The text is captured by copy because the local is gone by then, and passing
        // this as context drops the call if the dialog is destroyed first.
        QTimer::singleShot(0, this,
                           [this, why] { QMessageBox::warning(this, windowTitle(), why); });
    }
}

void frmUWebFont::Build() {
    auto* font = new QGroupBox(this);
    auto* form = new QFormLayout(font);
    m_enabled = new QCheckBox("&Enabled", font);
    m_enabled->setObjectName("chkEnabled");
    form->addRow(QString(), m_enabled);
    m_fonts = new QComboBox(font);
    m_fonts->setObjectName("cmbFonts");
    form->addRow("&Font:", m_fonts);
    m_alternate = new QComboBox(font);
    m_alternate->setObjectName("cmcAlternate");
    m_alternate->setEditable(true);
    form->addRow("&Alternate:", m_alternate);
    m_pageSets = new QComboBox(font);
    m_pageSets->setObjectName("cmbPageSets");
    form->addRow("&Page Set:", m_pageSets);

    auto* variations = new QGroupBox("Variations", this);
    auto* grid = new QGridLayout(variations);
    // A fixed set of boxes is made once and reused for every family, four to a row: index 6 lands
    // in row 1, column 2. They start hidden and without text until ShowVariants assigns them.
    for (std::size_t index = 0; index < m_variants.size(); ++index) {
        m_variants[index] = new QCheckBox(variations);
        m_variants[index]->setObjectName(QString("chkVariants%1").arg(index));
        m_variants[index]->hide();
        grid->addWidget(m_variants[index], static_cast<int>(index / 4),
                        static_cast<int>(index % 4));
    }

    auto* previewBox = new QGroupBox("Preview", this);
    auto* previewLayout = new QVBoxLayout(previewBox);
    m_preview = new QTextBrowser(previewBox);
    m_preview->setObjectName("WebBrowser1");
    m_preview->setMinimumHeight(90);
    previewLayout->addWidget(m_preview);
    m_previewNote = new QLabel(previewBox);
    m_previewNote->setObjectName("lblPreviewNote");
    m_previewNote->setWordWrap(true);
    m_browserPreview = new QPushButton("Preview in &Browser", previewBox);
    m_browserPreview->setObjectName("cmdBrowserPreview");
    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(m_previewNote, 1);
    noteRow->addWidget(m_browserPreview, 0, Qt::AlignTop);
    previewLayout->addLayout(noteRow);

    auto* body = new QVBoxLayout;
    body->addWidget(font);
    body->addWidget(variations);
    body->addWidget(previewBox);
    SetBody(body);
}

void frmUWebFont::Bind() {
    BindCheck(m_enabled, m_model.Frame().Enabled);
    BindCombo(m_pageSets, m_model.Font().PageSet);
    // The box is editable, so this signal is used to catch typed text as well as picked entries.
    // It also fires when the program changes the text, which ShowItem has to guard against.
    connect(m_alternate, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { m_model.Font().Alternate = text.toStdString(); });
    connect(m_fonts, &QComboBox::activated, this, [this](int index) {
        // ChooseFamily comes first because the calls after it read the fallback and variants it
        // has just set.
        m_model.ChooseFamily(m_fonts->itemText(index).toStdString());
        m_alternate->setCurrentText(QString::fromStdString(m_model.Font().Alternate));
        ShowVariants();
        ShowPreview();
        UpdateOK();
    });
    for (std::size_t index = 0; index < m_variants.size(); ++index) {
        connect(m_variants[index], &QCheckBox::clicked, this, [this, index](bool checked) {
            auto& boxes = m_model.Font().Variants;
            // The box index is also the variant index. The list is looked up at click time, as it
            // changes with the family, and the test keeps a box without a variant from writing
            // past its end.
            if (index < boxes.size())
                boxes[index].Checked = checked;
            ShowPreview();
            UpdateOK();
        });
    }
    connect(m_browserPreview, &QPushButton::clicked, this, &frmUWebFont::OpenBrowserPreview);
}

void frmUWebFont::ShowItem() {
    const auto& font = m_model.Font();
    ShowCheck(m_enabled, m_model.Frame().Enabled);
    ShowCombo(m_fonts, m_model.FamilyNames(), font.Family);
    {
        // Clearing and refilling the box emits text changes, and the handler in Bind would store
        // them in the same Alternate that is about to be shown. With "cursive" stored, it would be
        // overwritten before setCurrentText read it.
        const QSignalBlocker quiet(m_alternate);
        m_alternate->clear();
        for (const std::string& name : m_model.AlternateList())
            m_alternate->addItem(QString::fromStdString(name));
        m_alternate->setCurrentText(QString::fromStdString(font.Alternate));
    }
    ShowCombo(m_pageSets, m_model.PageSetList(), font.PageSet);
    ShowVariants();
    ShowPreview();
}

QWidget* frmUWebFont::FirstFocus() const {
    return m_fonts;
}

// Matches the fixed boxes to the variants of the current family. Boxes beyond the last variant are
// hidden, emptied and unchecked, so nothing of a larger family chosen before remains.
void frmUWebFont::ShowVariants() {
    const auto& boxes = m_model.Font().Variants;
    for (std::size_t index = 0; index < m_variants.size(); ++index) {
        const bool used = index < boxes.size();
        m_variants[index]->setVisible(used);
        m_variants[index]->setText(used ? QString::fromStdString(boxes[index].Name) : QString());
        ShowCheck(m_variants[index], used && boxes[index].Checked);
    }
}

void frmUWebFont::ShowPreview() {
    // Created at the first preview and kept for later ones, so repeated changes do not each make a
    // new folder.
    if (!m_previewFolder)
        m_previewFolder = std::make_unique<CPrivateTempFolder>();
    const std::filesystem::path page = m_model.WritePreview(m_previewFolder->Path());
    // An empty path means that there is no page to show, so the view is cleared.
    if (page.empty())
        m_preview->setHtml(QString());
    else
        m_preview->setSource(QUrl::fromLocalFile(QString::fromStdString(page.string())));
    const QString family = QString::fromStdString(m_model.Font().Family);
    // The note depends on whether Qt finds the family on this computer; an empty name counts as
    // not installed without asking.
    m_previewNote->setText(QString::fromStdString(
        m_model.PreviewNote(!family.isEmpty() && QFontDatabase::hasFamily(family))));
    m_browserPreview->setEnabled(!page.empty() && m_context.OpenPage != nullptr);
}

void frmUWebFont::OpenBrowserPreview() {
    try {
        // The caller's PageFolder is preferred. Otherwise a separate folder is made and held as a
        // member, because the browser may read the page after this method has returned.
        if (!m_context.PageFolder && !m_browserFolder)
            m_browserFolder = std::make_unique<CPrivateTempFolder>();
        const std::filesystem::path page = m_model.WritePreview(
            m_context.PageFolder ? m_context.PageFolder() : m_browserFolder->Path());
        // The tests run from left to right, so OpenPage is called only with a page and only when
        // it is set.
        if (page.empty() || !m_context.OpenPage || !m_context.OpenPage(page))
            m_previewNote->setText("The browser could not be started.");
    } catch (const std::exception& error) {
        // Failures to create the folder or write the page appear in the note, as an exception must
        // not leave a Qt signal handler.
        m_previewNote->setText(QString::fromStdString(error.what()));
    }
}
