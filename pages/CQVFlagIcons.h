#pragma once

#include "pages/IFlagIconRule.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CQVDFile;
class CTMGDB;
class CTMGPersonLoader;
class IMessageSink;

// The flag icons of a build: small pictures beside a person's name chosen by the value of one
// of his TMG custom flags, one rule per enabled "Icon Flag" item of the site. Rules are made
// once the project is open; every writer of a name then asks for the icons of the person its
// loader holds.
class CQVFlagIcons {
public:
    // Where a rule's icons go.
    enum Location : int16_t { NoLocation = 0, PersonName = 1, IndexName = 2, ChildName = 3 };
    enum Position : int16_t { Before = 0, After = 1 };

    struct Services {
        CQVDFile* Site = nullptr;
        CTMGDB* DB = nullptr;
        // The loader of the person whose entry is written (person-name icons) and the loader
        // of index entries and children (index and child icons).
        CTMGPersonLoader* EntryPersonLoader = nullptr;
        CTMGPersonLoader* PersonLoader = nullptr;
        // The site's input folder, where the icon files are.
        std::string InputFolder;
        int16_t OutputFormat = 0;
        bool SiteIsFramed = false;
        // Makes the icon table of one rule.
        std::function<std::unique_ptr<IFlagIconRule>()> MakeRule;
        // The build log, given text: a whole line, text without a line end, the end of a line,
        // a warning.
        std::function<void(const std::string&)> LogLine, LogWrite, LogWarning;
        std::function<void()> BlankLine;
        // Asks the user; null answers with the default button.
        IMessageSink* Messages = nullptr;
    };

    explicit CQVFlagIcons(Services services);
    ~CQVFlagIcons();

    // Builds the rules from the site's enabled Icon Flag items. A flag the project does not
    // know is logged and asked about: "Stop" raises -1 "Flag not found".
    void FlagIcons_SetIcons();
    // Adds the icons of the location's rules for the person under the rule's loader: parts[0]
    // goes before the name, parts[1] after it. True when an icon was added.
    bool FlagIcons_GetIcons(std::array<std::string, 2>& parts, int16_t location) const;

    int16_t FlagIconRuleCount() const { return static_cast<int16_t>(m_rules.size()); }
    // On while index pages of a framed site are written: icon links then open in the main
    // frame.
    bool IndexFrameLinkMode = false;

private:
    struct Rule {
        std::unique_ptr<IFlagIconRule> Icons;
        std::string FlagLabel;
        int16_t Location = NoLocation;
        int16_t Position = Before;
        CTMGPersonLoader* Loader = nullptr;
        int FlagIndex = -1; // the flag's place in the loader's flag list
    };

    bool AskToContinue(const std::string& label) const;

    Services m_s;
    std::vector<Rule> m_rules;
};
