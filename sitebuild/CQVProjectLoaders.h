#pragma once

#include <memory>

class CTMGCitationLoader;
class CTMGCrossIndex;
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
// BuildAssembly opens them on the project's tables as the site asks, and they are let go of
// together when the project closes.
class CQVProjectLoaders {
public:
    CQVProjectLoaders();
    ~CQVProjectLoaders();
    CQVProjectLoaders(const CQVProjectLoaders&) = delete;
    CQVProjectLoaders& operator=(const CQVProjectLoaders&) = delete;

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
};
