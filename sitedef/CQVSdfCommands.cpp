/*
 * Takes one site file through its life: choose a starting file, open, convert, link to its
 * project, save and close. SDF_File_New writes a file to disk and then opens it through
 * SDF_File_Open, so new and existing files pass through the same OpenLoaded steps. Steps that can
 * fail or be cancelled come before the ones that give up the current document, and Save As puts
 * the old paths back when writing fails. New and Open report a QVError to the host and return
 * false, while Save and Save As pass it to their caller.
 */
#include "sitedef/CQVSdfCommands.h"

#include "foundation/Preferences.h"
#include "foundation/ProgramInfo.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDefaultContent.h"
#include "sitedef/CQVSdfHost.h"
#include "sitedef/CQVSdfUpgrade.h"
#include "sitedef/CQVSections.h"
#include "sitedef/CQVSiteDocuments.h"
#include "sitedef/SdfText.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* Caption = "Quorvel 8";

// Pads with zeros on the left, so 8 at width 4 gives "0008". A longer number is not cut. The
// buffer holds any 32-bit int at the widths used here.
std::string Pad(int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

std::string WithSlash(const fs::path& folder) {
    std::string text = folder.string();
    // Empty text stays empty; a slash added to it would turn an unset folder into the root.
    return text.empty() || text.back() == '/' ? text : text + "/";
}

fs::path SiblingFolder(const std::string& path, const char* suffix) {
    fs::path p(path);
    // The stem drops just the last extension: "sites/Smith.sdf" with "-i" gives "sites/Smith-i".
    return p.parent_path() / (p.stem().string() + suffix);
}

bool IsNonEmptyFolder(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder, ec) &&
           fs::directory_iterator(folder, ec) != fs::directory_iterator();
}

// Copies the files and folders of from into to (an empty folder) without following a link:
// a link in the input folder may lead anywhere (to the folder itself, or to files no site
// should hold), so links, like anything that is neither file nor folder, are left out and
// listed in skipped. Throws std::filesystem_error on the first failure.
void CopyInputFolder(const fs::path& from, const fs::path& to, std::vector<std::string>& skipped) {
    // By default this iterator does not enter linked folders, and symlink_status below describes
    // the link itself rather than its target. A folder is visited before its contents, so the
    // parent of each copied file already exists.
    for (fs::recursive_directory_iterator it(from), end; it != end; ++it) {
        const fs::path relative = it->path().lexically_relative(from);
        const fs::file_status status = it->symlink_status();
        if (fs::is_directory(status)) {
            fs::create_directory(to / relative);
        } else if (fs::is_regular_file(status)) {
            fs::copy_file(it->path(), to / relative);
        } else {
            skipped.push_back(relative.generic_string());
        }
    }
}

// Empties folder, and removes it too unless it was there before.
void RemoveCopy(const fs::path& folder, bool keepFolder) {
    // Errors are swallowed because this runs while another failure is being handled, and that one
    // must reach the caller.
    std::error_code ec;
    if (!keepFolder) {
        fs::remove_all(folder, ec);
        return;
    }
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code lets the loop go on after an entry that cannot be deleted.
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

} // namespace

CQVSdfCommands::CQVSdfCommands(CQVSiteDocuments& documents, CQVDFile& sdf, CQVSdfHost& host,
                               IChoiceLists& lists, Settings settings)
    : m_docs(&documents), m_sdf(&sdf), m_host(&host), m_lists(&lists),
      m_settings(std::move(settings)) {}

// Defined here, where CQVSections is a complete type; the header just declares it, and unique_ptr
// needs the full type to delete it.
CQVSdfCommands::~CQVSdfCommands() = default;

// Versions are compared as text, and the padding makes text order follow number order:
// "0008.010.000" sorts after "0008.009.000", while unpadded "8.10.0" would sort before "8.9.0".
std::string CQVSdfCommands::SDF_File_VersionString() {
    return Pad(ProgramInfo::VersionMajor, 4) + "." + Pad(ProgramInfo::VersionMinor, 3) + "." +
           Pad(ProgramInfo::VersionRevision, 3);
}

// True means that no document is open any more. False means the user cancelled here or declined
// the question in SDF_File_Save; nothing has been cleared then, so callers must stop.
bool CQVSdfCommands::SDF_File_Close() {
    if (!m_sdf->IsLoaded()) {
        return true;
    }
    if (m_sdf->Changed()) {
        auto answer = m_host->Ask("Save changes to " + m_sdf->FileTitle() + ".sdf?",
                                  CQVSdfHost::Buttons::YesNoCancel);
        if (answer == CQVSdfHost::Answer::Cancel) {
            return false;
        }
        if (answer == CQVSdfHost::Answer::Yes && !SDF_File_Save(m_sdf->FileSpec(), true)) {
            return false;
        }
    }
    m_sdf->Clear();
    m_sections.reset();
    m_projectPath.clear();
    m_dataSetName.clear();
    m_flagCount = 0;
    m_flagLabels.clear();
    m_flagValues.clear();
    m_outputFolder.clear();
    m_sdf->SetOutputFolder({});
    m_host->ClearWindow();
    m_host->CommandsRefresh();
    m_host->ShowSection("");
    m_host->SetCaption(Caption);
    return true;
}

// Existing folders are used as they are and missing ones are created. The paths are kept both here
// and in m_sdf, and the two must agree; SDF_File_SaveAs restores all four when a later step fails.
void CQVSdfCommands::SDF_File_PrepareFolders(const std::string& path, bool warnIfExists) {
    fs::path input = SiblingFolder(path, "-i");
    fs::path output = SiblingFolder(path, "-o");
    auto prepare = [&](const fs::path& folder, const char* use) {
        std::error_code ec;
        if (!fs::exists(folder, ec)) {
            fs::create_directories(folder, ec);
            if (ec) {
                throw QVError(
                    -1, "Could not create the folder '" + folder.string() + "': " + ec.message(),
                    "SDF_File_PrepareFolders");
            }
        } else if (warnIfExists) {
            m_host->ShowMessage("Folder \"" + folder.string() + "\" already exists. Quorvel" +
                                " will use it for the " + use + " files.");
        }
    };
    prepare(input, "Input");
    m_inputFolder = WithSlash(input);
    m_sdf->SetInputFolder(m_inputFolder);
    prepare(output, "output");
    m_outputFolder = WithSlash(output);
    m_sdf->SetOutputFolder(m_outputFolder);
}

void CQVSdfCommands::SDF_File_ReadDSID() {
    std::string value = SdfText::Trim(m_sdf->GetValue("Database.DSID"));
    if (value.empty()) {
        // No number is a valid state and is held as -1; text that is not a whole number raises
        // error 13.
        m_dataSetId = -1;
        return;
    }
    long long number = 0;
    if (!SdfText::ParseWhole(value, number)) {
        throw QVError(13, "Type mismatch", "SDF_File_ReadDSID");
    }
    m_dataSetId = static_cast<int>(number);
}

void CQVSdfCommands::SDF_File_CreateFromDefault(const std::string& path) {
    // Base names of the starting files; the user data folder's copy wins.
    std::map<std::string, fs::path> files;
    // The program's folder is read first, so an entry of the same name from the user data folder
    // overwrites it in the map. With the error code, a root without a Defaults folder simply adds
    // nothing.
    for (const fs::path& root : {m_settings.ProgramFolder, m_settings.UserDataFolder}) {
        if (root.empty()) {
            continue;
        }
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(root / "Defaults", ec)) {
            if (SdfText::EqualsNoCase(entry.path().extension().string(), ".sdf")) {
                files[entry.path().stem().string()] = entry.path();
            }
        }
    }
    std::string choices;
    for (const auto& [name, file] : files) {
        choices += (choices.empty() ? "" : "||") + name;
    }
    std::string chosen = m_host->ChooseDefault(choices);
    auto found = files.find(chosen);
    // An empty answer, which the host gives when there are no starting files, ends here too.
    if (found == files.end()) {
        throw QVError(-1,
                      "No starting Site Definition File '" + chosen + "' in the Defaults folder.",
                      "SDF_File_CreateFromDefault");
    }
    XmlDoc doc = XmlDoc::FromFile(found->second, "XML_LoadXML");
    // Stamps under the root are removed first, so the new file carries one stamp, that of the
    // running program.
    for (XmlNode stamp : doc.Select(XmlNode(), "/*/qvversion")) {
        XmlDoc::Remove(stamp);
    }
    XmlDoc::AppendElement(doc.Root(), "qvversion",
                          std::to_string(ProgramInfo::VersionMajor) + "." +
                              std::to_string(ProgramInfo::VersionMinor) + "." +
                              std::to_string(ProgramInfo::VersionRevision));
    doc.SaveAtomic(path);
}

bool CQVSdfCommands::SDF_File_New(const std::string& path) {
    // Closing comes first because the user may cancel, and at this point nothing has been created
    // on disk.
    if (!SDF_File_Close()) {
        return false;
    }
    try {
        // The notice about existing folders is given here; SDF_File_Open prepares the same folders
        // again without it, as by then they exist in any case.
        SDF_File_PrepareFolders(path, true);
        SDF_File_CreateFromDefault(path);
        m_tags.clear();
        m_tagsLoaded = false;
        if (!SDF_File_Open(path)) {
            return false;
        }
        // A starting file may carry a password: the new site file then keeps it to its owner.
        if (m_sdf->HoldsSecrets(m_docs->Values())) {
            std::error_code ec;
            fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::replace, ec);
        }
        m_host->RecentFileSelect(path);
        // The content is added to the opened document, so this must follow SDF_File_Open, and the
        // save below puts it into the file.
        CQVDefaultContent content(*m_sdf, m_settings.ProgramFolder / "person-entry.xml");
        content.AddDefaultContent();
        return SDF_File_Save(path, true);
    } catch (const QVError& e) {
        m_host->ReportError(e);
        return false;
    }
}

bool CQVSdfCommands::SDF_File_Open(const std::string& path) {
    // The file is read and its version checked before the open document is closed, so a file
    // that cannot be opened leaves the current document as it was.
    XmlDoc file;
    try {
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            throw QVError(-1, "File '" + path + "' not found.", "SDF_File_Open");
        }
        file = CQVDFile::ParseFile(path);
        // The version is read into throwaway documents, so m_docs still holds the current site if
        // the file is refused.
        CQVSiteDocuments scratch;
        CQVDFile probe(scratch);
        probe.ReadFileVersion(file);
        // Both sides are padded text: "0001.009.005" is below the minimum "0001.010.011" and is
        // refused.
        if (probe.FileVersionString() < MinimumVersion) {
            m_host->ShowMessage(std::string("You cannot open SDF files last edited with ") +
                                "Version " + probe.FileVersionString() + " with Version " +
                                SDF_File_VersionString() + ".");
            throw QVError(-1, "Can not open that SDF file with this version.", "SDF_File_Open");
        }
    } catch (const QVError& e) {
        m_host->ReportError(e);
        ShowConvertedStatus();
        return false;
    }

    // From here on the old document is gone, so a later failure ends with no document open.
    if (!SDF_File_Close()) {
        ShowConvertedStatus();
        return false;
    }
    try {
        OpenLoaded(file, path);
    } catch (const QVError& e) {
        m_host->ReportError(e);
        // A half-opened or half-converted document is never offered for saving.
        m_sdf->SetChanged(false);
        // With the changed mark off, closing asks no question.
        SDF_File_Close();
        ShowConvertedStatus();
        return false;
    }
    ShowConvertedStatus();
    return true;
}

// The order matters: definitions and an empty values document must exist before the file's values
// are loaded, conversion works on the loaded values, and ReadDSID supplies the number that
// LoadProject passes to the host. Errors leave through SDF_File_Open, which closes the half-built
// document.
void CQVSdfCommands::OpenLoaded(const XmlDoc& file, const std::string& path) {
    m_sections = std::make_unique<CQVSections>(*m_docs);
    m_host->Status("Loading property definitions");
    try {
        m_docs->Properties_Load(m_settings.ProgramFolder / "pd.xml", *m_lists);
    } catch (const QVError& e) {
        m_host->Fatal(std::string(CQVSiteDocuments::FatalText) + "\r\n" +
                      Preferences::ErrorReportText(e, true, ""));
        // After the fatal message the error still travels on, so that SDF_File_Open can clear up.
        throw;
    }
    m_docs->Values_Create();

    m_host->Status("Loading values");
    m_sdf->LoadParsed(file, path);

    // A newer file gets a warning and is opened all the same.
    if (m_sdf->FileVersionString() > SDF_File_VersionString()) {
        m_host->ShowMessage(std::string("This file was written by a newer version ") +
                            "of the program. If you save it from this version, " +
                            "you may lose data.");
    }

    CQVDefaultContent content(*m_sdf, m_settings.ProgramFolder / "person-entry.xml");
    CQVSdfUpgrade upgrade(*m_sdf, content, *m_host, m_settings.ProgramFolder / "Defaults",
                          m_settings.LanguageKeys, m_settings.LanguageNames);
    // Runs for every opened file, and before the folders, data set number and project are read, so
    // those steps see converted values.
    upgrade.SDF_File_Convert();

    SDF_File_PrepareFolders(path, false);
    SDF_File_ReadDSID();
    m_host->StylesAndFormat(*m_sdf);
    m_host->FillSectionTree(*m_sections);
    LoadProject();
    m_host->Status("Initializing controls");
    m_host->SetCaption(m_sdf->FileTitle() + " - " + Caption);
    m_host->ShowSection("Database");
    // Loading and converting do not count as edits, so closing right after opening asks nothing. A
    // version difference is raised by SDF_File_Save instead.
    m_sdf->SetChanged(false);
    m_host->CommandsRefresh();
}

void CQVSdfCommands::LoadProject() {
    // The lists are emptied before either early return, so no tags or flags of a former project
    // remain. While m_tagsLoaded is false, saving leaves the remembered tag selection alone.
    m_tags.clear();
    m_tagGroups.clear();
    m_flagLabels.clear();
    m_flagValues.clear();
    m_tagsLoaded = false;
    m_projectPath = m_sdf->GetValue("Database.Database");
    if (m_projectPath.empty()) {
        return;
    }
    CQVProjectInfo info;
    if (!m_host->Project_LoadTagList(m_projectPath, m_dataSetId, info)) {
        // The link is kept: a project that cannot be read now (another machine, a drive not
        // mounted) must not be forgotten when the file is saved.
        m_host->Status("TMG project '" + m_projectPath + "' could not be opened");
        return;
    }
    long long dsid = 0;
    // Read from the document again after the host call, so m_dataSetId ends up equal to the stored
    // number.
    if (!SdfText::ParseWhole(m_sdf->GetValue("Database.DSID"), dsid)) {
        throw QVError(13, "Type mismatch", "SDF_File_Open");
    }
    m_dataSetId = static_cast<int>(dsid);
    m_flagLabels = info.FlagLabels;
    m_flagFields = info.FlagFields;
    m_flagValues = info.FlagValues;
    m_tagGroups = info.TagGroups;
    m_flagCount = static_cast<int>(m_flagFields.size());
    CQVDefaultContent content(*m_sdf, m_settings.ProgramFolder / "person-entry.xml");
    CQVSdfUpgrade upgrade(*m_sdf, content, *m_host, m_settings.ProgramFolder / "Defaults",
                          m_settings.LanguageKeys, m_settings.LanguageNames);
    // This conversion needs the project's flag labels and fields, so it runs here and not with the
    // rest in OpenLoaded.
    upgrade.SDF_File_ConvertFlagField(m_flagLabels, m_flagFields);
    // Names are added in the order the host gave them, which keeps m_tags in step with m_tagGroups
    // by index. LoadListSelection then applies the selection the file remembered.
    for (const std::string& tag : info.TagNames) {
        m_tags.push_back({tag, false});
    }
    m_sdf->LoadListSelection("Database.Tags", m_tags);
    // Set last, so an error on the way leaves the stored selection protected from the next save.
    m_tagsLoaded = true;
}

// Call this after OpenLoaded, whose progress messages would otherwise stay in the status line. A
// file of the same or a newer version clears it.
void CQVSdfCommands::ShowConvertedStatus() {
    if (m_sdf->IsLoaded() && m_sdf->FileVersionString() < SDF_File_VersionString()) {
        m_host->Status("Converted SDF file from " + m_sdf->FileVersionText());
    } else {
        m_host->Status("");
    }
}

// Looks at the first bytes alone: '<', or the UTF-8 byte order mark 239, 187, 191 followed by '<'.
// Leading blanks give false, as does a file that is empty or cannot be read.
bool CQVSdfCommands::SDF_File_IsXML(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char bytes[4] = {};
    if (!in.read(bytes, 1)) {
        return false;
    }
    if (bytes[0] == '<') {
        return true;
    }
    if (static_cast<unsigned char>(bytes[0]) == 239 && in.read(bytes + 1, 3)) {
        return static_cast<unsigned char>(bytes[1]) == 187 &&
               static_cast<unsigned char>(bytes[2]) == 191 && bytes[3] == '<';
    }
    return false;
}

// The path argument is not used: the file goes to m_sdf->FileSpec(), so a caller that wants
// another place must call SetFileSpec first. False means the user declined to replace the
// converted file; a failed write throws.
bool CQVSdfCommands::SDF_File_Save(const std::string& /*fileSpec*/, bool askIfConverted) {
    if (askIfConverted && m_sdf->VersionDiffers()) {
        auto answer = m_host->Ask(
            "This SDF file has been converted from a different version of Quorvel. \r\n\r\n"
            "Are you sure you want to save it and replace the previous version of the file?",
            CQVSdfHost::Buttons::OkCancel);
        if (answer == CQVSdfHost::Answer::Cancel) {
            return false;
        }
    }
    // Without the project's tag list there is no selection to store; the remembered one stays.
    if (m_tagsLoaded) {
        m_sdf->SaveListSelection("Database.Tags", m_tags);
    }
    // Commands are off while the file is written; both the success and the QVError path must turn
    // them on again.
    m_host->CommandsEnableAll(false);
    try {
        m_sdf->Save(m_sdf->FileSpec());
        m_host->Status("Saved SDF file '" + m_sdf->FileSpec() + "'");
    } catch (const QVError& e) {
        m_host->CommandsRefresh();
        m_host->CommandsEnableAll(true);
        // Number and text are kept, and the source becomes this command.
        throw QVError(e.Number(), e.Description(), "SDF_File_Save");
    }
    m_host->CommandsRefresh();
    m_host->CommandsEnableAll(true);
    return true;
}

bool CQVSdfCommands::SDF_File_SaveAs(const std::string& path) {
    fs::path target(path);
    std::string folder = target.has_parent_path() ? target.parent_path().string() + "/" : "";
    // Case is ignored because "smith.sdf" and "Smith.sdf" can be the same file on some systems.
    if (SdfText::EqualsNoCase(folder, m_sdf->Folder()) &&
        SdfText::EqualsNoCase(target.stem().string(), m_sdf->FileTitle())) {
        m_host->ShowMessage("You can not use the Save As command to save the file over itself.");
        return false;
    }
    fs::path newInput = SiblingFolder(path, "-i");
    fs::path newOutput = SiblingFolder(path, "-o");
    // The folders of another site are never deleted: an input folder that holds files refuses
    // the command, an existing output folder is kept (the next build replaces its contents).
    if (IsNonEmptyFolder(newInput)) {
        m_host->ShowMessage("Folder \"" + newInput.string() +
                            "\" already exists and holds files. Quorvel will not replace the "
                            "input files of another site; choose another name.");
        return false;
    }
    std::error_code ec;
    // Remembered before the folder is created, so that undoing the copy empties a folder that was
    // already there but does not delete it.
    const bool inputWasThere = fs::is_directory(newInput, ec);
    std::vector<std::string> skipped;
    try {
        fs::create_directories(newInput);
        // With no input folder to copy from, the new site starts with an empty one.
        if (!m_inputFolder.empty() && fs::is_directory(m_inputFolder, ec))
            CopyInputFolder(m_inputFolder, newInput, skipped);
    } catch (const fs::filesystem_error& error) {
        // Half a copy is no site's input folder.
        RemoveCopy(newInput, inputWasThere);
        throw QVError(-1,
                      "Could not copy the input folder to '" + newInput.string() +
                          "': " + error.code().message(),
                      "SDF_File_SaveAs");
    }
    // An error is not raised here; SDF_File_PrepareFolders below tries again and throws if the
    // folder is still missing.
    fs::create_directories(newOutput, ec);

    // Taken before SetFileSpec and SDF_File_PrepareFolders overwrite them; the handler below needs
    // them to go back.
    const std::string oldSpec = m_sdf->FileSpec();
    const fs::path oldInput = m_inputFolder;
    const fs::path oldOutput = m_outputFolder;
    // Must come before the save, which writes to this path.
    m_sdf->SetFileSpec(path);
    try {
        SDF_File_PrepareFolders(path, false);
        // The new file replaces no older version, so the conversion question is turned off. That
        // question is the one way to get false, so the result needs no check.
        SDF_File_Save(path, false);
    } catch (...) {
        // The document stays the one of the old file when it could not be written anew.
        m_sdf->SetFileSpec(oldSpec);
        m_inputFolder = oldInput;
        m_outputFolder = oldOutput;
        m_sdf->SetInputFolder(oldInput);
        m_sdf->SetOutputFolder(oldOutput);
        RemoveCopy(newInput, inputWasThere);
        throw;
    }
    // Told after the save has succeeded, so a copy that was undone is never reported.
    if (!skipped.empty()) {
        std::string list;
        for (const std::string& name : skipped)
            list += "\n" + name;
        m_host->ShowMessage("Links in the input folder are not copied; these were left out of \"" +
                            newInput.string() + "\":" + list);
    }
    m_host->RecentFileSelect(path);
    m_host->SetCaption(m_sdf->FileTitle() + " - " + Caption);
    m_host->CommandsRefresh();
    return true;
}
