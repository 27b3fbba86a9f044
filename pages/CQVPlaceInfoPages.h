#pragma once

#include "pages/LightboxTips.h"
#include "pages/PageWriterContext.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGroupFile;
class CQVCitationStack;
class CQVPlaceIndexData;
class CQVPlaceMapLinks;
class CScriptPage;
class CTMGSentenceFormat;

// The place information pages "pi" + entry number: for every place of an entry that has
// information (a comment or exhibits), its map links, its comment and its exhibits, under a
// heading per place when the page shows more than one place or the place's heading is not the
// page title.
class CQVPlaceInfoPages {
public:
    // The exhibits of a place (its number) as page markup; none: no exhibits are shown.
    using PlaceExhibits = std::function<std::string(int32_t placeNo)>;

    // The pages read the page object, encoding, footnotes and sentence formatter of the
    // build's page context.
    CQVPlaceInfoPages(CQVPlaceIndexData& data, PageWriterContext page, PlaceExhibits exhibits);
    ~CQVPlaceInfoPages();

    void PlaceInfo_MakePages();

private:
    struct Shown {
        std::string Key, Heading, Content;
    };

    void Collect(int32_t indexId, std::vector<Shown>& shown, std::string& title,
                 CQVPlaceMapLinks* mapLinks);
    std::string Title(bool indexLoader);
    void WritePage(int32_t indexId, const std::string& title, std::vector<Shown>& shown);

    CQVPlaceIndexData& m_data;
    PageWriterContext m_page;
    PlaceExhibits m_placeExhibits;
    LightboxTips m_lightboxTips;
    std::unique_ptr<CGroupFile> m_file;
};
