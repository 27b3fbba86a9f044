#pragma once

#include <optional>
#include <string>

// Where the publish window keeps FTP passwords between runs, by server and user name: the
// desktop's secret store where one runs. A store that cannot be reached keeps nothing, and the
// password then lives only as long as the window.
class IPasswordStore {
public:
    virtual ~IPasswordStore() = default;

    // The password kept for the user at the server; none when there is none or no store runs.
    virtual std::optional<std::string> Lookup(const std::string& server,
                                              const std::string& user) = 0;
    // True when the store now keeps the password.
    virtual bool Store(const std::string& server, const std::string& user,
                       const std::string& password) = 0;
    virtual void Forget(const std::string& server, const std::string& user) = 0;
};
