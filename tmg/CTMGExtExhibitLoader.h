#pragma once

#include "foundation/CSetLongSequence.h"
#include "platform/files/PathResolver.h"
#include "platform/xbase/DbfField.h"
#include "tmg/IExhibitImageSupport.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CTMGDB;
class DbfCursor;

// Reader of TMG's exhibit table "I": the pictures, texts, sounds and videos attached to
// people, events, sources, citations, repositories and places. For an exhibit it works out
// the kind, the file and where it is found now (TMG's paths are Windows paths, resolved through
// the caller's drive map), a web-friendly alternate version, the caption, the description
// without the program's codes, an image map, the side-car text and the image facts.
//
// Files are only read. One current exhibit at a time; SeekOwner and GetExhibits share their
// walk state, so one owner's walk must end before another begins.
class CTMGExtExhibitLoader {
public:
    // Owner types (the owner letter is the character at that position of "_GMSRP").
    enum OwnerType : int32_t {
        OwnerPerson = 1,
        OwnerEvent = 2,
        OwnerSource = 3,
        OwnerCitation = 4,
        OwnerRepository = 5,
        OwnerPlace = 6
    };
    enum ExhibitType : int32_t {
        TypeNone = 0,
        TypeText = 1,
        TypeImage,
        TypeAudio,
        TypeOle,
        TypeVideo
    };
    enum Location : int32_t { NothingLoaded = 1, Internal = 2, External = 3 };

    // The build's image support (shared map counter); a loader has its own until given one.
    explicit CTMGExtExhibitLoader(std::shared_ptr<IExhibitImageSupport> images = nullptr);
    ~CTMGExtExhibitLoader();
    CTMGExtExhibitLoader(const CTMGExtExhibitLoader&) = delete;
    CTMGExtExhibitLoader& operator=(const CTMGExtExhibitLoader&) = delete;

    // The current exhibit.
    int32_t RecNo = 0;
    int32_t ID = 0;
    std::string XName;
    int32_t ExhType = TypeNone;
    int32_t Where = NothingLoaded;
    bool Primary = false;
    std::string RLType;
    int32_t RlNum = 0, RlPer1 = 0, RlPer2 = 0;
    std::string FilePath;  // as recorded; once found, the path of this machine where it is
    std::string InputPath; // the file to copy from
    std::string FilePaths; // found audio and video: every playable version, joined by "|"
    bool IsDocument = false;
    bool IsHTML = false;
    std::string Text;
    std::string Descript;
    std::string Caption;
    std::string MapHTML, MapName;
    int32_t MinWidth = 0;
    std::string LinkText;
    int32_t Width = 0, Height = 0;
    std::string SubFormat;
    std::string ImageCreator, ImageWriter, ImageDate, ImageCopyright, ImageSpecialInstructions;
    std::string AltText;
    bool IsAlternate = false;
    std::string LinkDocument; // emptied at every row read; filled by callers
    // The recorded file exists but lies outside every folder the site names (the project's
    // folder, its image folder, the alternate image folder and the mapped drives), so it
    // counts as not found.
    bool PathLeadsOut = false;

    // Options.
    std::string DocumentExtensions = "|txt|htm|html|";
    std::string ImageExtensions = "|jpg|jpeg|gif|png|";
    bool AlternatesOnly = false;
    bool QVIgnore = true;
    bool UseSpecialInstructionsAsAlt = false;
    const std::string& SearchFolder() const { return m_searchFolder; }
    void SetSearchFolder(std::string_view folder);
    // The project's image folder as the project records it, found as an exhibit path is found
    // (a drive through the drive map, a rooted path without a drive on the mapped drives, a
    // relative path from the project folder) and used as the search folder only when it lies
    // inside the project's folder or a mapped drive: the project is outside data, and the
    // folder it names becomes a folder exhibits are copied from. Needs OpenTable first.
    enum class ImageFolder { Used, Missing, LeadsOut };
    ImageFolder SetProjectImageFolder(std::string_view recorded);
    void SetAlternatesFolder(std::string_view folder);
    // How Windows paths of the project map to this machine (drive letters).
    void SetPathResolver(PathResolver resolver);
    // A warning for each folder exhibits may come from that opens far more than a project's
    // files: the machine's root, the home folder, or a folder that holds the project's folder
    // (a drive mapped there makes every file below it an exhibit a project may name).
    std::vector<std::string> WideFolderWarnings(const std::filesystem::path& home) const;
    // Whether a file or folder of this machine lies, with its links resolved, inside the
    // folders the site names; exhibit files are found, read and copied only there.
    bool LiesInsideSiteFolders(const std::filesystem::path& path) const;

    // Opens "I"; a missing table or required field is the database's error.
    void OpenTable(CTMGDB& db);
    // Positions on the owner's first row; false when it has none (owner number 0 has none).
    bool SeekOwner(int32_t ownerType, int32_t ownerNo);
    // The owner's exhibits in the data set of a type (0: any; internal images never), each
    // with its sort value, sorted; a person's primary exhibit first.
    CSetLongSequence GetExhibits(int32_t ownerType, int32_t ownerNo, int32_t exhType,
                                 bool primaryOnly);
    // The ID of the first exhibit of that name, -1 when none.
    int32_t FindByName(std::string_view xname);
    // Reads the row completely; found is false when it is missing or deleted, or when its
    // external file cannot be found.
    void LoadExhibit(int32_t recNo, bool& found);
    // Makes the person's first primary external image whose file is found current.
    bool FindPrimaryImage(int32_t perNo);
    std::string GetTypeName() const;
    // LinkText ("before;link;after") built into HTML around a link to href.
    std::string LinkTextHTML(std::string_view href) const;
    // The embed mode (0 ignore, 1 link, 2 embed) and alignment of the description's code;
    // the defaults when no code took effect.
    void EmbedMode(int32_t defaultMode, int32_t& mode) const;
    std::string EmbedAlign(std::string_view defaultAlign) const;

private:
    void Reset();
    void SelectTag(const char* tag);
    bool InDataSet() const;
    bool HasContent(const DbfField& field) const;
    void ReadRow();
    void ReadDetails();
    void TakeDescriptionCodes();
    void TakeValueCodes();
    void ReadCaption(bool& explicitCaption);
    bool TakeImageMap(std::string& text);
    bool ResolveFile();
    void ChooseAlternateImage();
    void CollectAlternates(const char* extensions);
    void ReadImageFacts(bool explicitCaption);
    void ReadCompletely(bool& found);
    // The file that a recorded path names, confined to the folders the site names.
    std::optional<std::string> Locate(const std::string& path);
    // The file of that plain name in folder (the image or the alternates folder), confined
    // likewise; a name with a folder in it is none.
    std::optional<std::string> LocateIn(const std::string& folder, const std::string& name);
    const std::vector<std::filesystem::path>& AllowedFolders() const;
    bool InList(const std::string& list, const std::string& extension) const;

    std::shared_ptr<IExhibitImageSupport> m_images;
    PathResolver m_resolver;
    std::string m_searchFolder, m_alternatesFolder;
    // The folders the site names, worked out on first use after a change of folders.
    mutable std::optional<std::vector<std::filesystem::path>> m_allowedFolders;

    CTMGDB* m_db = nullptr;
    int32_t m_dsid = 0;
    std::string m_alias;
    DbfCursor* m_table = nullptr;
    std::string m_selectedTag;
    DbfField m_xName, m_descript, m_rlType, m_rlNum, m_rlPer1, m_rlPer2, m_primary;
    DbfField m_iFileName, m_image, m_aFileName, m_audio, m_tFileName, m_text;
    DbfField m_vFileName, m_video, m_exhType, m_caption, m_dsidField, m_idExhibit, m_sortExh;

    std::string m_ownerKey;
    bool m_onOwner = false;
    int32_t m_embedMode = -1;
    std::string m_embedAlign;
    bool m_explicitCaption = false;
};
