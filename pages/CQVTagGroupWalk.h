#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

class CQVTagGroup;
class CQVTagGroups;
class CTMGPlaceLoader;
class CTMGSVPlace;
class CTMGTag;
class ITagGroupOutput;
class ITagSentenceFormatter;

// The layout of a person entry's tag groups, decided once for every output: which groups form
// a run, where titles and headings go, when the sentence variables start again (so the next
// sentence names the person instead of a pronoun), where paragraphs begin with which indent,
// and how list, table and block panels make their cells. The groups have chosen their tags
// before the walk.
class CQVTagGroupWalk {
public:
    struct Settings {
        bool Narrative = false; // body tags as sentences, else in the detail form
        bool RemovePrefix = false;
        bool PeSectionOff = false; // the person's exhibits go with the first body group
    };
    struct Sources {
        ITagSentenceFormatter* Sentences = nullptr;
        // Starts the sentence variables again; may be absent.
        std::function<void()> ResetSentenceVariables;
        // An indent text formatted for the page; unchanged when absent.
        std::function<std::string(const std::string&)> FormatIndent;
        // The group's place settings hold while its tags are written; either may be absent.
        CTMGSVPlace* PlaceHandler = nullptr;
        CTMGPlaceLoader* PlaceLoader = nullptr;
        // The writer's own copy of the place format, which follows the group's.
        int16_t* PlaceFormat = nullptr;
    };

    CQVTagGroupWalk(Sources sources, Settings settings);

    // A sentence that goes on from the one before it ("[+]...") rather than starting anew.
    static bool Continues(const std::string& sentence) { return sentence.starts_with("[+]"); }

    // Marks which groups take the person's exhibits; true when they go before the first body
    // group because no body group has tags.
    bool MarkPersonExhibits(CQVTagGroups& groups) const;
    void Walk(CQVTagGroups& groups, std::span<CTMGTag> tags, int32_t person, ITagGroupOutput& out);

private:
    void WalkGroup(CQVTagGroup& group, std::span<CTMGTag> tags, int32_t person,
                   ITagGroupOutput& out, int32_t& runCount);
    void Reset() const;
    std::string Indent(const std::string& indent) const;
    std::string Cell(CTMGTag& tag, const std::string& cellTemplate, bool continued, bool firstTag,
                     int32_t citations, int32_t exhibits) const;

    Sources m_s;
    Settings m_settings;
};
