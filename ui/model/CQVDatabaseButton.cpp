/*
 * Switches the site to another project: the build tries the chosen project first, and its path,
 * data set number and name go into the site's Database properties once that has worked. Apply
 * keeps the old values beforehand so that it can put them back on failure. The box text is read
 * from the stored properties, not from the build.
 */
#include "ui/model/CQVDatabaseButton.h"

#include "sitebuild/CQVBuild.h"
#include "sitedef/CQVDFile.h"
#include "sitedef/CQVProperty.h"
#include "sitedef/CQVSdfCommands.h"
#include "sitedef/CQVSdfHost.h"
#include "ui/model/CQVProgram.h"
#include "ui/model/ShownPath.h"

bool CQVDatabaseButton::ActsFor(const std::string& key) const {
    if (key.empty())
        return false;
    // The subtype is read only after LoadByName has succeeded, so an unknown key gives false.
    CQVProperty property(m_program.Document().Documents());
    return property.LoadByName(key) && property.PropertySubType == "Database";
}

bool CQVDatabaseButton::Apply(const std::string& projectPath) {
    CQVBuild& build = m_program.Build();
    const std::string previousPath = build.ProjectPath();
    const int32_t previousDataSet = build.DatasetID();
    CQVDFile& site = m_program.Document();
    const std::string previousNumber = site.GetValue("Database.DSID");
    // A new project: its data set is chosen afresh, not taken from the file's old number.
    build.SetDatasetID(-1);
    site.SetValue("Database.DSID", "");
    CQVProjectInfo info;
    // Must run before the properties are stored, because the number and name written below are the
    // ones the build holds after this call.
    if (!build.Project_LoadTagList(projectPath, info)) {
        site.SetValue("Database.DSID", previousNumber);
        build.SetProjectPath(previousPath);
        build.SetDatasetID(previousDataSet);
        return false;
    }
    build.SetProjectPath(projectPath);
    CQVProperty property(site.Documents());
    property.SetValue("Database.DSID", std::to_string(build.DatasetID()));
    property.SetValue("Database.Dataset", build.DatasetName());
    property.SetValue("Database.Database", projectPath);
    CQVSdfCommands& commands = m_program.Commands();
    commands.SDF_File_ReadDSID();
    commands.LoadProject();
    return true;
}

std::string CQVDatabaseButton::BoxText() const {
    const CQVDFile& site = m_program.Document();
    return BoxText(site.GetValue("Database.Database"), site.GetValue("Database.Dataset"));
}

std::string CQVDatabaseButton::BoxText(const std::string& projectPath,
                                       const std::string& dataSetName) {
    return ShownPath(projectPath) + "\r\n" + dataSetName;
}
