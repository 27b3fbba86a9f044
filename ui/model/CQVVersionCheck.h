#pragma once

#include <functional>
#include <string>

class CFileChoice;

// The Help menu's check for a new version: one GET of the version script on the maker's
// server with the program's version in the query, and what the reply means for the user.
// The server and the newsletter site come from quorvel.ini; without a server the check is off.
class CQVVersionCheck {
public:
    static constexpr const char* IniSection = "Version Check";
    static constexpr const char* ScriptPath = "/qvup/version.php";
    static constexpr const char* CheckingText = "Checking for a new version";
    static constexpr const char* UnreachableText = "Unable to contact web server.";
    static constexpr const char* NewVersionText = "There is a new version available.";
    static constexpr const char* CurrentText = "You are using the current version.";
    static constexpr const char* BetaText = "You are using a beta version.";
    static constexpr const char* OpenNewsletterCaption = "Open Newsletter";
    static constexpr const char* CloseCaption = "Close";

    // The reply: "status||message"; only the first "||" separates.
    struct Reply {
        int Status = 0;
        std::string Message;
    };
    // What the user is told.
    struct Answer {
        enum Kind { Unreachable, NewVersion, Current, Beta } What = Unreachable;
        std::string Text;
        int Issue = 0; // the newsletter issue that announces a new version
    };
    // The body of the reply, "" when no answer came.
    using Fetcher = std::function<std::string(const std::string& url)>;

    // Reads [Version Check] VersionServer and NewsletterSite of quorvel.ini. A server that is
    // neither https nor this machine (tests) is refused, so the check stays off.
    explicit CQVVersionCheck(CFileChoice& ini);
    CQVVersionCheck(std::string server, std::string newsletterSite);

    bool Enabled() const { return !m_server.empty(); }
    // server + "/qvup/version.php?maj=8&min=4&bld=0".
    std::string Url() const;
    static std::string Url(const std::string& server, int major, int minor, int revision);
    // Raises error 13 "Type mismatch" when the status part is not a whole number.
    static Reply ParseReply(const std::string& text);
    // The answer to a reply body ("" means unreachable); errors as ParseReply.
    static Answer Interpret(const std::string& body);
    // Fetches the reply of this program's version and interprets it. Over HttpGet (TLS
    // certificates checked) unless a fetcher is given.
    Answer Check(const Fetcher& fetch = {}) const;
    // The newsletter page of an issue: "qvn" + at least three digits + ".htm" on the site.
    std::string NewsletterPage(int issue) const;
    static std::string NewsletterName(int issue);
    // The address as quorvel.ini may give it: https, or http to this machine; else "".
    static std::string AcceptedServer(std::string address);

private:
    std::string m_server;
    std::string m_newsletterSite;
};
