#pragma once

#include "sitedef/CQVSdfHost.h"

class CQVBuild;
class CQVStyles;

// The site-file commands' host shared by the window and the unattended build: the build that
// will run the site answers for the TMG project's tag list and data set when the file is
// opened, and the program's style sheets check the theme and menu and load their definitions.
class CQVBuildSdfHost : public CQVSdfHost {
public:
    explicit CQVBuildSdfHost(IMessageSink& sink, CQVBuild* build = nullptr)
        : CQVSdfHost(sink), Build(build) {}

    bool Project_LoadTagList(const std::string& projectPath, int dataSetId,
                             CQVProjectInfo& info) override;
    void StylesAndFormat(CQVDFile& sdf) override;

    CQVBuild* Build = nullptr;
    CQVStyles* Styles = nullptr;
};
