#pragma once

#include "narrative/ITagGroupServices.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class CQVCitations;
class IExhibitEntries;
class CTMGEventLoader;
class CTMGNameLoader;
class CTMGParentChildLoader;
class CTMGPersonLoader;
class CTMGSentenceFormat;
class CTMGTag;
class CTMGTagTypes;

// The sentences of person entries: which TMG sentence template an event or a name gets for
// the person being written (the person's own sentence of the event first, else the tag type's
// sentence of the person's role in the site's sentence language), the gender and living
// alternatives a template may hold, and a tag's finished sentence with its citation marks.
// The tag types' sentence memos are parsed once per build (Tags_GetSentences).
class CQVEventSentences : public ITagSentenceFormatter {
public:
    struct Settings {
        std::string SentenceLanguage;
        int16_t MemoMode = 0;     // the project's memo clean-up mode
        int16_t OutputFormat = 0; // 1: citation marks as "<" and ">" in plain text
        bool RemovePrefix = false;
        // The project's word for the principal role ("Principal", or "00001" from TMG 10 on);
        // names take its sentence.
        std::string PrincipalRole = "Principal";
    };
    // What the sentences are made from; all borrowed.
    struct Sources {
        CTMGTagTypes* TagTypes = nullptr; // the build's, with parsed sentences
        CTMGEventLoader* EventLoader = nullptr;
        CTMGNameLoader* NameLoader = nullptr;
        CTMGParentChildLoader* ParentChildLoader = nullptr;
        CTMGSentenceFormat* Format = nullptr;
        CTMGPersonLoader* EntryPersonLoader = nullptr; // the person being written
    };

    CQVEventSentences(Sources sources, Settings settings);

    // Parses the sentence memo of every tag type for the language and stores the sentences
    // by upper-case role with the type; the memo itself is emptied. With defaultToEnglish a
    // role without a sentence in the language takes the English one. An error names the
    // type being parsed.
    static void Tags_GetSentences(CTMGTagTypes& tagTypes, const std::string& language,
                                  bool defaultToEnglish);
    // The parsed sentence of a role of a type, or none (false).
    static bool RoleSentence(const CTMGTagTypes& tagTypes, int32_t type, const std::string& role,
                             std::string& sentence);

    // The template of the event loader's current row for the person the loader holds;
    // "" when there is none (then the event is not listed).
    std::string GetSentenceForEvent(CTMGPersonLoader& person);
    // The template of the name loader's current name for the person the loader holds.
    std::string GetSentenceForName(CTMGPersonLoader& person);
    // "||" separates the text for the dead from the text for the living.
    static std::string Sentence_ChooseLiving(const std::string& sentenceTemplate,
                                             const std::string& living);
    // "$!&" separates the text for men and others from the text for women.
    static std::string ChooseGender(const std::string& sentenceTemplate, const std::string& sex);

    // The finished sentence (HTML) of a tag: citation mode 1 adds the tag's citation marks;
    // with addExhibits an event's exhibits follow the sentence.
    std::string FormatSentence(CTMGTag& tag, CTMGPersonLoader* person, bool continued,
                               bool narrative, bool firstTag, int32_t citationMode,
                               bool addExhibits = false);
    // ITagSentenceFormatter: the same for the person being written.
    std::string FormatSentence(CTMGTag& tag, bool continued, bool isNarrative, bool isFirstTag,
                               int32_t addCitations, int32_t addExhibits) override;
    // The citations of the current person's primary parent links.
    void Citations_AddParentLinks();
    // The citations of a tag marked in the footnote table: the parent sentence's are those of
    // the parent links, any other tag's those of its name, event or relationship record.
    void Citations_AddForTag(const CTMGTag& tag);
    // The footnote table's owner type of a tag's record: "N" names, "F" relationships, "E"
    // events.
    static const char* CitationTable(const CTMGTag& tag);
    // A sentence's citation point replaced by the marks of the citations marked since the
    // last ClearMarkers, neighbouring marks merged, marker codes removed.
    std::string PlaceCitationMarks(const std::string& text) const;
    // A sentence's citation point replaced by marks (all of them when the sentence is empty),
    // neighbouring superscript marks merged into one; output format 1 (plain text) shows
    // them in angle brackets.
    static std::string MergeCitationMarks(const std::string& text, const std::string& marks,
                                          int16_t outputFormat);

    // ---- state of the entry being written
    // The person pages' footnote table, for the length of the pages; none: no marks.
    CQVCitations* Citations = nullptr;
    int32_t CurrentPerson = 0;
    int32_t CurrentRefID = 0;
    // Set while virtual witness events are gathered: a role without a sentence is then no
    // error.
    bool VirtualWitnesses = false;
    // Build log errors.
    std::function<void(const std::string&)> LogError;
    // The exhibits that follow event sentences; none: sentences have no exhibits.
    IExhibitEntries* Exhibits = nullptr;

private:
    // The row whose template is chosen: a name or an event of the person.
    struct SentenceRow {
        bool IsEvent;
        const std::string& Own; // the row's own sentence memo
        int32_t Type;
        const std::string& Role;
    };
    // The row's own sentence in the sentence language, else the type's sentence of the role
    // with its gender alternative; then the living alternative. An event's role without a
    // sentence is logged, or leaves no template (none) while virtual witnesses are gathered;
    // an event's template has its memo codes cleaned. An error names the row.
    std::optional<std::string> ChooseSentence(const SentenceRow& row,
                                              const CTMGPersonLoader& person);

    Sources m_s;
    Settings m_settings;
};
