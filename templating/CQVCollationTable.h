#pragma once

#include "templating/ICollationTable.h"

#include <memory>

class CTranslateAscii;

// The build's collation table as the sort-table loader fills it.
class CQVCollationTable : public ICollationTable {
public:
    explicit CQVCollationTable(std::shared_ptr<CTranslateAscii> table);

    void Clear() override;
    void AddCodes(int32_t first, int32_t last) override;
    std::shared_ptr<IScriptObject> NewSortObject() override;

private:
    std::shared_ptr<CTranslateAscii> m_table;
};
