#pragma once

#include <memory>
#include <string>

class CQVDFile;
class CTMGCitationLoader;
class CTMGCrossIndex;
class CTMGDB;
class CTMGDNALoader;
class CTMGEventLoader;
class CTMGExtExhibitLoader;
class CTMGNameLoader;
class CTMGParentChildLoader;
class CTMGPersonLoader;
class CTMGPersonNumbers;
class CTMGPlaceLoader;
class CTMGRepositoryLoader;
class CTMGStyleFormatter;

// The loaders of one build's TMG project that the page writers, sentences and page scripts
// read through, each made once a build so that every reader finds the same open tables;
// they are opened on the project's tables as the site asks and let go of together when the
// project closes.
class CQVProjectLoaders {
public:
    // What the site asks of the loaders.
    struct Options {
        // The flag field of the main window's people flag filter, or "".
        std::string PeopleFlagField;
        bool ShowSourceErrors = false;
    };

    CQVProjectLoaders();
    ~CQVProjectLoaders();
    CQVProjectLoaders(const CQVProjectLoaders&) = delete;
    CQVProjectLoaders& operator=(const CQVProjectLoaders&) = delete;

    // Opens the people, event, place, name and citation loaders in the order the project
    // needs them; the exhibit and DNA loaders are opened by the caller at their own time.
    void Open(CTMGDB& db, const CQVDFile& site, const Options& options);
    // Lets go of every loader, the last opened first.
    void Release();

    std::shared_ptr<CTMGPersonNumbers> PersonNumbers;
    std::shared_ptr<CTMGPersonLoader> PersonLoader;
    // The person whose entry is being written, apart from the loader that walks the rows.
    std::unique_ptr<CTMGPersonLoader> EntryPersonLoader;
    std::shared_ptr<CTMGParentChildLoader> ParentChildLoader;
    std::shared_ptr<CTMGEventLoader> EventLoader;
    std::shared_ptr<CTMGStyleFormatter> StyleFormatter;
    // The place and name loaders format through StyleFormatter.
    std::shared_ptr<CTMGPlaceLoader> PlaceLoader;
    std::shared_ptr<CTMGNameLoader> NameLoader;
    std::shared_ptr<CTMGCitationLoader> CitationLoader;
    std::unique_ptr<CTMGCrossIndex> SourceRefIndex;
    std::shared_ptr<CTMGRepositoryLoader> RepositoryLoader;
    std::shared_ptr<CTMGExtExhibitLoader> ExhibitLoader;
    std::shared_ptr<CTMGDNALoader> DNALoader;

private:
    void OpenPeople(CTMGDB& db, const Options& options);
    void OpenPlacesAndNames(CTMGDB& db, const CQVDFile& site);
};
