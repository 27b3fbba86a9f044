/*
 * Edits a place index through a link part, a grid of place levels, index options and a list of
 * mapping services. Levels and options are arrays of check boxes whose positions match the arrays
 * in the model, so loops build, bind and show them. The constructor creates the groups in a fixed
 * order and then binds them; ShowItem loads the values. A click on an option also runs
 * RefreshControls, because options can decide whether other options and the services list are
 * enabled.
 */
#include "ui/dialogs/lists/frmUIPlaceIndex.h"

#include "ui/controls/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

frmUIPlaceIndex::frmUIPlaceIndex(const ItemDialogContext& context, QWidget* owner)
    : CItemDialogFrame(m_model, context, owner), m_model(context) {
    setObjectName("frmUIPlaceIndex");
    setWindowTitle("Edit Place Index");
    auto* left = new QVBoxLayout;
    left->addLayout(BuildLink());
    left->addWidget(BuildLevels());
    auto* right = new QVBoxLayout;
    // BuildOptions must come before BuildMapLinks: it creates the option boxes, of which the
    // second method takes over the last ones. In the other order those pointers would still be
    // null.
    right->addWidget(BuildOptions());
    right->addWidget(BuildMapLinks());
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    SetBody(columns);
    Bind();
}

// Returns a bare layout holding two groups. The caller must add it to another layout, which then
// owns it; the groups themselves belong to the dialog.
QLayout* frmUIPlaceIndex::BuildLink() {
    auto* link = new QGroupBox("Link", this);
    auto* grid = new QGridLayout(link);
    m_enabled = new QCheckBox("&Enabled", link);
    m_enabled->setObjectName("chkEnabled");
    grid->addWidget(m_enabled, 0, 1);
    m_title = new QLineEdit(link);
    m_title->setObjectName("txtTitle");
    AddGridRow(grid, 1, "&Title:", m_title);
    m_url = new QLineEdit(link);
    m_url->setObjectName("txtUrl");
    AddGridRow(grid, 2, "&Filename:", m_url);
    m_menu = new QComboBox(link);
    m_menu->setObjectName("cmbMenu");
    AddGridRow(grid, 3, "&Menu:", m_menu);
    m_image = new QComboBox(link);
    m_image->setObjectName("cmbImage");
    AddGridRow(grid, 4, "&Button Image:", m_image);

    auto* master = new QGroupBox("Master Place Index", this);
    auto* masterLayout = new QVBoxLayout(master);
    auto* label = new QLabel("&Description:", master);
    m_description = new QPlainTextEdit(master);
    m_description->setObjectName("txtDescription");
    m_description->setMaximumHeight(90);
    label->setBuddy(m_description);
    masterLayout->addWidget(label);
    masterLayout->addWidget(m_description);

    auto* layout = new QVBoxLayout;
    layout->addWidget(link);
    layout->addWidget(master);
    return layout;
}

QWidget* frmUIPlaceIndex::BuildLevels() {
    auto* levels = new QGroupBox("Place Levels", this);
    auto* grid = new QGridLayout(levels);
    for (std::size_t level = 0; level < PlaceModel::LevelCount; ++level) {
        m_levels[level] = new QCheckBox(PlaceModel::LevelCaptions[level], levels);
        m_levels[level]->setObjectName(QString("chkPlaceLevels%1").arg(level));
        // Fills the grid column by column with five boxes in each: level 7 goes to row 7 % 5 = 2
        // and column 7 / 5 = 1.
        grid->addWidget(m_levels[level], static_cast<int>(level % 5), static_cast<int>(level / 5));
    }
    return levels;
}

QWidget* frmUIPlaceIndex::BuildOptions() {
    auto* options = new QGroupBox("Index Options", this);
    auto* layout = new QVBoxLayout(options);
    auto* formatRow = new QHBoxLayout;
    auto* label = new QLabel("Master Place &Format:", options);
    m_masterFormat = new QComboBox(options);
    m_masterFormat->setObjectName("cmbMasterPlaceFormat");
    label->setBuddy(m_masterFormat);
    formatRow->addWidget(label);
    formatRow->addWidget(m_masterFormat, 1);
    layout->addLayout(formatRow);
    // Creates the boxes of all options, so that array index, caption and object name stay
    // together, but lays out just those before IndexPageMapLinks. The rest wait for BuildMapLinks.
    for (std::size_t option = 0; option < PlaceModel::OptionCount; ++option) {
        m_options[option] = new QCheckBox(PlaceModel::OptionCaptions[option], options);
        m_options[option]->setObjectName(QString("chkOptions%1").arg(option));
        if (option < PlaceModel::IndexPageMapLinks)
            layout->addWidget(m_options[option]);
    }
    return options;
}

QWidget* frmUIPlaceIndex::BuildMapLinks() {
    auto* maps = new QGroupBox("Map Links", this);
    auto* layout = new QVBoxLayout(maps);
    // Continues where BuildOptions stopped, so an option's position relative to IndexPageMapLinks
    // decides in which group it appears. Reordering the options in the model can therefore move
    // boxes between the groups.
    for (std::size_t option = PlaceModel::IndexPageMapLinks; option < PlaceModel::OptionCount;
         ++option) {
        m_options[option]->setParent(maps);
        layout->addWidget(m_options[option]);
    }
    auto* label = new QLabel("Mapping Services:", maps);
    m_sites = new QListWidget(maps);
    m_sites->setObjectName("lstSites");
    m_sites->setMaximumHeight(100);
    label->setBuddy(m_sites);
    layout->addWidget(label);
    layout->addWidget(m_sites);
    return maps;
}

void frmUIPlaceIndex::Bind() {
    BindCheck(m_enabled, m_model.Frame().Enabled);
    BindText(m_title, m_model.Frame().Title);
    BindPageRows({m_url, m_menu, m_image});
    BindText(m_description, m_model.PlaceIndex().Description);
    BindCombo(m_masterFormat, m_model.PlaceIndex().MasterFormat);
    for (std::size_t level = 0; level < PlaceModel::LevelCount; ++level)
        BindCheck(m_levels[level], m_model.PlaceIndex().Levels[level]);
    // Options have a handler of their own instead of BindCheck, since a click must store the value
    // first and then update what it enables. The index is captured by value because the loop
    // variable is gone when the click comes.
    for (std::size_t option = 0; option < PlaceModel::OptionCount; ++option) {
        connect(m_options[option], &QCheckBox::clicked, this, [this, option](bool checked) {
            m_model.PlaceIndex().Options[option] = checked;
            RefreshControls();
        });
    }
    // A row's number is used as the index into Sites, so the list must keep the model's order,
    // without sorting or leaving out entries. The range test also covers the -1 that row() gives
    // for an item not in the list.
    connect(m_sites, &QListWidget::itemChanged, this, [this](QListWidgetItem* row) {
        const int index = m_sites->row(row);
        auto& sites = m_model.PlaceIndex().Sites;
        if (index >= 0 && index < static_cast<int>(sites.size()))
            sites[static_cast<std::size_t>(index)].Ticked = row->checkState() == Qt::Checked;
    });
}

void frmUIPlaceIndex::ShowItem() {
    const PlaceModel& model = m_model;
    const auto& state = model.PlaceIndex();
    ShowCheck(m_enabled, model.Frame().Enabled);
    ShowText(m_title, model.Frame().Title);
    ShowPageRows({m_url, m_menu, m_image});
    ShowText(m_description, state.Description);
    ShowCombo(m_masterFormat, model.MasterFormatList(), state.MasterFormat);
    for (std::size_t level = 0; level < PlaceModel::LevelCount; ++level)
        ShowCheck(m_levels[level], state.Levels[level]);
    for (std::size_t option = 0; option < PlaceModel::OptionCount; ++option)
        ShowCheck(m_options[option], state.Options[option]);
    // Holds back itemChanged until the method ends. Without it, setFlags on a new row would start
    // the handler in Bind while the row has no tick yet; that would store false in Ticked just
    // before setCheckState reads it, and ticks would be lost on loading.
    const QSignalBlocker quiet(m_sites);
    m_sites->clear();
    for (const auto& site : state.Sites) {
        auto* row = new QListWidgetItem(Q(site.Name), m_sites);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        // A row displays a box only once it has a check state, so unticked sites are set to
        // Unchecked explicitly.
        row->setCheckState(site.Ticked ? Qt::Checked : Qt::Unchecked);
    }
    RefreshControls();
}

QWidget* frmUIPlaceIndex::FirstFocus() const {
    return m_title;
}

// Asks the model about each option in turn, so the rules on which option depends on which stay in
// the model. Array index and enum value are the same number, which the cast relies on.
void frmUIPlaceIndex::RefreshControls() {
    for (std::size_t option = 0; option < PlaceModel::OptionCount; ++option)
        m_options[option]->setEnabled(
            m_model.OptionEnabled(static_cast<PlaceModel::Option>(option)));
    m_sites->setEnabled(m_model.SitesEnabled());
    UpdateOK();
}
