/*
 * Gives cited sources their page numbers and builds the links to them, and turns web and e-mail
 * addresses in text into links. Source_Link takes its page from SourcePage_Assign or, once
 * SetDeferred has set a callback, reports the citation and puts a mark where the page number would
 * stand. After construction only SourcePage_Assign changes the page map and its two counters.
 * SourcesByPage turns that map round for the page writer, so it belongs after the last citation.
 * The two address filters work from the patterns set in the constructor.
 */
#include "pages/CQVSourceLinks.h"

#include "foundation/CStrings.h"
#include "pages/BuildSettings.h"
#include "platform/base/Ascii.h"

#include <algorithm>

namespace {

constexpr int32_t MostSourcesPerPage = 19999;
// Link texts this long or longer are shortened when the site asks for it.
constexpr std::size_t LongLinkText = 60;

std::string ReplaceText(const std::string& text, std::string_view find,
                        std::string_view replacement, bool anyCase) {
    return CStrings().Replace(text, find, replacement, 1, CStrings::AllMatches, anyCase);
}

} // namespace

CQVSourceLinks::Settings CQVSourceLinks::Settings::From(const BuildSettings& build) {
    Settings settings;
    settings.SourcePagesOn = build.ShowSources;
    settings.ShowCitationSourceNumbers = build.ShowCitationSourceNumbers;
    settings.TruncateLongURLs = build.TruncateLongURLs;
    // A setting of 0 or less becomes 1 and one of 50000 becomes 19999, so a page holds at least
    // one source.
    settings.SourcesPerPage = std::clamp(build.SourcesPerPage, 1, MostSourcesPerPage);
    settings.Links.tagClose = build.TagClose;
    settings.Links.urlPrefix = build.URLPrefix;
    settings.Links.pageSuffix = build.PageSuffix;
    settings.Links.linkExtensions = build.LinkExtensions;
    return settings;
}

CQVSourceLinks::CQVSourceLinks(Settings settings, Services services)
    : m_settings(std::move(settings)), m_services(std::move(services)) {
    // Settings can also be filled without From, so the lower limit is applied again here.
    m_settings.SourcesPerPage = std::max(m_settings.SourcesPerPage, 1);
    // The first source opens page 1.
    m_onPage = m_settings.SourcesPerPage;
    m_urls.SetPattern("((?:http|https):\\/\\/[-/()~._&?!#=%:+a-zA-Z0-9]+[-/~_&?=%:+a-zA-Z0-9])");
    m_urls.SetUsePatternMatching(true);
    m_urls.SetMatchCase(true);
    // Group 1 is the part before the @ and group 2 the domain, which Source_SuppressEMail passes
    // on separately. The domain has to end in a letter or digit, which keeps a sentence's full
    // stop out of it.
    m_emails.SetPattern("([a-zA-Z0-9\\xc0-\\xff][-_.a-zA-Z0-9\\xc0-\\xff]+)@"
                        "([a-zA-Z0-9][-_.a-zA-Z0-9]+[a-zA-Z0-9])");
    m_emails.SetUsePatternMatching(true);
    m_emails.SetMatchCase(true);
}

void CQVSourceLinks::LogError(const std::string& text) {
    if (m_services.LogError)
        m_services.LogError(text);
}

std::string CQVSourceLinks::FormatMemo(const std::string& text) {
    return m_services.FormatMemo ? m_services.FormatMemo(text) : text;
}

// A source keeps the page of its first call. With two sources per page, the calls 7, 3, 7, 9
// return 1, 1, 1, 2: the second 7 finds its entry and leaves the counters alone.
int32_t CQVSourceLinks::SourcePage_Assign(int32_t sourceID) {
    if (sourceID < 1)
        return 0;
    auto [entry, added] = m_pageOf.try_emplace(sourceID, 0);
    if (added) {
        if (m_onPage >= m_settings.SourcesPerPage) {
            ++m_pageCount;
            m_onPage = 0;
        }
        entry->second = m_pageCount;
        ++m_onPage;
    }
    return entry->second;
}

std::vector<std::vector<int32_t>> CQVSourceLinks::SourcesByPage() const {
    // Each page in the map lies between 1 and m_pageCount, because an entry takes the count just
    // after it was raised for a full page. That keeps the index page - 1 in range.
    std::vector<std::vector<int32_t>> pages(static_cast<std::size_t>(m_pageCount));
    // The map is in source order, so each page's list is too.
    for (const auto& [sourceID, page] : m_pageOf)
        pages[static_cast<std::size_t>(page - 1)].push_back(sourceID);
    return pages;
}

std::string CQVSourceLinks::Source_Link(int32_t sourceID) {
    std::string pageText;
    if (m_cited) {
        // SourcePage_Assign turns numbers below 1 away on the other path; here they have to be
        // stopped before the callback hears of them.
        if (sourceID < 1)
            return {};
        m_cited(sourceID);
        // With the token T, source 7 gives T7z. The closing z marks where the number ends.
        pageText = m_token + std::to_string(sourceID) + "z";
    } else {
        const int32_t page = SourcePage_Assign(sourceID);
        if (page <= 0)
            return {};
        pageText = std::to_string(page);
    }
    const std::string label = "S" + std::to_string(sourceID);
    // The citation has been recorded by now whether or not source pages are on; the setting
    // decides only between a link, the bare label such as S7, and nothing.
    if (m_settings.SourcePagesOn)
        return modQuorvel::AnchorOpen("s" + pageText, "s" + std::to_string(sourceID),
                                      m_settings.Links) +
               label + "</a>";
    return m_settings.ShowCitationSourceNumbers ? label : std::string();
}

std::string CQVSourceLinks::LinkText(const std::string& url) const {
    // "&amp;" already in the address stays as it is.
    std::string text = ReplaceText(ReplaceText(url, "&amp;", "&", false), "&", "&amp;", false);
    if (text.size() < LongLinkText || !m_settings.TruncateLongURLs)
        return text;
    // Dropping the query may be enough: an address of 80 characters with its ? at offset 40 is
    // shown as its first 40, without an ellipsis.
    std::string head = text.substr(0, text.find('?'));
    if (head.size() < LongLinkText)
        return head;
    head.resize(LongLinkText);
    // Cutting back to the last slash within the first 60 characters also removes an &amp; that the
    // cut may have split. A matched address has at least the slashes of its scheme, so one is
    // found.
    const std::size_t slash = head.rfind('/');
    if (slash != std::string::npos)
        head.resize(slash + 1);
    return head + "&hellip;";
}

// Works by hiding what must not be linked, linking the matches that are left, then undoing the
// hiding. The steps at the end have to mirror those at the start.
std::string CQVSourceLinks::Source_FixURL(const std::string& text) {
    if (Ascii::Lower(text).find("http") == std::string::npos)
        return text;
    // An encoded ">" ends an address; addresses already in links and images are hidden from
    // the pattern.
    std::string work = ReplaceText(text, "&gt;", "<>", false);
    // Brings HTTP or Http to lower case, since the address pattern matches case and accepts only
    // http and https.
    work = ReplaceText(work, "http", "http", true);
    work = ReplaceText(work, "href=\"http", "href=\"xttp", true);
    work = ReplaceText(work, "src=\"http", "src=\"xttp", true);

    std::string result;
    std::size_t done = 0;
    for (const RegExpMatch& match : m_urls.ExecuteAll(work)) {
        // Matches come in text order; each is the first occurrence of its text from the end
        // of the one before (the pattern positions count characters, not bytes).
        const std::string& url = match.Value();
        const std::size_t at = work.find(url, done);
        // Whatever has not been copied by then is appended unlinked after the loop, so no text is
        // lost.
        if (at == std::string::npos)
            break;
        result.append(work, done, at - done);
        result += "<a class=\"ext\" href=\"" + url + "\">" + LinkText(url) + "</a>";
        done = at + url.size();
    }
    result.append(work, done, std::string::npos);

    // Only links that were in the text beforehand still carry xttp, so they gain the class here
    // while the links made above, which already have it, are not given it twice.
    result = ReplaceText(result, "href=\"xttp", "class=\"ext\" href=\"http", true);
    result = ReplaceText(result, "src=\"xttp", "src=\"http", true);
    return ReplaceText(result, "<>", "&gt;", false);
}

std::string CQVSourceLinks::Source_SuppressEMail(const std::string& text) {
    if (text.find('@') == std::string::npos)
        return text;
    // The visible text is fixed, so the address appears only as the two arguments of the script
    // call, name first and domain second.
    return m_emails.ReplaceAll(text,
                               "<a href=\"javascript:hemlink('$1','$2')\">e-mail address</a>");
}
