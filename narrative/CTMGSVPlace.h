#pragma once

#include "narrative/CTMGSVBase.h"
#include "narrative/ITMGSentenceHooks.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CQVDFile;
class CTMGDB;
class CTMGPlaceLoader;
class ITMGPlaceHost;

// The sentence-variable handler of a tag's place: the whole place (linked, with map links),
// single parts of it, the "||" sub-parts of its Detail, and its map links. A part that a
// template names on its own is left out of the whole place in that sentence, so "[L]" and
// "[LCI]" in one template do not write the city twice. With the place format "full, then
// short" a place is written in full at its first mention in a person's entry and short after.
class CTMGSVPlace : public CTMGSVBase, public ITMGSentenceHooks {
public:
    static constexpr int32_t MaxVariables = 48;
    static constexpr std::size_t OmitNameWidth = 15;

    struct Settings {
        // 0 full, 1 short, 2 and above full at the first mention of a place, short after.
        int16_t PlaceFormat = 0;
        std::string Preposition;  // lead-in of a place value
        std::string MissingPlace; // written for a place that is not known
    };
    static Settings ReadSettings(const CQVDFile& sdf);

    // db gives the TMG version that chooses the part mapping; host may be null.
    CTMGSVPlace(std::shared_ptr<CTMGDB> db, std::shared_ptr<CTMGPlaceLoader> places,
                Settings settings, ITMGPlaceHost* host = nullptr);

    int16_t PlaceFormat() const { return m_settings.PlaceFormat; }
    void SetPlaceFormat(int16_t placeFormat) { m_settings.PlaceFormat = placeFormat; }

    // The plain form of PlaceFormatWithLink: the loader's current place as escaped text, no
    // link and no map links.
    static std::string PlaceText(CTMGPlaceLoader& places, bool addComma, bool addMarker);

    // ITMGSV
    std::string GetValue(const CTMGTag* tag, const std::string& variable, int16_t index,
                         bool conditional, bool pronoun) override;
    std::vector<std::string> GetVariables() const override;
    std::string Name() const override { return "Place Handler"; }
    bool NeedsContext() const override { return true; }
    void Reset() override;
    void SetContext(const CTMGTag* tag, CTMGPersonLoader* person,
                    CTMGWitnessList* witnesses) override;

    // ITMGSentenceHooks: parts named by the template leave the whole place until FinishPlace.
    void PreparePlace(const std::vector<Token>& tokens, int32_t first, int32_t last) override;
    void FinishPlace() override;

private:
    enum class What { WholePlace, WholePlaceNoComma, MapLinks, Part, DetailPart };
    struct Variable {
        std::string Name;
        What Kind = What::Part;
        int32_t Part = 0;
        int32_t Detail = 0;
        bool Omits = false;
    };

    // The table depends on the TMG version of the open project at the time it is built.
    void BuildTable() const;
    void AddVariable(const std::string& name, What kind, int32_t part, int32_t detail,
                     bool omits) const;
    int32_t Position(const std::string& variable) const;
    std::string WholePlace(int32_t placeNumber, bool addComma);

    std::shared_ptr<CTMGDB> m_db;
    std::shared_ptr<CTMGPlaceLoader> m_places;
    Settings m_settings;
    ITMGPlaceHost* m_host;

    mutable std::vector<Variable> m_variables;
    mutable std::unordered_map<std::string, int32_t> m_positions;
    mutable std::unordered_map<std::string, int32_t> m_omitting; // padded name -> part

    std::unordered_set<int32_t> m_shownPlaces;
    int32_t m_person = -1;
    bool m_placeLoaded = false;
};
