#pragma once

#include "foundation/collation/CTranslateAscii.h"

// The collation table that orders characters by their code: a text's sort key is the text.
inline CTranslateAscii IdentityCollation() {
    CTranslateAscii table;
    table.Clear();
    table.AddCodes(0, 255);
    return table;
}
