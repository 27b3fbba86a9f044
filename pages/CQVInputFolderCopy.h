#pragma once

#include "pages/PageWriterContext.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

class IBuildContext;

// The copy of the site's input folder into the output folder: the site author's own pages,
// style sheets, images and documents. HTML and CSS files are expanded as page script (HTML in
// the site's encoding, CSS as ANSI; a file is read as UTF-8 when it is valid UTF-8, else as
// Windows-1252); the program's own files ("qvs", "bat", ...) are left out,
// and so is the "include" folder at the top.
//
// An input file replaces the file of that name that the steps before the copy wrote (a custom
// page, a chart, a style sheet): the input folder is where the site's author puts what the
// site shows in their place. The steps after the copy write over input files in turn.
//
// The copy stays inside both folders: a link that leads out of the input folder is not
// followed (and a folder is copied once however many links lead to it). A file whose script
// fails is logged with its name and left out; the copy goes on.
class CQVInputFolderCopy {
public:
    // The page object, encoding and footnotes of the build's page context run the scripts of
    // the input HTML files. beforeFirstFile runs once, before the first file is written: the
    // files of the steps before are then all in place.
    CQVInputFolderCopy(IBuildContext& build, PageWriterContext page,
                       std::function<void()> beforeFirstFile = {});

    // Copies the build's input folder into its output folder.
    void InputFolder_Copy();

private:
    // from: a folder of the input folder; to: the same folder's path below the output folder
    // ("" for the output folder itself).
    void CopyFolder(const std::filesystem::path& from, const std::string& to, bool top);
    void CopyFile(const std::filesystem::path& source, const std::string& name,
                  const std::string& target);
    // Runs the scripts of an HTML page or a style sheet and writes it in the pages' encoding.
    void InputFile_RunScripts(const std::filesystem::path& source, const std::string& target);
    // The real path of an input entry when it lies inside the input folder; "" when not.
    std::filesystem::path InsideInput(const std::filesystem::path& path) const;
    // The output path of target, or none (logged, naming the file or folder) when the output
    // folder cannot take the name.
    std::optional<std::filesystem::path> Confined(const std::string& target,
                                                  const std::string& name);
    // False (logged) when target is refused or names a folder of the site; a file of that name
    // is written over.
    bool MayWrite(const std::string& target);

    IBuildContext& m_build;
    PageWriterContext m_page;
    std::function<void()> m_beforeFirstFile;
    std::filesystem::path m_realInput;
    std::set<std::filesystem::path> m_foldersDone;
};
