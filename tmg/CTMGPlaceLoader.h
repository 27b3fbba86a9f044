#pragma once

#include "foundation/CStrings.h"
#include "platform/base/RecentSlots.h"
#include "platform/xbase/DbfField.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CTMGDB;
class CTMGStyleFormatter;
class DbfCursor;

// Reads places from the place table "P": one current place with its ten parts in three forms.
// Raw parts are the texts as read with the place codes taken out; display parts are cleaned
// for output (and only filled for wanted parts); geographic parts are what place templates
// ("[L3+L5]") address, filled from a "[GEO-PLACE:]...[:GEO-PLACE]" block when the place has
// one. Before TMG 5 the parts are packed into the memo P.Place with "$!&" after each part;
// from TMG 5 on they are rows of "PPV" whose texts live in the dictionary "PD".
class CTMGPlaceLoader {
public:
    static constexpr int PartCount = 10;
    enum Part : int {
        PartAddressee = 0,
        PartDetail,
        PartCity,
        PartCounty,
        PartState,
        PartCountry,
        PartZip,
        PartPhone,
        PartLatLong,
        PartTemple
    };
    using Parts = std::array<std::string, PartCount>;

    explicit CTMGPlaceLoader(std::shared_ptr<CTMGStyleFormatter> formatter);
    ~CTMGPlaceLoader();
    CTMGPlaceLoader(const CTMGPlaceLoader&) = delete;
    CTMGPlaceLoader& operator=(const CTMGPlaceLoader&) = delete;

    // The current place.
    int32_t RecNo = 0;
    std::string Comment;
    std::string ShortPlace;
    std::string DerivedCountry;
    bool SuppressLinks = false;
    bool AllowLinks = false;
    bool HaveGeoPlace = false;

    // Whether a place number of an event or a repository names a place. TMG numbers places
    // from 1 and writes 0 for none; record 1 is a place like any other (a blank record simply
    // formats to "").
    static bool IsPlaceNumber(int32_t placeNo) { return placeNo >= 1; }

    void SetDecodeCharRefs(bool decode) { m_decodeCharRefs = decode; }
    void Clear();
    void LoadRecord();
    bool LoadPlace(int32_t placeNo);
    bool MoveNext();
    bool MoveFirst();
    void OpenTable(CTMGDB& db);
    void LoadPlaceParts();
    void ParsePlaceMemo(const std::string& memo);
    std::string GetPart(int index) const;
    std::string GetRawPart(int index) const;
    const Parts& GeoParts() const { return m_geo; }

    void OmitPart(int index);
    bool PartsOmitted() const { return m_partsOmitted; }
    void SetPartsOmitted(bool omitted) { m_partsOmitted = omitted; }
    void ClearOmittedParts();
    void SetPartWanted(int index, int32_t wanted);

    void ComputeGeoParts();
    std::string ApplyPlaceCodes(const std::string& text);
    std::string ReadGeoPlace(const std::string& text);
    void SetGeoParts(const std::string& block);

    // ---- formatting
    int32_t StyleID() const { return m_styleId; }
    bool UseShortPlace = false;
    bool UsePlaceStyles = true;

    std::string FormatPlace();
    std::string JoinParts();
    std::string SortKeyReversed() const;
    std::string FormatByTemplate(const std::string& placeTemplate) const;
    static std::string GetDerivedCountry(std::string state, const std::string& country);

private:
    bool InDataSet() const;
    std::string CleanPart(int index, const std::string& raw) const;
    std::string JoinDisplayParts(int from, int to, const char* separator) const;

    std::shared_ptr<CTMGStyleFormatter> m_formatter;
    CStrings m_strings;
    CTMGDB* m_db = nullptr;
    int32_t m_dsid = 0;
    bool m_decodeCharRefs = false;
    bool m_end = true;
    int32_t m_styleId = 1;
    Parts m_raw, m_display, m_geo;
    std::array<bool, PartCount> m_wanted;
    std::array<bool, PartCount> m_omitted{};
    bool m_partsOmitted = false;
    std::string m_joined; // JoinParts of the current place while no part is omitted

    // The places read lately, by place number: the same places stand in the sentences of
    // whole families, and the table is read-only during a build. A slot holds what LoadRecord
    // sets, and the settings it was read with.
    struct Remembered {
        int32_t PlaceNo = 0; // 0: an empty slot
        int32_t StyleId = 1;
        int16_t MemoMode = 0;
        bool DecodeCharRefs = false;
        std::array<bool, PartCount> Wanted{};
        bool SuppressLinks = false, AllowLinks = false, HaveGeoPlace = false;
        std::string Comment, ShortPlace, DerivedCountry;
        Parts Raw, Display, Geo;
    };
    bool Recall(int32_t placeNo);
    void Remember(int32_t placeNo);
    RecentSlots<Remembered, 1024> m_remembered; // by place number

    std::string m_pAlias, m_ppvAlias, m_pdAlias;
    DbfCursor* m_p = nullptr;
    DbfCursor* m_ppv = nullptr;
    DbfCursor* m_pd = nullptr;
    DbfField m_recNo, m_place, m_shortPlace, m_comment, m_styleIdField, m_dsidField;
    DbfField m_ppvRecNo, m_ppvUid, m_ppvType, m_pdValue, m_pdUid;
};
