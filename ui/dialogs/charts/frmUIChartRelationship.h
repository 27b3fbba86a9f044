/*
 * Declares the form that shows and edits a relationship chart; it owns its model and keeps
 * pointers to the option controls it creates.
 */
#pragma once

#include "ui/dialogs/charts/CChartForm.h"
#include "ui/dialogs/charts/CChartRelationshipDialogModel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// "Edit Relationship Chart" over CChartRelationshipDialogModel: the chart
// frame's link column and the two people's chart options.
class frmUIChartRelationship : public CChartForm {
    Q_OBJECT

public:
    frmUIChartRelationship(const ItemDialogContext& context, QWidget* owner);

protected:
    void ShowItem() override;
    QWidget* FirstFocus() const override;

private:
    QWidget* BuildOptions();
    void Bind();
    // The flag chooses between person 1 (true) and person 2 (false).
    void FindPerson(bool first);

    // Held by value, so the references the bindings keep into it stay valid while the form exists.
    CChartRelationshipDialogModel m_model;
    QLineEdit* m_person1 = nullptr;
    QLineEdit* m_person2 = nullptr;
    QComboBox* m_nameOption = nullptr;
    QComboBox* m_lifespanOption = nullptr;
    QComboBox* m_lifespanFormat = nullptr;
    QComboBox* m_dateFormat = nullptr;
    SizeRows m_boxSize;
    QComboBox* m_legend = nullptr;
    QCheckBox* m_includeSpouses = nullptr;
};
