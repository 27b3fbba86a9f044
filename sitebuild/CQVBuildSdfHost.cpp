#include "sitebuild/CQVBuildSdfHost.h"

#include "sitebuild/CQVBuild.h"
#include "templating/CQVStyles.h"

bool CQVBuildSdfHost::Project_LoadTagList(const std::string& projectPath, int dataSetId,
                                          CQVProjectInfo& info) {
    if (!Build)
        return false;
    Build->SetDatasetID(dataSetId);
    return Build->Project_LoadTagList(projectPath, info);
}

void CQVBuildSdfHost::StylesAndFormat(CQVDFile&) {
    if (!Styles)
        return;
    Styles->Styles_Validate();
    Styles->Styles_LoadAll();
}
