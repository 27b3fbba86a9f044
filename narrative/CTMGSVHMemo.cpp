/*
 * Serves the parts of a tag's memo and of its witness memo. SetContext splits both at "||" into
 * slots and works out whether the tag's memo is still to be appended; GetValue then turns the
 * variable's position into a memo and a slot, cleans that text, and drops the pending mark once a
 * variable of the tag's own memo is read. The slots belong to the last context, so SetContext has
 * to run before GetValue for each tag.
 */
#include "narrative/CTMGSVHMemo.h"

#include "foundation/CStrings.h"
#include "narrative/NarrativeText.h"
#include "sitedef/CQVDFile.h"
#include "tmg/CTMGTag.h"
#include "tmg/TMG_Utilities.h"

#include <charconv>

namespace {

// The memo variables: eleven each of M, MEMO and WM (plain, 1-9, 0), then MORWM.
constexpr int16_t FirstWitnessVariable = 22;
constexpr int16_t MemoOrWitnessMemo = 33;

// A setting read as a number: text that is not a number reads as 0.
double NumberValue(const std::string& text) {
    const std::string trimmed(CStrings::Trim(text));
    double value = 0;
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    // from_chars takes no leading plus sign, so it is skipped here.
    if (begin != end && *begin == '+')
        ++begin;
    auto [stop, error] = std::from_chars(begin, end, value);
    // The whole text has to be a number: "1.0" gives 1, "1 x" gives 0.
    return error == std::errc() && stop == end ? value : 0;
}

} // namespace

CTMGSVHMemo::Settings CTMGSVHMemo::ReadSettings(const CQVDFile& sdf) {
    Settings settings;
    settings.MissingMemo = sdf.GetValue("Memo Strings.Missing Memo String");
    settings.AddingOff = sdf.GetChoiceIndex("Memo.Add Memo to Sentence", 0) == 1;
    settings.Suppressed = NumberValue(sdf.GetValue("Memo.Suppress Memo")) == 1;
    return settings;
}

// A memo value is always led in by one blank.
CTMGSVHMemo::CTMGSVHMemo(Settings settings, int16_t memoMode)
    : CTMGSVBase(" "), m_settings(std::move(settings)), m_memoMode(memoMode) {}

std::vector<std::string> CTMGSVHMemo::GetVariables() const {
    std::vector<std::string> names;
    names.reserve(34);
    // The order fixes the positions GetValue works with: M at 0, M0 at 10, MEMO at 11, WM at 22.
    for (const char* stem : {"M", "MEMO", "WM"}) {
        names.emplace_back(stem);
        for (int n = 1; n <= 9; ++n)
            names.push_back(stem + std::to_string(n));
        names.push_back(std::string(stem) + "0");
    }
    names.emplace_back("MORWM");
    return names;
}

void CTMGSVHMemo::Split(const std::string& memo, Slots& slots) {
    // The slots are reused from tag to tag, so old parts must go first. "a || b" then gives "a"
    // and "b".
    for (std::string& slot : slots)
        slot.clear();
    // At most nine parts; text after the ninth "||" belongs to none. The tenth slot stays
    // empty.
    std::size_t start = 0;
    for (std::size_t part = 0; part < 9; ++part) {
        const std::size_t bars = memo.find("||", start);
        slots[part] = CStrings::Trim(std::string_view(memo).substr(
            start, bars == std::string::npos ? std::string::npos : bars - start));
        if (bars == std::string::npos)
            break;
        start = bars + 2;
    }
    if (slots[0] == "\t")
        slots[0].clear();
}

std::string CTMGSVHMemo::Clean(const std::string& text) const {
    std::string copy = text;
    return TMG_Utilities::CleanMemoText(copy, m_memoMode);
}

void CTMGSVHMemo::SetContext(const CTMGTag* tag, CTMGPersonLoader*, CTMGWitnessList*) {
    Split(tag ? tag->Memo : std::string(), m_memo);
    m_witnessSentence = tag && tag->Witness;
    // The first part decides: a memo whose first part is empty after cleaning is not pending, even
    // when later parts hold text.
    m_memoPending = !m_settings.AddingOff && !m_settings.Suppressed && !Clean(m_memo[0]).empty();
    Split(tag ? tag->WitMemo : std::string(), m_witnessMemo);
}

std::string CTMGSVHMemo::GetValue(const CTMGTag* tag, const std::string& variable, int16_t index,
                                  bool conditional, bool) {
    if (m_settings.Suppressed)
        return conditional ? std::string() : " " + m_settings.MissingMemo;
    int16_t position = index;
    if (position < 0 || position > MemoOrWitnessMemo) {
        const std::vector<std::string> names = GetVariables();
        position = -1;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == NarrativeText::Upper(variable))
                position = static_cast<int16_t>(i);
        if (position < 0)
            return {};
    }
    // M and M1 give the first part, M2-M9 that part, M0 the tenth slot (never filled).
    const int16_t part = static_cast<int16_t>(position % 11);
    // WM2 stands at 24: 24 % 11 is 2, so it reads slot 1. M0 at 10 reads slot 9.
    const std::size_t slot = part <= 1 ? 0 : static_cast<std::size_t>(part - 1);
    std::string value;
    if (position < FirstWitnessVariable) {
        // Asking for a part counts as use even when it is empty, so the memo is not appended as
        // well.
        m_memoPending = false;
        value = m_memo[slot];
    } else if (position < MemoOrWitnessMemo) {
        value = m_witnessMemo[slot];
    } else {
        // Without a tag, the kind of sentence noted by SetContext decides.
        const bool witness = tag ? tag->Witness : m_witnessSentence;
        value = witness ? m_witnessMemo[0] : m_memo[0];
    }
    value = Clean(value);
    if (value.empty() && !conditional)
        return " " + m_settings.MissingMemo;
    return value;
}
