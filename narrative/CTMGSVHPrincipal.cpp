/*
 * Writes the people of a tag into a sentence: names, pronouns, parents, ages and lists of
 * witnesses or role holders. SetContext settles who the subject is and which principal is "this"
 * and which "other"; GetValue finds the variable's index and Value picks the person and form from
 * it. Names end up in PersonName, which also keeps the memory of who was mentioned and who was
 * named last. That memory steers pronouns, links and name wraps, so the order in which variables
 * are resolved changes the text. It lasts from tag to tag until the subject changes or Reset is
 * called.
 */
#include "narrative/CTMGSVHPrincipal.h"

#include "narrative/CQVPeopleFilter.h"
#include "narrative/CTMGSVAge.h"
#include "narrative/CTMGWitnessList.h"
#include "narrative/ITMGSentenceHost.h"
#include "narrative/NarrativeText.h"
#include "platform/base/QVError.h"
#include "sitedef/CQVDFile.h"
#include "tmg/CTMGNameLoader.h"
#include "tmg/CTMGPersonLoader.h"
#include "tmg/CTMGTag.h"

#include <algorithm>

using namespace NarrativeText;

namespace {

// The variables in the order that defines their index.
// clang-format off
const std::array<const char*, CTMGSVHPrincipal::VariableCount> VariableNames = {
    "P", "PG", "PF", "PL", "PO", "POG", "POF", "POL",
    "P1", "P1G", "P1F", "P1L", "P2", "P2G", "P2F", "P2L",
    "PS", "PGS", "PFS", "PLS", "POS", "POGS", "POFS", "POLS",
    "P1S", "P1GS", "P1FS", "P1LS", "P2S", "P2GS", "P2FS", "P2LS",
    "S", "SG", "SF", "SL", "SS", "SGS", "SFS", "SLS",
    "SA", "SE", "SP", "SPP", "SM", "SPAR", "SFATH", "SMOTH",
    "W", "WO", "PAR", "PARO", "PAR1", "PAR2", "PARX", "FATH",
    "MOTH", "FATHO", "MOTHO", "PP", "OBJ", "N", "P+", "W+",
    "S+", "QV-OP", "QV-OPS", "QV-PEOPLE", "QV-OTHERPEOPLE", "R", "RG", "RF",
    "RL", "RA", "RE", "RP", "RS", "RM", "R+", "RPAR"};
// clang-format on

// Indexes of the variables whose handling is not the plain name of a principal.
enum Index : int {
    // The values are places in VariableNames. A name added in the middle shifts the ones behind
    // it, and Value and RoleValue also calculate with these numbers, so list, values and
    // arithmetic have to change together.
    IdxP = 0,
    IdxPS = 16,
    IdxS = 32,
    IdxSS = 36,
    IdxSA = 40,
    IdxSE = 41,
    IdxSP = 42,
    IdxSPP = 43,
    IdxSM = 44,
    IdxSPAR = 45,
    IdxSFATH = 46,
    IdxSMOTH = 47,
    IdxW = 48,
    IdxWO = 49,
    IdxPAR = 50,
    IdxPARO = 51,
    IdxPAR1 = 52,
    IdxPAR2 = 53,
    IdxPARX = 54,
    IdxFATH = 55,
    IdxMOTH = 56,
    IdxFATHO = 57,
    IdxMOTHO = 58,
    IdxPP = 59,
    IdxOBJ = 60,
    IdxN = 61,
    IdxPPlus = 62,
    IdxWPlus = 63,
    IdxSPlus = 64,
    IdxQVOP = 65,
    IdxQVOPS = 66,
    IdxQVPeople = 67,
    IdxQVOtherPeople = 68,
    IdxR = 69,
    IdxRG = 70,
    IdxRF = 71,
    IdxRL = 72,
    IdxRA = 73,
    IdxRE = 74,
    IdxRP = 75,
    IdxRS = 76,
    IdxRM = 77,
    IdxRPlus = 78,
    IdxRPAR = 79
};

// Picks the variables whose empty value becomes the missing-parents text. Those for a single
// parent, such as FATH, get the missing-person text instead.
bool IsParentsVariable(int index) {
    return index == IdxSPAR || (index >= IdxPAR && index <= IdxPARX);
}

} // namespace

// The site's wording, read once by the constructor. The type is complete only in this source,
// which is why the destructor is defined here too.
struct CTMGSVHPrincipal::Texts {
    std::string MissingPerson, MissingParents, SonOf, DaughterOf, ChildOf;
    std::string MalePronoun, FemalePronoun, MultPronoun;
    std::string MalePossessive, FemalePossessive, MultPossessive;
    std::string MaleObjective, FemaleObjective, MultObjective;
    std::string AgePreposition, MissingAge, MultipleAge;
    std::string LastItemConjunction, TwoPeopleConjunction;
};

CTMGSVHPrincipal::CTMGSVHPrincipal(const CQVDFile& sdf, int32_t tmgVersionMajor,
                                   std::shared_ptr<CTMGNameLoader> names,
                                   std::shared_ptr<CTMGPersonLoader> persons,
                                   std::shared_ptr<const CQVPeopleFilter> filter,
                                   int32_t forceSubjectRoleVersion)
    : m_names(std::move(names)), m_persons(std::move(persons)), m_filter(std::move(filter)),
      m_texts(std::make_unique<Texts>()) {
    // The methods below use these three without testing them again, so a null has to stop the
    // construction.
    if (!m_names || !m_persons || !m_filter)
        throw QVError(-1, "The person handler needs the name loader, person loader and filter",
                      "CTMGSVHPrincipal");
    m_nameLinkRule = static_cast<int16_t>(sdf.GetChoiceIndex("Names.Name Link", 0));
    m_pronounSubstitution =
        static_cast<int16_t>(sdf.GetChoiceIndex("Names.Pronoun Substitution", 0));
    // From forceSubjectRoleVersion on the site's setting is not read, and the rule keeps its
    // default.
    if (tmgVersionMajor < forceSubjectRoleVersion)
        m_subjectRoleRule = static_cast<int16_t>(sdf.GetChoiceIndex("Names.Subject Role Rule", 0));

    Texts& t = *m_texts;
    t.MissingPerson = sdf.Item("People Strings.Missing Person String");
    t.MissingParents = sdf.Item("People Strings.Missing Parents String");
    t.SonOf = sdf.Item("People Strings.Son of String");
    t.DaughterOf = sdf.Item("People Strings.Daughter of String");
    t.ChildOf = sdf.Item("People Strings.Child of String");
    t.MalePronoun = sdf.Item("Pronoun Strings.Male Pronoun");
    t.FemalePronoun = sdf.Item("Pronoun Strings.Female Pronoun");
    t.MultPronoun = sdf.Item("Pronoun Strings.Mult Pronoun");
    t.MalePossessive = sdf.Item("Pronoun Strings.Male Possessive Pronoun");
    t.FemalePossessive = sdf.Item("Pronoun Strings.Female Possessive Pronoun");
    t.MultPossessive = sdf.Item("Pronoun Strings.Mult Possessive Pronoun");
    t.MaleObjective = sdf.Item("Pronoun Strings.Male Objective Pronoun");
    t.FemaleObjective = sdf.Item("Pronoun Strings.Female Objective Pronoun");
    t.MultObjective = sdf.Item("Pronoun Strings.Mult Objective Pronoun");
    t.AgePreposition = sdf.Item("Age Strings.Default Age Preposition");
    t.MissingAge = sdf.Item("Age Strings.Missing Age String");
    t.MultipleAge = sdf.Item("Age Strings.Multiple Age String");

    // A conjunction that begins with a comma keeps it only before the last of three or more.
    std::string conjunction(
        Text::TrimBlanks(sdf.Item("People Strings.Multiple People Conjunction")));
    // With ", and" two people read "A and B" and three read "A, B, and C". With plain "and" three
    // read "A, B and C".
    if (!conjunction.empty() && conjunction.front() == ',') {
        t.LastItemConjunction = conjunction + " ";
        t.TwoPeopleConjunction = " " + std::string(Text::TrimBlanks(conjunction.substr(1))) + " ";
    } else {
        t.LastItemConjunction = " " + conjunction + " ";
        t.TwoPeopleConjunction = t.LastItemConjunction;
    }
    Reset();
}

CTMGSVHPrincipal::~CTMGSVHPrincipal() = default;

std::vector<std::string> CTMGSVHPrincipal::GetVariables() const {
    return {VariableNames.begin(), VariableNames.end()};
}

// The stored function shares ownership of the age handler, so it stays alive as long as it is set
// here. A null handler switches ages off: PersonAge then gives an empty string.
void CTMGSVHPrincipal::SetAgeHandler(std::shared_ptr<CTMGSVAge> age) {
    if (!age) {
        m_age = nullptr;
        return;
    }
    m_age = [age](const std::string& date, int32_t person, bool exact) {
        return age->PersonAge(date, person, exact);
    };
}

void CTMGSVHPrincipal::SetNameTemplates(
    const std::array<std::string, NameTemplateCount>& templates) {
    m_templates = templates;
    // The wraps are part of every remembered full name.
    m_formattedNames.Clear();
}

// The value -1 means that nobody has been named yet. Zero would not do, because PersonName also
// notes person 0 when a principal is absent, and pronoun rule 2 tests for -1.
void CTMGSVHPrincipal::Reset() {
    ResetNamedPeople();
    m_lastNamed = -1;
}

void CTMGSVHPrincipal::SetContext(const CTMGTag* tag, CTMGPersonLoader* person,
                                  CTMGWitnessList* witnesses) {
    // Both pointers are kept without ownership and used by later GetValue calls, so the objects
    // must live until the next SetContext.
    m_witnesses = witnesses;
    m_subjectRecord = person;
    const int32_t perNo = person ? person->Per_No : 0;
    // The memory of named people is cleared on a change of subject and not on each tag, so a
    // pronoun can refer back to the sentence before.
    if (perNo != m_subject) {
        m_subject = perNo;
        Reset();
    }
    const int32_t per1 = tag ? tag->Per1 : 0;
    const int32_t per2 = tag ? tag->Per2 : 0;
    // Puts the subject first when they are the second principal: subject 7 with Per1 4 and Per2 7
    // gives this 7 and other 4. A subject who is neither principal leaves the tag's order as it
    // is.
    if (per1 != m_subject && per2 == m_subject) {
        m_thisPrincipal = per2;
        m_otherPrincipal = per1;
    } else {
        m_thisPrincipal = per1;
        m_otherPrincipal = per2;
    }
}

std::string CTMGSVHPrincipal::GetValue(const CTMGTag* tag, const std::string& variable,
                                       int16_t index, bool conditional, bool pronoun) {
    int position = index;
    if (position < 0 || position >= VariableCount) {
        // Called without the dispatcher: find the name (a role variable up to its colon).
        const std::string name = Upper(variable.substr(0, variable.find(':')));
        auto hit = std::find(VariableNames.begin(), VariableNames.end(), name);
        m_prefix = " ";
        if (hit == VariableNames.end())
            return "";
        // From here on the place found stands in for the dispatcher's index. Value still gets the
        // full variable, since RoleValue reads the role behind the colon.
        position = static_cast<int>(hit - VariableNames.begin());
    }
    return Value(tag, variable, position, conditional, pronoun);
}

std::string CTMGSVHPrincipal::Value(const CTMGTag* tag, const std::string& variable, int index,
                                    bool conditional, bool pronoun) {
    // The usual lead-in is one blank; the age and some of the parents variables replace it further
    // down, so it has to be set before they run.
    m_prefix = " ";
    const bool witnessSentence = tag && tag->Witness;
    const int32_t per1 = tag ? tag->Per1 : 0;
    const int32_t per2 = tag ? tag->Per2 : 0;
    // In a witness sentence P and PO are the tag's principals in the tag's own order; otherwise
    // they are seen from the subject's side.
    const int32_t pPerson = witnessSentence ? per1 : m_thisPrincipal;
    const int32_t poPerson = witnessSentence ? per2 : m_otherPrincipal;
    const std::string date = tag ? tag->TagDate : std::string();
    const Texts& t = *m_texts;
    const std::string both = t.MalePronoun + "/" + t.FemalePronoun;
    bool noneToName = false; // QV-OP without another principal: no missing text either

    std::string value;
    if (index < IdxS) {
        // P .. P2LS: four people, four forms each, then the same in the possessive.
        const bool possessive = index >= IdxPS;
        // POFS has index 22: from 16 on it is possessive, its slot is 6, 6 / 4 = 1 picks the other
        // principal and 6 % 4 = 2 the third name form. This needs the form constants to follow the
        // order of the names in the list.
        const int slot = index % 16;
        const int32_t people[] = {pPerson, poPerson, per1, per2};
        int form = slot % 4;
        // Just the bare P may turn into a pronoun. PG, PS and P+ keep the name whatever the caller
        // allows.
        if (index == IdxP && pronoun && !witnessSentence)
            form = PronounOrName;
        value = PrincipalName(tag, people[slot / 4], form, possessive);
    } else if (index < IdxSA) {
        const bool possessive = index >= IdxSS;
        // The same four forms for the subject: SGS at 37 is possessive with form 1.
        int form = (index - IdxS) % 4;
        if (index == IdxS && pronoun)
            form = PronounOrName;
        value = PersonName(tag, m_subject, form, possessive);
    } else {
        switch (index) {
        case IdxSA:
        case IdxSE:
            value = AgeText(date, m_subject, index == IdxSE, conditional);
            break;
        case IdxSP:
            value = GenderWord(m_subject, t.MalePronoun, t.FemalePronoun, both);
            break;
        case IdxSPP:
            value = GenderWord(m_subject, t.MalePossessive, t.FemalePossessive,
                               t.MalePossessive + "/" + t.FemalePossessive);
            break;
        case IdxSM:
            value = GenderWord(m_subject, t.MaleObjective, t.FemaleObjective,
                               t.MaleObjective + "/" + t.FemaleObjective);
            break;
        case IdxSPAR:
            // The text opens with its own comma, so a blank in front of it would be wrong.
            m_prefix.clear();
            value = ParentsText(tag, m_subject, true, false, false);
            break;
        case IdxSFATH:
        case IdxSMOTH:
            value = ParentsText(tag, m_subject, false, index == IdxSFATH, index == IdxSMOTH);
            break;
        case IdxW:
            value = PersonName(tag, m_subject, pronoun ? PronounOrName : Full, false);
            break;
        case IdxWO:
            value = OtherWitnesses(tag);
            break;
        case IdxPAR:
        case IdxPARO:
        case IdxPAR1:
        case IdxPAR2: {
            m_prefix.clear();
            // The people stand in the order PAR, PARO, PAR1, PAR2, so the distance from IdxPAR
            // picks the right one.
            const int32_t people[] = {m_thisPrincipal, m_otherPrincipal, per1, per2};
            value = ParentsText(tag, people[index - IdxPAR], true, false, false);
            break;
        }
        case IdxPARX:
            value = ParentsText(tag, m_thisPrincipal, false, false, false);
            break;
        case IdxFATH:
        case IdxMOTH:
            value = ParentsText(tag, m_thisPrincipal, false, index == IdxFATH, index == IdxMOTH);
            break;
        case IdxFATHO:
        case IdxMOTHO:
            value = ParentsText(tag, m_otherPrincipal, false, index == IdxFATHO, index == IdxMOTHO);
            break;
        case IdxPP:
            // With a sex other than M or F this stays empty and ends as the missing-person text
            // unless conditional, whereas SPP gives both words with a slash.
            value = GenderWord(m_thisPrincipal, t.MalePossessive, t.FemalePossessive, "");
            break;
        case IdxOBJ:
            value = GenderWord(m_thisPrincipal, t.MaleObjective, t.FemaleObjective, "");
            break;
        case IdxN:
            // Outside a name tag the variable is written back as it stood. That value is not
            // empty, so no missing text takes its place.
            if (tag && tag->TagType == CTMGTag::KindName)
                value = NameOfNameTag(tag);
            else
                value = "[N]";
            break;
        case IdxPPlus:
            value = PrincipalName(tag, pPerson, Full, false);
            break;
        case IdxWPlus:
        case IdxSPlus:
            value = PersonName(tag, m_subject, Full, false);
            break;
        case IdxQVOP:
        case IdxQVOPS: {
            // A subject who is not Per1, a witness included, gets Per1 as the other person. Zero
            // means there is nobody else, and then the value stays empty even when not
            // conditional.
            const int32_t other = m_subject == per1 ? per2 : per1;
            noneToName = other == 0;
            if (!noneToName)
                value = PrincipalName(tag, other, Full, index == IdxQVOPS);
            break;
        }
        case IdxQVPeople:
        case IdxQVOtherPeople:
            value = PeopleList(tag, index == IdxQVOtherPeople);
            break;
        default:
            value = RoleValue(tag, variable, index, conditional, pronoun);
            break;
        }
    }
    // The one place where an empty value becomes a missing text. Age variables seldom get here
    // empty, because AgeText puts in its own.
    if (value.empty() && !conditional) {
        if (IsParentsVariable(index))
            value = " " + t.MissingParents + " ";
        else if (!noneToName)
            value = " " + t.MissingPerson + " ";
    }
    return value;
}

// ---- names

std::string CTMGSVHPrincipal::PrincipalName(const CTMGTag* tag, int32_t person, int form,
                                            bool possessive) {
    // Only the subject's own name is written whatever the filter says: it is their entry.
    if (person >= 1 && person != m_subject &&
        (!Known(person) || !m_filter->ShowNameForGroup(person, tag ? tag->TagGroup : 0))) {
        // A person who is held back still counts as the last one named. Under pronoun rule 1 the
        // subject is then written by name next time, since a pronoun could be read as the other
        // person.
        m_lastNamed = person;
        return "";
    }
    return PersonName(tag, person, form, possessive);
}

// Decides between name and pronoun for the subject; anyone else gets the full name, as does a
// subject of sex "?". Setting 1 wants the subject to be the last one named, 2 wants somebody to
// have been named, 3 takes the pronoun at once, and other values keep the name.
int CTMGSVHPrincipal::PronounChoice(int32_t person) const {
    if (person != m_subject || !m_subjectRecord || m_subjectRecord->Sex == "?")
        return Full;
    const bool pronoun = (m_pronounSubstitution == 1 && m_lastNamed == m_subject) ||
                         (m_pronounSubstitution == 2 && m_lastNamed != -1) ||
                         m_pronounSubstitution == 3;
    return pronoun ? Pronoun : Full;
}

std::string CTMGSVHPrincipal::PersonName(const CTMGTag* tag, int32_t person, int form,
                                         bool possessive) {
    // Has to be settled before m_lastNamed changes at the end, because the choice looks at who was
    // named before this call.
    if (form == PronounOrName)
        form = PronounChoice(person);
    const std::string suffix = possessive ? "'s" : "";
    std::string text;
    // The pronoun is written bare, without the possessive suffix, a link or NameEnd, and it does
    // not count as a first mention in m_namedPeople.
    if (person == m_subject && form == Pronoun) {
        const bool male = m_subjectRecord && m_subjectRecord->Sex == "M";
        text = male ? m_texts->MalePronoun : m_texts->FemalePronoun;
    } else {
        // Without this a pronoun asked for somebody else would reach the name formatting with a
        // form that has no meaning there.
        if (form == Pronoun)
            form = Full;
        bool found = false;
        if (person >= 1) {
            // An event may have its own name for a person, so the event's record number goes into
            // the search; other kinds of tag take the primary name.
            if (tag && tag->TagType == CTMGTag::KindEvent)
                found = m_names->LoadNameForEvent(person, tag->RecNo);
            else
                found = m_names->LoadPrimaryName(person);
        }
        if (found) {
            // For the subject the first mention gets the name wraps and later ones come plain.
            // Other people are wrapped at each mention, and for them it decides on the link.
            const bool firstMention = !m_namedPeople.Contains(person);
            if (person == m_subject) {
                if (firstMention)
                    m_namedPeople.Add(person);
                text = RememberedNameText(form, firstMention) + suffix;
            } else {
                text = RememberedNameText(form, true) + suffix;
                // Tested before the link is made, because the host may add text behind the name.
                // "John Smith Jr." then gets no NameEnd, with or without a link.
                const bool endsWithStop = !text.empty() && text.back() == '.';
                if (firstMention) {
                    text = m_host ? m_host->PersonPage_Link(person, text) : text;
                    // Under rule 0 a person is linked once. Under the other rules they are not
                    // noted here, so later mentions count as first again and are linked too.
                    if (m_nameLinkRule == 0)
                        m_namedPeople.Add(person);
                }
                if (!endsWithStop)
                    text += NameEnd;
                m_lastNamed = person;
                return text;
            }
            if (text.empty() || text.back() != '.')
                text += NameEnd;
        }
    }
    // Reached for the subject, for a pronoun and for a person without a loadable name, so even an
    // empty result changes who was named last.
    m_lastNamed = person;
    return text;
}

std::string CTMGSVHPrincipal::RememberedNameText(int form, bool wrapped) {
    const int32_t record = m_names->RecNo;
    // Without a record number there is nothing to key the text by, so it is formatted afresh.
    if (record <= 0)
        return NameText(form, wrapped);
    // Leaves eight keys to a record, four forms times wrapped or not: record 5 with form 3,
    // wrapped, gives 40 + 6 + 1 = 47.
    const std::size_t key = static_cast<std::size_t>(record) * 8 +
                            static_cast<std::size_t>(form) * 2 + (wrapped ? 1 : 0);
    FormattedName& slot = m_formattedNames.SlotFor(key);
    // The slot is reused when record, form, wrap and both loader settings agree, and is otherwise
    // filled anew. The templates are not compared, which is why SetNameTemplates has to clear the
    // store.
    if (slot.RecNo != record || slot.Form != form || slot.Wrapped != wrapped ||
        slot.MiddleInitialsOnly != m_names->MiddleInitialsOnly ||
        slot.MissingName != m_names->MissingName) {
        slot = {record,
                form,
                wrapped,
                m_names->MiddleInitialsOnly,
                m_names->MissingName,
                NameText(form, wrapped)};
    }
    return slot.Text;
}

std::string CTMGSVHPrincipal::NameText(int form, bool wrapped) {
    auto wrap = [&](int part, const std::string& value) {
        // The value is escaped before it goes into the template, so the template's own markup
        // survives. A template "*|*" turns Ann into "*Ann*"; an empty part stays empty and gets no
        // markup around nothing.
        const std::string escaped = EscapeText(value);
        const std::string& format = m_templates[static_cast<std::size_t>(part)];
        if (!wrapped || escaped.empty() || format.empty())
            return escaped;
        return ReplaceAll(format, "|", escaped);
    };
    switch (form) {
    case Given:
        return wrap(CTMGNameLoader::PartGiven, m_names->GivenName());
    case FirstGiven:
        return wrap(CTMGNameLoader::PartGiven, m_names->FirstGivenName());
    case Surname:
        return wrap(CTMGNameLoader::PartSurname, m_names->Surname());
    default:
        return wrapped ? WrappedFullName() : EscapeText(m_names->FormatName(0));
    }
}

// The part values are escaped as the name is formatted; the templates' markup is not.
std::string CTMGSVHPrincipal::WrappedFullName() {
    CTMGNameLoader::Parts wraps;
    // Copies as many templates as the loader has name parts, so the template list has to begin
    // with them in the loader's order.
    std::copy_n(m_templates.begin(), wraps.size(), wraps.begin());
    return m_names->FormatNameWraps(wraps, 0,
                                    [](std::string_view text) { return EscapeText(text); });
}

std::string CTMGSVHPrincipal::NameOfNameTag(const CTMGTag* tag) {
    // The tag's record number is used as that of the name itself. This way around PersonName
    // leaves mentions, links and the last person named untouched.
    if (!m_names->LoadNameByRecNo(tag->RecNo))
        return "";
    return EscapeText(m_names->FormatNameInferred(0)) + NameEnd;
}

// ---- sex, parents, ages

bool CTMGSVHPrincipal::SexOf(int32_t person, std::string& sex) {
    // The subject's record is already at hand. For others m_persons is loaded with a new person,
    // so a caller must not count on what it held before.
    if (person == m_subject && m_subjectRecord && m_subjectRecord->Per_No == person) {
        sex = m_subjectRecord->Sex;
        return true;
    }
    if (person < 1 || !m_persons->LoadPerson(person))
        return false;
    sex = m_persons->Sex;
    return true;
}

std::string CTMGSVHPrincipal::GenderWord(int32_t person, const std::string& male,
                                         const std::string& female, const std::string& other) {
    std::string sex;
    // An unknown person gives an empty string, which differs from a known person of another sex,
    // who gets the third word.
    if (!SexOf(person, sex))
        return "";
    return sex == "M" ? male : sex == "F" ? female : other;
}

bool CTMGSVHPrincipal::Known(int32_t person) const {
    // Numbers above HighValue are outside the filter's range, so this test has to come before the
    // filter is asked about a person.
    return person >= 1 && person <= m_filter->HighValue;
}

bool CTMGSVHPrincipal::DetailsShown(int32_t person) const {
    return person == m_subject ||
           (Known(person) && m_filter->IsIncluded(person) && m_filter->HasFullDetails(person));
}

std::string CTMGSVHPrincipal::ParentsText(const CTMGTag* tag, int32_t person, bool withCommas,
                                          bool fatherOnly, bool motherOnly) {
    const Texts& t = *m_texts;
    std::string opening = withCommas ? ", " : "";
    // The wording such as "son of" follows the sex of the child, not of the parent. It is left out
    // when a single parent is wanted.
    if (!fatherOnly && !motherOnly)
        opening += GenderWord(person, t.SonOf, t.DaughterOf, t.ChildOf) + " ";

    int32_t father = 0;
    int32_t mother = 0;
    // Another person's parents are taken just when their details may be shown; otherwise both
    // numbers stay 0 and the text comes out empty.
    if (person == m_subject && m_subjectRecord && m_subjectRecord->Per_No == person) {
        father = m_subjectRecord->Father;
        mother = m_subjectRecord->Mother;
    } else if (person >= 1 && m_persons->LoadPerson(person) && m_persons->Per_No == person &&
               DetailsShown(person)) {
        father = m_persons->Father;
        mother = m_persons->Mother;
    }
    auto taken = [&](int32_t parent, bool wanted) {
        return wanted && Known(parent) && m_filter->ShowName(parent, CQVPeopleFilter::ParentName);
    };
    std::string text;
    for (const auto& [parent, wanted] : {std::pair{father, !motherOnly}, {mother, !fatherOnly}}) {
        if (!taken(parent, wanted))
            continue;
        // The opening waits for the first parent who may be shown, so "son of" cannot stand
        // without a parent to follow. With commas and both parents the result reads ", son of A
        // and B,".
        text += text.empty() ? opening : t.TwoPeopleConjunction;
        text += PersonName(tag, parent, Full, false);
    }
    if (withCommas && !text.empty())
        text += ",";
    return text;
}

std::string CTMGSVHPrincipal::PersonAge(const std::string& date, int32_t person, bool exact) const {
    // Someone whose details are held back gives the same empty result as someone without a known
    // age, so the sentence does not tell the two apart.
    if (!m_age || person < 1 || !DetailsShown(person))
        return "";
    return m_age(date, person, exact);
}

std::string CTMGSVHPrincipal::AgeText(const std::string& date, int32_t person, bool exact,
                                      bool conditional) {
    // Replaces the blank that Value set. It is set before the age is known, so it also stands in
    // front of the missing-age text.
    m_prefix = " " + m_texts->AgePreposition + " ";
    std::string value = PersonAge(date, person, exact);
    if (value.empty() && !conditional)
        value = " " + m_texts->MissingAge + " ";
    return value;
}

// ---- lists

std::string CTMGSVHPrincipal::Join(const std::vector<std::string>& items, bool rpar) const {
    std::string text;
    // With an empty list this wraps to a huge number, but the loop then does not run and the text
    // stays empty.
    const std::size_t last = items.size() - 1;
    for (std::size_t k = 0; k < items.size(); ++k) {
        // The last item at k 1 means there are exactly two, which take the conjunction without a
        // comma.
        if (k > 0 && k == last)
            text += k == 1 ? m_texts->TwoPeopleConjunction : m_texts->LastItemConjunction;
        else if (k > 0)
            text += rpar ? " " : ", ";
        text += items[k];
    }
    return text;
}

CTMGWitnessList* CTMGSVHPrincipal::LoadedWitnesses(const CTMGTag* tag) {
    // The list is filled when a variable first needs it, which spares tags that name no witnesses.
    // Callers must have ruled out a null tag, and they still have to test the result, which is
    // null without a list.
    if (m_witnesses && !m_witnesses->IsLoaded())
        m_witnesses->LoadTag(tag->RecNo, m_subject);
    return m_witnesses;
}

std::string CTMGSVHPrincipal::PeopleList(const CTMGTag* tag, bool othersOnly) {
    if (!tag)
        return "";
    // A name tag has no list of people: its one entry is the name itself, and there are no others.
    if (tag->TagType == CTMGTag::KindName)
        return othersOnly ? "" : NameOfNameTag(tag);
    CTMGWitnessList* people = tag->TagType == CTMGTag::KindEvent ? LoadedWitnesses(tag) : nullptr;
    if (!people)
        return "";
    std::vector<std::string> names;
    for (int32_t i = 0; i < people->Count(); ++i) {
        const int32_t person = people->PersonAt(i);
        if (!othersOnly || person != m_subject)
            names.push_back(PersonName(tag, person, Full, false));
    }
    return Join(names, false);
}

std::string CTMGSVHPrincipal::OtherWitnesses(const CTMGTag* tag) {
    CTMGWitnessList* people = tag ? LoadedWitnesses(tag) : nullptr;
    if (!people)
        return "";
    std::vector<std::string> names;
    for (int32_t i = 0; i < people->Count(); ++i) {
        const int32_t person = people->PersonAt(i);
        // Leaves out both principals as well as the subject, while QV-OTHERPEOPLE leaves out just
        // the subject.
        if (person != tag->Per1 && person != tag->Per2 && person != m_subject)
            names.push_back(PersonName(tag, person, Full, false));
    }
    return Join(names, false);
}

std::string CTMGSVHPrincipal::RoleValue(const CTMGTag* tag, const std::string& variable, int index,
                                        bool conditional, bool pronoun) {
    if (!tag || tag->TagType != CTMGTag::KindEvent)
        return "";
    CTMGWitnessList* people = LoadedWitnesses(tag);
    if (!people)
        return "";

    std::string role;
    const std::size_t colon = variable.find(':');
    if (colon != std::string::npos) {
        // The role ends at a second colon: "R:Bride:x" asks for "Bride". Without a colon the role
        // is empty.
        const std::string rest = variable.substr(colon + 1);
        role = Text::TrimBlanks(rest.substr(0, rest.find(':')));
    }
    CSetLong found;
    const std::string tagRole(Text::TrimBlanks(tag->Role));
    // Under rule 1 a subject who holds the role asked for stands for it alone, even if others
    // share it. Case makes no difference here.
    if (m_subjectRoleRule == 1 && !tagRole.empty() && Upper(tagRole) == Upper(role))
        found.Add(m_subject);
    else
        found = people->PeopleWithRole(role);

    const bool exact = index == IdxRE;
    std::vector<int32_t> persons;
    for (int32_t i = 0; i < found.Count(); ++i) {
        const int32_t person = found.Item(i);
        // A conditional age without a value is dropped before joining; otherwise the list would
        // show conjunctions around empty items.
        if ((index == IdxRA || index == IdxRE) && conditional &&
            PersonAge(tag->TagDate, person, exact).empty())
            continue;
        persons.push_back(person);
    }
    if (persons.empty())
        return "";

    const Texts& t = *m_texts;
    if (persons.size() > 1) {
        // Several people share one general text here, while RE goes on and gives the age of each.
        if (index == IdxRA && !conditional)
            return " " + t.MultipleAge + " ";
        const std::string* several = index == IdxRP   ? &t.MultPronoun
                                     : index == IdxRS ? &t.MultPossessive
                                     : index == IdxRM ? &t.MultObjective
                                                      : nullptr;
        // Without a plural word on the site the loop below falls back to a singular one.
        if (several && !several->empty())
            return *several;
    }

    std::vector<std::string> items;
    for (const int32_t person : persons) {
        switch (index) {
        case IdxR: {
            // A pronoun needs the subject to be the only holder of the role; within a list it
            // would be unclear.
            const bool alone = persons.size() == 1 && person == m_subject && pronoun;
            items.push_back(PersonName(tag, person, alone ? PronounOrName : Full, false));
            break;
        }
        case IdxRG:
        case IdxRF:
        case IdxRL:
            // RL is 72 - 70 = 2 steps after Given, so the three partial name forms have to be
            // consecutive and in this order.
            items.push_back(PersonName(tag, person, index - IdxRG + Given, false));
            break;
        case IdxRA:
        case IdxRE:
            items.push_back(AgeText(tag->TagDate, person, exact, conditional));
            break;
        case IdxRP:
        case IdxRS:
        case IdxRM: {
            // Each pronoun replaces the one before: several people get the last one's.
            const std::string& male = index == IdxRP   ? t.MalePronoun
                                      : index == IdxRS ? t.MalePossessive
                                                       : t.MaleObjective;
            const std::string& female = index == IdxRP   ? t.FemalePronoun
                                        : index == IdxRS ? t.FemalePossessive
                                                         : t.FemaleObjective;
            items.assign(1, GenderWord(person, male, female, male + "/" + female));
            break;
        }
        case IdxRPlus:
            items.push_back(PersonName(tag, person, Full, false));
            break;
        default: // RPAR
            items.push_back(ParentsText(tag, person, false, false, false) + ",");
            break;
        }
    }
    // The RPAR items bring their own commas, so items before the last are joined by a blank. Two
    // people give ", son of A, and daughter of B," once the opening comma is added.
    std::string text = Join(items, index == IdxRPAR);
    if (index == IdxRPAR && !text.empty())
        text = ", " + text;
    return text;
}
