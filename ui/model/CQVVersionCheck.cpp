/*
 * Asks a web server whether a newer program version exists and turns its short text reply into
 * what the user is shown. The constructors pass both configured addresses through AcceptedServer
 * once, so the later methods build URLs from the stored strings without checking them again. Check
 * then runs one straight path: Url, the fetch, Interpret and, inside it, ParseReply. A fetch that
 * fails becomes an empty body and ends as the Unreachable answer, while a body without a readable
 * status raises an error to the caller.
 */
#include "ui/model/CQVVersionCheck.h"

#include "foundation/CFileChoice.h"
#include "foundation/ProgramInfo.h"
#include "foundation/TextToolkit.h"
#include "platform/base/QVError.h"
#include "platform/net/HttpGet.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr const char* Source = "frmMain.mnuCheckVersion_Click";

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string WithoutTrailingSlash(std::string address) {
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address;
}

} // namespace

CQVVersionCheck::CQVVersionCheck(CFileChoice& ini)
    : CQVVersionCheck(ini.GetString(IniSection, "VersionServer", ""),
                      ini.GetString(IniSection, "NewsletterSite", "")) {}

CQVVersionCheck::CQVVersionCheck(std::string server, std::string newsletterSite)
    : m_server(AcceptedServer(std::move(server))),
      m_newsletterSite(AcceptedServer(std::move(newsletterSite))) {
    // A missing or refused newsletter address falls back to the server's, which has already been
    // accepted above.
    if (m_newsletterSite.empty())
        m_newsletterSite = m_server;
}

std::string CQVVersionCheck::AcceptedServer(std::string address) {
    address = WithoutTrailingSlash(std::string(Text::TrimSpaceTabAndLineEnds(address)));
    // The reply decides what the user is told and which page opens: only a server whose
    // certificate is checked, or this machine, may give it.
    // No user part: "http://localhost:80@elsewhere" is a request to elsewhere.
    if (address.find('@') != std::string::npos)
        return {};
    for (const char* prefix : {"https://", "http://127.0.0.1:", "http://127.0.0.1/",
                               "http://localhost:", "http://localhost/"})
        if (StartsWith(address + "/", prefix))
            return address;
    return {};
}

std::string CQVVersionCheck::Url(const std::string& server, int major, int minor, int revision) {
    return server + ScriptPath + "?maj=" + std::to_string(major) + "&min=" + std::to_string(minor) +
           "&bld=" + std::to_string(revision);
}

std::string CQVVersionCheck::Url() const {
    return Url(m_server, ProgramInfo::VersionMajor, ProgramInfo::VersionMinor,
               ProgramInfo::VersionRevision);
}

CQVVersionCheck::Reply CQVVersionCheck::ParseReply(const std::string& text) {
    Reply reply;
    const std::size_t separator = text.find("||");
    const std::string status =
        std::string(Text::TrimSpaceTabAndLineEnds(text.substr(0, separator)));
    if (separator != std::string::npos)
        reply.Message = text.substr(separator + 2);
    const char* first = status.data();
    const char* last = first + status.size();
    // from_chars takes a minus sign but no plus, so a leading "+" is skipped by hand: "+3" gives
    // 3.
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, reply.Status);
    // The number must fill the whole status: "12||Text" gives 12, while "12a||Text" stops before
    // the end and raises, as does a value too large for int.
    if (status.empty() || error != std::errc() || end != last)
        throw QVError(13, "Type mismatch", Source);
    return reply;
}

CQVVersionCheck::Answer CQVVersionCheck::Interpret(const std::string& body) {
    Answer answer;
    if (body.empty()) {
        answer.Text = UnreachableText;
        return answer;
    }
    const Reply reply = ParseReply(body);
    // A positive status does two jobs: it says that a new version exists and it is the newsletter
    // issue, so 12 belongs to the page "qvn012.htm".
    if (reply.Status >= 1) {
        answer.What = Answer::NewVersion;
        answer.Issue = reply.Status;
        answer.Text = std::string(NewVersionText) + "\r\n\r\n" + reply.Message;
    } else if (reply.Status == 0) {
        answer.What = Answer::Current;
        answer.Text = CurrentText;
        if (!reply.Message.empty())
            answer.Text += "\r\n\r\n" + reply.Message;
    } else {
        answer.What = Answer::Beta;
        answer.Text = BetaText;
    }
    return answer;
}

CQVVersionCheck::Answer CQVVersionCheck::Check(const Fetcher& fetch) const {
    if (fetch)
        return Interpret(fetch(Url()));
    const HttpGet::Result result = HttpGet().Fetch(Url());
    return Interpret(result.Ok ? result.Body : std::string());
}

std::string CQVVersionCheck::NewsletterName(int issue) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", issue);
    return std::string("qvn") + digits + ".htm";
}

std::string CQVVersionCheck::NewsletterPage(int issue) const {
    return m_newsletterSite + "/" + NewsletterName(issue);
}
