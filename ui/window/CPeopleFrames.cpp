/*
 * Shows the people filter as two flag frames and a grid of check boxes, and keeps them equal to
 * the state held in CQVPeoplePanel. The constructor builds the controls, has the model fill itself
 * and then calls Sync. Later a user's change goes to the model first; after a box or a flag
 * choice, Sync copies the whole state back, since one change may alter other controls. Sync blocks
 * the signals of the boxes and combo boxes it sets, so that its own writes do not return to the
 * model as changes.
 */
#include "ui/window/CPeopleFrames.h"

#include "ui/controls/QtText.h"
#include "ui/model/CQVPeoplePanel.h"
#include "ui/window/CPropertyPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The property is the one CPropertyPanel searches its child widgets by, so these controls can be
// found by key when the frames sit inside that panel.
void Tag(QWidget* control, const std::string& key) {
    control->setProperty(CPropertyPanel::TagProperty, Q(key));
    control->setToolTip(Q(key));
}

} // namespace

CPeopleFrames::CPeopleFrames(CQVPeoplePanel& model, std::function<void()> refresh, QWidget* parent)
    : QWidget(parent), m_model(model), m_refresh(std::move(refresh)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FlagFrame(0, "Exclude Living", "Include Based on Flag:"));
    m_limitFrame = FlagFrame(1, "Limit Details for Living People", "Limit Details Based on Flag:");
    layout->addWidget(m_limitFrame);
    layout->addWidget(GridFrame());
    // Sync writes to the controls through the member arrays, so it can run only after all three
    // frames are made.
    m_model.Fill();
    Sync();
}

// The index is both the model's number for the box and its slot in m_boxes, so it must lie within
// that array and be used for one box only.
QCheckBox* CPeopleFrames::MakeBox(int index, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName("chkFilter");
    box->setProperty("Index", index);
    Tag(box, CQVPeoplePanel::BoxTag(index));
    m_boxes[static_cast<std::size_t>(index)] = box;
    QSizePolicy policy = box->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    box->setSizePolicy(policy);
    // The model decides first, then Sync makes all boxes, this one included, show what it now
    // holds; the refresh callback comes last so that it sees the settled state.
    connect(box, &QCheckBox::toggled, this, [this, index](bool checked) {
        m_model.Check_Click(index, checked);
        Sync();
        if (m_refresh)
            m_refresh();
    });
    return box;
}

// The filter is 0 or 1 and picks the slot in each of the two-element arrays as well as the
// captions and tags.
QGroupBox* CPeopleFrames::FlagFrame(int filter, const char* boxCaption, const char* flagCaption) {
    auto* frame = new QGroupBox(filter == 0 ? "Include / Exclude" : "Deceased / Living", this);
    frame->setObjectName(filter == 0 ? "frmPropFrames2" : "frmPropFrames3");
    auto* grid = new QGridLayout(frame);
    grid->addWidget(
        MakeBox(filter == 0 ? CQVPeoplePanel::ExcludeLivingBox : CQVPeoplePanel::LimitDetailsBox,
                boxCaption, frame),
        0, 0, 1, 3);
    grid->addWidget(new QLabel(flagCaption, frame), 1, 0);

    auto* labels = new QComboBox(frame);
    labels->setObjectName("cmbFlagLabels");
    Tag(labels, CQVPeoplePanel::FlagLabelTag(filter));
    m_flagLabels[filter] = labels;
    grid->addWidget(labels, 1, 1);
    // Sync clears and refills this very combo box from inside its own signal, which ends there
    // only because Sync blocks the signal. An index below 0 means no selection and is not passed
    // on.
    connect(labels, &QComboBox::currentIndexChanged, this, [this, filter](int index) {
        if (index < 0)
            return;
        m_model.FlagLabel_Click(filter, index);
        Sync();
    });

    auto* operators = new QComboBox(frame);
    operators->setObjectName("cmbFlagOperator");
    Tag(operators, CQVPeoplePanel::OperatorTag(filter));
    // Filled before the signal is connected: adding the first entry selects it, and that must not
    // reach the model as a choice.
    for (const std::string& text : CQVPeoplePanel::Operators())
        operators->addItem(Q(text));
    m_operators[filter] = operators;
    grid->addWidget(operators, 1, 2);
    // An operator choice is only stored; unlike a flag choice, it is not followed by a Sync.
    connect(operators, &QComboBox::currentIndexChanged, this, [this, filter](int index) {
        if (index >= 0)
            m_model.FlagOperator_Click(filter, index);
    });

    grid->addWidget(new QLabel("Values:", frame), 2, 0);
    auto* values = new QLineEdit(frame);
    values->setObjectName("txtFlagValues");
    Tag(values, CQVPeoplePanel::ValuesTag(filter));
    m_values[filter] = values;
    grid->addWidget(values, 2, 1);
    // textEdited is raised by typing and not by setText, so neither the correction here nor Sync
    // comes back to this handler. setText moves the cursor to the end, hence the restore: with x
    // typed into AB, the box holds AxB with the cursor at 2, and if the model answers AXB the
    // cursor returns to 2.
    connect(values, &QLineEdit::textEdited, this, [this, filter, values](const QString& text) {
        const QString upper = Q(m_model.FlagValues_Change(filter, text.toStdString()));
        if (upper != text) {
            const int cursor = values->cursorPosition();
            values->setText(upper);
            values->setCursorPosition(cursor);
        }
    });
    m_valueLists[filter] = new QLabel(frame);
    m_valueLists[filter]->setObjectName("lblFlagValues");
    grid->addWidget(m_valueLists[filter], 2, 2);
    grid->setColumnStretch(3, 1);
    return frame;
}

QGroupBox* CPeopleFrames::GridFrame() {
    auto* frame = new QGroupBox("Detail Filters by Group", this);
    frame->setObjectName("frmPropFrames4");
    auto* grid = new QGridLayout(frame);
    for (int column = 0; column < CQVPeoplePanel::GridColumns; ++column) {
        auto* heading = new QLabel(frame);
        heading->setObjectName("lblPeopleHeading");
        heading->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        m_headings[static_cast<std::size_t>(column)] = heading;
        grid->addWidget(heading, 0, column + 1);
    }
    for (int row = 0; row < CQVPeoplePanel::GridRows; ++row) {
        grid->addWidget(new QLabel(CQVPeoplePanel::RowLabel(row), frame), row + 1, 0);
        for (int column = 0; column < CQVPeoplePanel::GridColumns; ++column) {
            // Boxes are numbered row by row. With four columns, row 2 and column 1 give box 9,
            // placed in grid cell 3, 2 because headings and row labels take the first row and
            // column. The last row may be short.
            const int index = row * CQVPeoplePanel::GridColumns + column;
            if (index >= CQVPeoplePanel::GridBoxes)
                break;
            grid->addWidget(MakeBox(index, QString(), frame), row + 1, column + 1,
                            Qt::AlignHCenter);
        }
    }
    grid->setColumnStretch(CQVPeoplePanel::GridColumns + 1, 1);
    return frame;
}

void CPeopleFrames::Sync() {
    const std::vector<std::string> choices = m_model.FlagChoices();
    for (int filter = 0; filter < 2; ++filter) {
        const CQVPeoplePanel::FlagFilter& state = m_model.Filter(filter);
        {
            // Unblocked, clearing and refilling would report the first entry as a new flag choice
            // before the stored one is selected again.
            const QSignalBlocker blocker(m_flagLabels[filter]);
            m_flagLabels[filter]->clear();
            for (const std::string& choice : choices)
                m_flagLabels[filter]->addItem(Q(choice));
            m_flagLabels[filter]->setCurrentIndex(state.Selected);
        }
        {
            const QSignalBlocker blocker(m_operators[filter]);
            m_operators[filter]->setCurrentIndex(state.Operator);
        }
        // Text that already matches is left alone, so the cursor does not jump while the user
        // types.
        if (m_values[filter]->text() != Q(state.Values))
            m_values[filter]->setText(Q(state.Values));
        m_operators[filter]->setEnabled(state.Enabled);
        m_values[filter]->setEnabled(state.Enabled);
        m_valueLists[filter]->setText(Q(state.ValueList));
    }
    for (int index = 0; index < CQVPeoplePanel::Boxes; ++index) {
        // Without the blocker, setChecked would call Check_Click for a box nobody clicked and
        // start another Sync inside this one.
        const QSignalBlocker blocker(m_boxes[static_cast<std::size_t>(index)]);
        m_boxes[static_cast<std::size_t>(index)]->setChecked(m_model.Checked(index));
    }
    for (int column = 0; column < CQVPeoplePanel::GridColumns; ++column)
        m_headings[static_cast<std::size_t>(column)]->setText(
            Q(m_model.Heading(column)).replace("\r\n", "\n"));
    // A column with an empty heading is a class of people the filter does not make: its
    // boxes are hidden, keeping their room so that the grid does not close up.
    for (int index = 0; index < CQVPeoplePanel::GridBoxes; ++index)
        m_boxes[static_cast<std::size_t>(index)]->setVisible(
            !m_model.Heading(index % CQVPeoplePanel::GridColumns).empty());
    m_limitFrame->setTitle(Q(m_model.LimitCaption()));
}
