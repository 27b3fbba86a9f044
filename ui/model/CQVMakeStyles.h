#pragma once

#include <filesystem>
#include <functional>
#include <string>

class CQVBuild;
class CQVDFile;
class CQVStyles;
class IMessageSink;

// Make Styles: the site's style sheets (and the search style sheet when the site has a search
// or ID lookup form) made again without building the site. It keeps its own log,
// "<file title>-styles-log.htm", so the log of the last Make Site stays as that build left it.
class CQVMakeStyles {
public:
    static constexpr const char* NeedsMakeSiteText =
        "You have made changes that may require making the site to see the proper results."
        "\r\n\r\nYou can preview the site now, but use the Make Site command before publishing "
        "to make sure the site reflects all your recent changes.";
    static constexpr const char* DoneText = "Stylesheets updated.";

    // status: the window's status line.
    CQVMakeStyles(CQVBuild& build, CQVStyles& styles, IMessageSink& messages,
                  std::function<void(const std::string& text)> status);

    // The command: warns once when the site needs a Make Site (and clears needsMakeSite),
    // makes the style sheets into the output folder (its "site" sub-folder when it has one)
    // and shows "Stylesheets updated.". False when an error was reported.
    bool Run(CQVDFile& file, const std::filesystem::path& inputFolder,
             const std::filesystem::path& outputFolder, bool& needsMakeSite);

    static std::filesystem::path LogPath(const CQVDFile& file);
    // The folder the sheets go to: outputFolder + "site/" when that folder exists.
    static std::filesystem::path StylesFolder(const std::filesystem::path& outputFolder);

private:
    bool MakeStyles(const CQVDFile& file, const std::filesystem::path& inputFolder,
                    const std::filesystem::path& outputFolder);

    CQVBuild& m_build;
    CQVStyles& m_styles;
    IMessageSink& m_messages;
    std::function<void(const std::string&)> m_status;
};
