#pragma once

#include "ui/dialogs/CFormSubItem.h"
#include "ui/dialogs/frmUILoPPersonField.h"

// The person-field column of a list of people: edited in frmUILoPPersonField.
class CQVULopPersonField : public CFormSubItem<frmUILoPPersonField> {
public:
    using CFormSubItem::CFormSubItem;
};
