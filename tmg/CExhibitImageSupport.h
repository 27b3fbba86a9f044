#pragma once

#include "platform/image/ImageInfoReader.h"
#include "tmg/IExhibitImageSupport.h"

#include <cstdint>
#include <string>

// The exhibit loader's image support on its own: image facts through the platform's reader,
// side-car files read from disk, and a map counter of its own.
class CExhibitImageSupport : public IExhibitImageSupport {
public:
    std::optional<ImageFacts> ReadImageFacts(const std::string& path) override;
    std::string FormatToExtension(int formatCode) override;
    std::string GetTextFile(const std::string& imagePath) override;
    void LoadImageMap(const std::string& imagePath, std::string& mapHTML,
                      std::string& mapName) override;
    std::string NewMapName() override;
    void ResetCounters() { m_mapCounter = 0; }

    // The map element of a text: from the first "<map" through the first "</map>" after it,
    // letter case ignored; "" when there is none.
    static std::string ExtractMap(const std::string& text);

private:
    ImageInfoReader m_reader;
    int32_t m_mapCounter = 0;
};
