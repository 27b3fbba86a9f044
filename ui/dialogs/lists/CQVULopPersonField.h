#pragma once

#include "ui/dialogs/frame/CFormSubItem.h"
#include "ui/dialogs/lists/frmUILoPPersonField.h"

// The person-field column of a list of people: edited in frmUILoPPersonField.
class CQVULopPersonField : public CFormSubItem<frmUILoPPersonField> {
public:
    using CFormSubItem::CFormSubItem;
};
