/*
 * Opens the narrative fixture's data set and loads its styles and places for tests. The
 * constructor does it all in order: attach, open, set the data set number and version, then load
 * the styles and open the place table.
 */
#pragma once

#include "tests/tmg/TestProject.h"
#include "tmg/CTMGDB.h"
#include "tmg/CTMGPlaceLoader.h"
#include "tmg/CTMGStyleFormatter.h"

#include <memory>
#include <string>

// The narrative fixture project opened on its data set, with a shared place loader.
struct NarrativeProject {
    explicit NarrativeProject(int32_t versionMajor = 9) {
        project.Attach(*db);
        // A failed open is thrown, so no test runs on a closed data set.
        if (!db->OpenDataset())
            throw db->LastOpenError().value();
        db->DSID = 1;
        db->VersionMajor = versionMajor;
        styles->LoadStyles(*db);
        places->OpenTable(*db);
    }
    TestProject project{TMGFixture::ReadDescription(std::string(QV_SOURCE_DIR) +
                                                    "/tests/fixtures/narrative.tmgdesc")};
    std::shared_ptr<CTMGDB> db = std::make_shared<CTMGDB>();
    std::shared_ptr<CTMGStyleFormatter> styles = std::make_shared<CTMGStyleFormatter>();
    std::shared_ptr<CTMGPlaceLoader> places = std::make_shared<CTMGPlaceLoader>(styles);
};
