/*
 * Lets the user choose the flag whose icons stand beside names, and manage the icon files of that
 * flag. A refresh runs down a chain: ShowItem calls ShowIcons, which calls ShowCurrentIcon, which
 * ends in RefreshState. Titles and links are handed to the model and wait there for OK. Adding and
 * deleting work on the input folder at once, so Cancel does not undo them; both then reload the
 * model's list and show it again.
 */
#include "ui/dialogs/flags/frmUIFlagIcon.h"

#include "foundation/FileFunctions.h"
#include "platform/base/QVError.h"
#include "platform/base/WholeFile.h"
#include "ui/controls/GCommonDialog.h"
#include "ui/controls/QtText.h"
#include "ui/dialogs/flags/frmUIFlagIconAdd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The context may come without a Flags function; the list is then empty and there is no flag to
// choose.
std::vector<CFlagIconDialogModel::Flag> FlagsOf(const ItemDialogContext& context) {
    std::vector<CFlagIconDialogModel::Flag> flags;
    if (context.Flags)
        for (const ItemDialogContext::FlagField& field : context.Flags())
            flags.push_back({field.Label, field.Values});
    return flags;
}

} // namespace

// The folder and document functions are optional too and fall back to an empty path and a null
// document. The base receives m_model before it is constructed, so it may just keep the reference.
frmUIFlagIcon::frmUIFlagIcon(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner),
      m_model(context, FlagsOf(context), context.InputFolder ? context.InputFolder() : fs::path(),
              context.ValuesDocument ? context.ValuesDocument() : nullptr),
      m_dialogContext(context) {
    setObjectName("frmUIFlagIcon");
    setWindowTitle("Set Flag Icon");
    Build();
    // AddIcons gets its files through this callable, which takes the folder to start in and
    // returns full paths; an empty list means nothing to add.
    ChooseFiles = [this](const QString& folder) {
        cCommonDialog dialog = GCommonDialog::For(this);
        dialog.DialogTitle = "Select Graphic File";
        dialog.InitDir = folder.toStdString();
        dialog.Flags = 4612; // several files, each must exist, no read-only box
        dialog.Filter = "Graphic Files|*.GIF;*.JPG;*.JPEG;*.PNG";
        dialog.ShowOpen();
        std::string chosenFolder;
        std::vector<std::string> names;
        FileFunctions::ParseMultiSelect(dialog.FileName, chosenFolder, names);
        QStringList files;
        // The parser gives one folder and the bare names, so each name is joined to the folder
        // again.
        for (const std::string& name : names)
            files << Q((fs::path(chosenFolder) / name).string());
        return files;
    };
}

void frmUIFlagIcon::Build() {
    auto* body = new QVBoxLayout;
    auto* grid = new QGridLayout;
    m_enabled = new QCheckBox("&Enabled", this);
    m_enabled->setObjectName("chkEnabled");
    m_enabled->setChecked(true);
    grid->addWidget(m_enabled, 0, 1);
    auto addRow = [this, grid](int row, const char* label, QWidget* field) {
        auto* caption = new QLabel(label, this);
        // The buddy makes the label's Alt shortcut move the focus to the field.
        caption->setBuddy(field);
        grid->addWidget(caption, row, 0);
        grid->addWidget(field, row, 1);
    };
    m_flag = new QComboBox(this);
    m_flag->setObjectName("cmbFlag");
    addRow(1, "&Flag:", m_flag);
    m_prefix = new QLineEdit(this);
    m_prefix->setReadOnly(true);
    m_prefix->setFrame(false);
    addRow(2, "File Prefix:", m_prefix);
    m_location = new QComboBox(this);
    m_location->setObjectName("cmbLocation");
    addRow(3, "Icon &Location:", m_location);
    m_position = new QComboBox(this);
    m_position->setObjectName("cmbPosition");
    addRow(4, "Icon &Position:", m_position);
    m_icons = new QListWidget(this);
    m_icons->setObjectName("lstIcons");
    addRow(5, "&Icons:", m_icons);
    auto* buttons = new QHBoxLayout;
    m_add = new QPushButton("&Add Icon...", this);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // Add or Delete instead of the dialog's default button.
    m_add->setAutoDefault(false);
    m_delete = new QPushButton("&Delete Icon...", this);
    m_delete->setAutoDefault(false);
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    grid->addLayout(buttons, 6, 1);
    body->addLayout(grid);

    m_current = new QGroupBox(this);
    auto* current = new QGridLayout(m_current);
    m_preview = new QLabel(m_current);
    m_preview->setFixedSize(48, 48);
    current->addWidget(new QLabel("Icon:", m_current), 0, 0);
    current->addWidget(m_preview, 0, 1);
    m_iconTitle = new QLineEdit(m_current);
    m_iconTitle->setObjectName("txtIconTitle");
    m_iconTitle->setToolTip("Icon Title= parameter");
    m_iconHRef = new QLineEdit(m_current);
    m_iconHRef->setObjectName("txtIconHRef");
    m_iconHRef->setToolTip("Icon HREF= parameter");
    auto* titleLabel = new QLabel("&Title Text:", m_current);
    titleLabel->setBuddy(m_iconTitle);
    auto* hrefLabel = new QLabel("&HRef:", m_current);
    hrefLabel->setBuddy(m_iconHRef);
    current->addWidget(titleLabel, 1, 0);
    current->addWidget(m_iconTitle, 1, 1);
    current->addWidget(hrefLabel, 2, 0);
    current->addWidget(m_iconHRef, 2, 1);
    body->addWidget(m_current);
    SetBody(body);

    // These three write into members of the model directly; the flag needs its own handler because
    // choosing one also lists its icons.
    BindCheck(m_enabled, m_model.Frame().Enabled);
    BindCombo(m_location, m_model.Location);
    BindCombo(m_position, m_model.Position);
    connect(m_flag, &QComboBox::activated, this, [this](int index) {
        try {
            m_model.SelectFlag(index);
        } catch (const QVError& error) {
            // The model keeps the newly chosen flag even when its folder cannot be listed, so
            // after the message the display is refreshed all the same.
            Report(Q(error.Description()));
        }
        ShowIcons();
        UpdateOK();
    });
    // The signal can also come while ShowIcons clears the list, so ShowCurrentIcon has to cope
    // with no current row.
    connect(m_icons, &QListWidget::currentRowChanged, this, [this] { ShowCurrentIcon(); });
    connect(m_iconTitle, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The row serves as index into the model's icons, which holds because ShowIcons adds them
        // in the model's order.
        if (m_icons->currentRow() >= 0)
            m_model.SetIconTitle(static_cast<std::size_t>(m_icons->currentRow()),
                                 text.toStdString());
    });
    connect(m_iconHRef, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_icons->currentRow() >= 0)
            m_model.SetIconHRef(static_cast<std::size_t>(m_icons->currentRow()),
                                text.toStdString());
    });
    connect(m_add, &QPushButton::clicked, this, &frmUIFlagIcon::AddIcons);
    connect(m_delete, &QPushButton::clicked, this, &frmUIFlagIcon::DeleteIcon);
}

void frmUIFlagIcon::ShowItem() {
    std::vector<std::string> labels;
    for (const CFlagIconDialogModel::Flag& flag : m_model.Flags())
        labels.push_back(flag.Label);
    ShowCheck(m_enabled, m_model.Frame().Enabled);
    // The flag is shown by index, location and position by their text, which is how the model
    // holds them.
    ShowCombo(m_flag, labels, m_model.FlagIndex);
    ShowCombo(m_location, m_model.Locations(), m_model.Location);
    ShowCombo(m_position, m_model.Positions(), m_model.Position);
    ShowIcons();
}

QWidget* frmUIFlagIcon::FirstFocus() const {
    return m_flag;
}

void frmUIFlagIcon::ShowIcons() {
    m_prefix->setText(Q(m_model.FilePrefix()));
    m_icons->clear();
    for (const CFlagIconDialogModel::Icon& icon : m_model.Icons())
        m_icons->addItem(Q(icon.File));
    // Called explicitly because a list that was empty and stays empty sends no row change, and the
    // buttons must still follow the chosen flag.
    ShowCurrentIcon();
}

void frmUIFlagIcon::ShowCurrentIcon() {
    const int row = m_icons->currentRow();
    // The model's list is rebuilt before the widget's, so the row is checked against the model's
    // size as well.
    const bool selected = row >= 0 && row < static_cast<int>(m_model.Icons().size());
    m_iconTitle->setEnabled(selected);
    m_iconHRef->setEnabled(selected);
    if (!selected) {
        m_current->setTitle("");
        m_preview->clear();
        m_iconTitle->clear();
        m_iconHRef->clear();
    } else {
        const CFlagIconDialogModel::Icon& icon = m_model.Icons()[static_cast<std::size_t>(row)];
        // A file Qt cannot read gives a null picture: the preview stays empty and the caption says
        // 0w x 0h.
        const QPixmap picture(Q((m_model.InputFolder() / icon.File).string()));
        // Keeps the proportions, so a picture of 96 by 48 is shown as 48 by 24; the caption below
        // gives the original size.
        m_preview->setPixmap(picture.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        // For "abc-m.gif" with prefix "abc-" and 32 by 24 pixels, the caption ends in "field value
        // 'M' (32w x 24h)".
        m_current->setTitle(QString("Current Icon: %1, field value '%2' (%3w x %4h)")
                                .arg(Q(icon.File), Q(m_model.ValueFromFileName(icon.File)))
                                .arg(picture.width())
                                .arg(picture.height()));
        // Setting text from code does not send textEdited, so showing an icon does not record it
        // as edited.
        m_iconTitle->setText(Q(icon.Title));
        m_iconHRef->setText(Q(icon.HRef));
    }
    RefreshState();
}

// Location, position and Add need a flag, Delete needs a selected icon. Running at the end of
// ShowCurrentIcon, it follows changes of either.
void frmUIFlagIcon::RefreshState() {
    const bool flag = m_model.FlagIndex >= 0;
    m_location->setEnabled(flag);
    m_position->setEnabled(flag);
    m_add->setEnabled(flag);
    m_delete->setEnabled(m_icons->currentRow() >= 0);
}

void frmUIFlagIcon::Report(const QString& text) {
    QMessageBox::warning(this, "Set Flag Icon", text);
}

// Takes the chosen files one by one, each with its own dialog for the flag value. Cancelling that
// dialog, declining to replace a file or a failed copy ends the loop; files copied before that
// stay.
void frmUIFlagIcon::AddIcons() {
    if (m_model.FlagIndex < 0)
        return;
    // The first selection starts in the icon library, if the context names one; later ones start
    // in the folder used last.
    if (m_lastFolder.isEmpty() && m_dialogContext.IconLibraryFolder)
        m_lastFolder = Q(m_dialogContext.IconLibraryFolder());
    const QStringList files = ChooseFiles ? ChooseFiles(m_lastFolder) : QStringList();
    if (files.isEmpty())
        return;
    m_lastFolder = Q(fs::path(files.front().toStdString()).parent_path().string());
    // The reference stays valid through the loop, as the model's flag list is set in its
    // constructor and not changed later.
    const std::string& values = m_model.Flags()[static_cast<std::size_t>(m_model.FlagIndex)].Values;
    for (const QString& file : files) {
        frmUIFlagIconAdd add(m_model.FilePrefix(), values, this);
        add.SetInputFile(file.toStdString());
        add.OpenHelp = [this](const std::string& page) { OpenHelpPage(page); };
        if (add.exec() != QDialog::Accepted)
            break;
        const fs::path target = m_model.InputFolder() / add.OutputFileName();
        std::error_code error;
        // With an error code the test does not throw; if it fails it counts as "not there", and
        // the copy then reports what is wrong.
        if (fs::exists(target, error) &&
            QMessageBox::question(this, "Save",
                                  Q(target.string()) +
                                      " already exists.\r\nDo you want to replace it?") !=
                QMessageBox::Yes)
            break;
        // By now the target was either not found or the user agreed to replace it.
        if (!WholeFile::Copy(file.toStdString(), target, true, error)) {
            Report(QString("Could not copy %1 to %2: %3")
                       .arg(file, Q(target.string()), Q(error.message())));
            break;
        }
    }
    try {
        // Runs after an early end of the loop too, so files already copied appear in the list.
        m_model.ReloadIcons();
    } catch (const QVError& error) {
        Report(Q(error.Description()));
    }
    ShowIcons();
}

void frmUIFlagIcon::DeleteIcon() {
    const int row = m_icons->currentRow();
    if (row < 0)
        return;
    // The path is built before the reload, after which the row may belong to another icon.
    const fs::path file =
        m_model.InputFolder() / m_model.Icons()[static_cast<std::size_t>(row)].File;
    if (QMessageBox::question(this, "Confirm File Delete",
                              "Are you sure you want to delete '" + Q(file.string()) + "'?") !=
        QMessageBox::Yes)
        return;
    std::error_code error;
    // A file that is already gone is not an error here: no message appears, and the reload drops
    // it from the list.
    fs::remove(file, error);
    if (error)
        Report(QString("Could not delete %1: %2").arg(Q(file.string()), Q(error.message())));
    try {
        // Reloads after a failed delete as well, so the list shows what the folder really holds.
        m_model.ReloadIcons();
    } catch (const QVError& e) {
        Report(Q(e.Description()));
    }
    ShowIcons();
}
