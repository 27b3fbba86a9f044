#pragma once

#include "platform/script/IScriptObject.h"

#include <memory>

class CTranslateAscii;

// The object "SortTable" of sort-table scripts: fills the build's collation table. Calls whose
// character codes or weight lie outside their bounds do nothing; an empty character argument
// is an invalid procedure call of the script. A character argument stands for the
// Windows-1252 code of its first character (a character without one is out of bounds).
class CQVSort : public IScriptObject {
public:
    explicit CQVSort(std::shared_ptr<CTranslateAscii> table);

    // The table the script fills.
    CTranslateAscii& Table() const { return *m_table; }

    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override;
    bool HasMember(std::string_view name) const override;

private:
    std::shared_ptr<CTranslateAscii> m_table;
};
