#pragma once

#include "items/CQVUChartItem.h"

#include <filesystem>
#include <string>

// The "Chart" user item of the box and indented descendant charts, the compressed, wide, paged
// and indented pedigree charts, the DNA chart and the multiple-relationship chart. DNA and
// multiple-relationship charts carry the folder of the DNA test catalogue for their dialog.
class CQVUChartMultiple : public CQVUChartItem {
public:
    explicit CQVUChartMultiple(UserItemServices services);

    const std::filesystem::path& DnaFolder() const { return m_dnaFolder; }
    void SetDnaFolder(std::filesystem::path folder) { m_dnaFolder = std::move(folder); }

protected:
    // A paged pedigree chart has no maker: on a custom page it shows only its text.
    bool HasMaker(XmlNode item) const override;

private:
    std::filesystem::path m_dnaFolder;
};
