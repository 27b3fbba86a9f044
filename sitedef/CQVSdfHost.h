#pragma once

#include "sitedef/CQVDFile.h"

#include <cstdint>
#include <string>
#include <vector>

class CQVSections;
class IMessageSink;
class QVError;

// What the TMG project offers the open file: its tag types and custom flags.
struct CQVProjectInfo {
    std::vector<std::string> TagNames;
    std::vector<int32_t> TagGroups; // the tag group of each name
    std::vector<std::string> FlagLabels;
    std::vector<std::string> FlagFields;
    std::vector<std::string> FlagValues; // the possible values of each flag
};

// The window side of the Site Definition File commands: questions, messages, the status line
// and the controls the commands refresh. Questions and messages go to the program's message
// windows (an unattended run answers them with the default button); every window hook does
// nothing here, so a headless caller overrides only what it needs.
class CQVSdfHost {
public:
    enum class Buttons { OkCancel, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    explicit CQVSdfHost(IMessageSink& sink) : m_sink(&sink) {}
    virtual ~CQVSdfHost() = default;

    virtual Answer Ask(const std::string& text, Buttons buttons);
    virtual void ShowMessage(const std::string& text);
    virtual void ReportError(const QVError& error);
    virtual void Status(const std::string& text) { (void)text; }
    // The property definitions could not be loaded: the program cannot go on.
    virtual void Fatal(const std::string& text);

    // The "Set Default Values" choice among the starting files ("||" list of base names).
    virtual std::string ChooseDefault(const std::string& choices);

    // Window refreshes after close, open and save.
    virtual void ClearWindow() {}
    virtual void SetCaption(const std::string& caption) { (void)caption; }
    virtual void FillSectionTree(const CQVSections& sections) { (void)sections; }
    virtual void ShowSection(const std::string& sectionName) { (void)sectionName; }
    virtual void CommandsRefresh() {}
    virtual void CommandsEnableAll(bool enabled) { (void)enabled; }
    virtual void RecentFileSelect(const std::string& path) { (void)path; }

    // Theme and menu validation, loading of the style definitions and the HTML format of the
    // open file.
    virtual void StylesAndFormat(CQVDFile& sdf) { (void)sdf; }
    // Opens the TMG project briefly and reads its tag types and flags; false when it cannot.
    virtual bool Project_LoadTagList(const std::string& projectPath, int dataSetId,
                                     CQVProjectInfo& info) {
        (void)projectPath;
        (void)dataSetId;
        (void)info;
        return false;
    }

private:
    IMessageSink* m_sink;
};
