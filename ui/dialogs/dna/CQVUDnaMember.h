#pragma once

#include "ui/dialogs/dna/frmUIDnaMember.h"
#include "ui/dialogs/frame/CFormSubItem.h"

// A "dna-member" sub item (one person of a DNA table group or a DNA chart): edited in
// frmUIDnaMember.
class CQVUDnaMember : public CFormSubItem<frmUIDnaMember> {
public:
    using CFormSubItem::CFormSubItem;
};
