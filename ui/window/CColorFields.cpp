/*
 * Resolves property values to colours and runs the colour picker on the boxes that hold them.
 * OpenEditor decides from the box's tool tip whether it is a colour field and hands its text to
 * Pick, which loads the picker, shows it modally and returns the choice for OpenEditor to write
 * back. Create has to come first, since both give up while there is no picker. The toolbar sample
 * works apart from this: Sample_Create makes it, and the other Sample_ methods need it to exist.
 */
#include "ui/window/CColorFields.h"

#include "foundation/Colours.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVSiteDocuments.h"
#include "templating/CQVStyleSheet.h"
#include "templating/CQVStyles.h"
#include "templating/CQVTheme.h"
#include "ui/controls/ColorBox.h"
#include "ui/controls/frmColorPicker.h"
#include "ui/model/CQVProgram.h"
#include "ui/model/ColorFieldEditing.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>

CColorFields::CColorFields(QWidget& window, CQVProgram& program, const Opener& open)
    : m_window(window), m_program(program), m_open(open) {}

void CColorFields::Create(const std::string& helpPage) {
    m_picker = new frmColorPicker(&m_window);
    m_picker->setWindowIcon(m_window.windowIcon());
    // The page is copied into the handler, but the opener is reached through the m_open reference
    // at the time of the call, so an opener replaced later is the one used.
    m_picker->HelpRequested = [this, helpPage] { m_open(helpPage); };
}

void CColorFields::Sample_Create(QToolBar& toolbar) {
    m_sample = new QLineEdit(&toolbar);
    m_sample->setObjectName("txtColor");
    m_sample->setReadOnly(true);
    m_sample->setFocusPolicy(Qt::NoFocus);
    m_sample->setAlignment(Qt::AlignCenter);
    QFont font("Courier New");
    font.setPointSizeF(8.25);
    m_sample->setFont(font);
    // Measured after setFont, because the width depends on the font: room for "#" and seven wide
    // letters, plus 12 pixels for the frame and margins.
    m_sample->setFixedWidth(m_sample->fontMetrics().horizontalAdvance("#WWWWWWW") + 12);
    // A toolbar shows and hides an added widget through its action, so the action is kept for
    // Sample_SetVisible.
    m_sampleAction = toolbar.addWidget(m_sample);
    m_sampleAction->setVisible(false);
}

void CColorFields::Sample_Show(const modQuorvel::ShownColor& shown) {
    ColorBox::Paint(m_sample, shown);
    m_sample->setText(QString::fromStdString(shown.text));
}

void CColorFields::Sample_SetVisible(bool visible) {
    m_sampleAction->setVisible(visible);
}

std::string CColorFields::Color(const std::string& value) {
    // Without a loaded style sheet the value is the colour.
    try {
        CQVStyleSheet& sheet = m_program.Styles().StyleSheet();
        return CQVStyleSheet::NormalizeColor(sheet.ResolveValue(value));
    } catch (const std::exception&) {
        return value;
    }
}

void CColorFields::AddThemeColorsToPicker(const std::string& propertyCode) {
    // Color is passed in as the resolver, so the offered colours follow references by the same
    // rule as the fields themselves.
    const std::vector<ColorFieldEditing::ThemeColor> colors = ColorFieldEditing::ThemeColors(
        m_program.Document().Documents().Values(), m_program.Theme().PropertyPrefix(), propertyCode,
        [this](const std::string& value) { return Color(value); });
    for (const ColorFieldEditing::ThemeColor& color : colors)
        m_picker->AddColor(CColorPicker::Theme, color.Color, color.Name);
}

bool CColorFields::OpenEditor(QWidget* box) {
    auto* line = qobject_cast<QLineEdit*>(box);
    auto* plain = qobject_cast<QPlainTextEdit*>(box);
    if (!m_picker || (!line && !plain))
        return false;
    const std::string tip = box->toolTip().toStdString();
    // False sends the caller on to its text editor. From here on the answer is true even when
    // nothing opens or the user cancels, so that no text editor appears on a colour field.
    if (!ColorFieldEditing::IsColorField(tip))
        return false;
    // A locked box, or one too short for an editor, opens nothing.
    if ((line && (line->isReadOnly() || (line->maxLength() >= 1 && line->maxLength() <= 10))) ||
        (plain && plain->isReadOnly()))
        return true;
    const std::string text = (line ? line->text() : plain->toPlainText()).toStdString();
    const std::optional<std::string> chosen = Pick(tip, text);
    if (!chosen)
        return true;
    // The box's own change stores the colour.
    if (line)
        line->setText(QString::fromStdString(*chosen));
    else
        plain->setPlainText(QString::fromStdString(*chosen));
    return true;
}

std::optional<std::string> CColorFields::Pick(const std::string& toolTip, const std::string& text) {
    if (!m_picker)
        return std::nullopt;
    m_picker->setWindowTitle(QString::fromStdString(ColorFieldEditing::EditorCaption(toolTip)));
    // The picker gets both forms: the resolved colour as its starting colour and the field's own
    // text, which may be a reference.
    m_picker->SetInitialColor(Utility::ColorFromHex(Color(text)), text);
    AddThemeColorsToPicker(toolTip);
    // Only a result of 1 counts as a choice; with any other the field keeps its text.
    if (m_picker->ShowModal() != 1)
        return std::nullopt;
    return m_picker->Color();
}
