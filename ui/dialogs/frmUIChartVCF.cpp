/*
 * Builds the form that edits a VCF chart item and ties its controls to the model. The constructor
 * creates the widgets and connects them once; ShowItem later copies the model into the widgets,
 * and the user's edits travel back through the connections. One text box serves all page parts, so
 * the model's selected row decides which part is shown and stored. Refresh swaps the page-item and
 * content-item fields, and Reload shows again what the model has read anew.
 */
#include "ui/dialogs/frmUIChartVCF.h"

#include "ui/controls/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

// Base classes are constructed before members, so m_model is not yet alive when CItemDialogFrame
// receives it; whatever reads the model has to wait for the body. Build comes before Bind because
// Bind connects widgets that Build creates.
frmUIChartVCF::frmUIChartVCF(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUIChartVCF");
    setWindowTitle("Edit VCF Chart");
    Build();
    Bind();
}

void frmUIChartVCF::Build() {
    auto* link = new QGroupBox("Link", this);
    auto* form = new QFormLayout(link);
    m_enabled = new QCheckBox("&Enabled", link);
    m_enabled->setObjectName("chkEnabled");
    form->addRow(QString(), m_enabled);
    m_title = new QLineEdit(link);
    m_title->setObjectName("txtTitle");
    form->addRow("&Title:", m_title);
    m_showTitle = new QCheckBox("&Show Title", link);
    m_showTitle->setObjectName("chkShowTitle");
    form->addRow(QString(), m_showTitle);
    m_itemClass = NamedCombo(link, "cmbItemClass");
    form->addRow("&Item Class:", m_itemClass);

    // The page-item and content-item frames share one place.
    m_pageFrame = new QWidget(link);
    auto* pageForm = new QFormLayout(m_pageFrame);
    pageForm->setContentsMargins(0, 0, 0, 0);
    m_url = new QLineEdit(m_pageFrame);
    m_url->setObjectName("txtFilename");
    pageForm->addRow("&Filename:", m_url);
    m_menu = NamedCombo(m_pageFrame, "cmbMenu");
    pageForm->addRow("&Menu:", m_menu);
    m_image = NamedCombo(m_pageFrame, "cmbImage");
    pageForm->addRow("&Button Image:", m_image);
    form->addRow(m_pageFrame);
    m_contentFrame = new QWidget(link);
    auto* contentForm = new QFormLayout(m_contentFrame);
    contentForm->setContentsMargins(0, 0, 0, 0);
    m_align = NamedCombo(m_contentFrame, "cmcAlignment");
    m_align->setEditable(true);
    contentForm->addRow("Alignment:", m_align);
    m_clear = NamedCombo(m_contentFrame, "cmbClear");
    contentForm->addRow("C&lear:", m_clear);
    form->addRow(m_contentFrame);
    m_personEntryList = new QCheckBox("Show in Person Entry Chart List", link);
    m_personEntryList->setObjectName("chkPersonPageChartList");
    form->addRow(QString(), m_personEntryList);

    auto* content = new QGroupBox("Page Content", this);
    auto* contentLayout = new QHBoxLayout(content);
    m_pageItems = new QListWidget(content);
    m_pageItems->setObjectName("lstPageItems");
    m_pageItems->setMaximumWidth(120);
    m_pageText = new QPlainTextEdit(content);
    m_pageText->setObjectName("txtPageProps");
    contentLayout->addWidget(m_pageItems);
    contentLayout->addWidget(m_pageText, 1);

    auto* file = new QGroupBox("Filename", this);
    auto* fileLayout = new QHBoxLayout(file);
    m_chartImage = new QLineEdit(file);
    m_chartImage->setObjectName("txtChartImage");
    m_chartImage->setReadOnly(true);
    m_chartImage->setToolTip("Filename of image exported by VCF");
    m_reload = new QPushButton("Reload VCF Chart", file);
    m_reload->setObjectName("cmdRefresh");
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then start
    // a reload.
    m_reload->setAutoDefault(false);
    fileLayout->addWidget(m_chartImage, 1);
    fileLayout->addWidget(m_reload);

    auto* body = new QVBoxLayout;
    body->addWidget(link);
    body->addWidget(content, 1);
    body->addWidget(file);
    SetBody(body);
}

// Meant to run once: a second call would connect the lambdas below again, and each edit would be
// handled twice.
void frmUIChartVCF::Bind() {
    CVcfChartDialogModel::FrameState& frame = m_model.Frame();
    CVcfChartDialogModel::ChartState& chart = m_model.Chart();
    BindCheck(m_enabled, frame.Enabled);
    BindText(m_title, frame.Title);
    BindCheck(m_showTitle, chart.ShowTitle);
    BindCombo(m_itemClass, frame.ItemClass);
    BindFileName(m_url, frame.Url);
    BindCombo(m_menu, frame.Menu);
    BindCombo(m_image, frame.Image);
    BindCombo(m_clear, chart.Clear);
    BindCheck(m_personEntryList, chart.PersonEntryList);
    // The alignment takes typed text as well as the list's entries.
    connect(m_align, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { m_model.Chart().Align = text.toStdString(); });
    // The activated signal comes only from a choice by the user, which is why ShowItem calls
    // Refresh itself. Qt runs slots in the order they were connected, and Refresh reads the model,
    // so this belongs after BindCombo for the same box.
    connect(m_itemClass, &QComboBox::activated, this, &frmUIChartVCF::Refresh);
    // The row has to reach the model first, since ShowPagePart displays whatever part the model
    // has selected.
    connect(m_pageItems, &QListWidget::currentRowChanged, this, [this](int row) {
        m_model.PageProperties().SelectRow(row);
        ShowPagePart();
    });
    // The typed text goes to the part selected at that moment. The editor separates lines with
    // "\n" while the model's text uses "\r\n", so ShowPagePart makes the opposite change.
    connect(m_pageText, &QPlainTextEdit::textChanged, this, [this] {
        m_model.PageProperties().StorePart(
            CItemDialogModel::CrLf(m_pageText->toPlainText().toStdString()));
    });
    connect(m_reload, &QPushButton::clicked, this, &frmUIChartVCF::Reload);
}

void frmUIChartVCF::ShowItem() {
    const CVcfChartDialogModel& model = m_model;
    const auto& frame = model.Frame();
    const auto& chart = model.Chart();
    ShowCheck(m_enabled, frame.Enabled);
    ShowText(m_title, frame.Title);
    ShowCheck(m_showTitle, chart.ShowTitle);
    ShowCombo(m_itemClass, model.ItemClassList(), frame.ItemClass);
    ShowText(m_url, frame.Url);
    ShowCombo(m_menu, model.MenuChoices(), frame.Menu);
    ShowCombo(m_image, model.ImageChoices(), frame.Image);
    {
        // Without the blocker, clear() would send an empty text through currentTextChanged into
        // Align, and the first added entry would then replace it. The stored alignment would be
        // lost before it is shown below.
        const QSignalBlocker quiet(m_align);
        m_align->clear();
        for (const std::string& align : model.AlignList())
            m_align->addItem(Q(align));
        // The box is editable, so an alignment that is not in the list still appears as stored.
        m_align->setCurrentText(Q(chart.Align));
    }
    ShowCombo(m_clear, model.ClearList(), chart.Clear);
    ShowCheck(m_personEntryList, chart.PersonEntryList);
    ShowPageParts(m_pageItems, model.PageProperties());
    // Called directly because currentRowChanged stays silent when the row does not change.
    ShowPagePart();
    ShowText(m_chartImage, chart.ChartImage);
    Refresh();
    // Comes after Refresh, as a hidden frame takes no room in the layout's size.
    adjustSize();
}

void frmUIChartVCF::ShowPagePart() {
    // setPlainText emits textChanged, which would store the text just read back into the part.
    const QSignalBlocker quiet(m_pageText);
    const CQVPageProperties& parts = m_model.PageProperties();
    m_pageText->setPlainText(Q(parts.SelectedText()).replace("\r\n", "\n"));
    // With no row selected (-1) there is no part to receive typing, so the box is disabled.
    m_pageText->setEnabled(parts.SelectedRow() >= 0);
}

// On success only the title and the image name are shown again; another field changed by the
// model's Reload would need its own line here. On failure the boxes keep their contents.
void frmUIChartVCF::Reload() {
    if (m_model.Reload()) {
        ShowText(m_title, m_model.Frame().Title);
        ShowText(m_chartImage, m_model.Chart().ChartImage);
    }
    Refresh();
}

// Both frames test the same condition with opposite sense, so exactly one of them is meant to show
// at a time.
void frmUIChartVCF::Refresh() {
    m_pageFrame->setVisible(m_model.IsPageItem());
    m_contentFrame->setVisible(!m_model.IsPageItem());
    UpdateOK();
}

QWidget* frmUIChartVCF::FirstFocus() const {
    return m_title;
}
