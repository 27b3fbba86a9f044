#pragma once

#include "publish/IPasswordStore.h"

#include <memory>

// The desktop's secret store (the Secret Service, through libsecret), loaded only when the
// program needs it and only when the library is installed and a desktop session runs: without
// one (a build without a window, a machine without a desktop) nothing is kept.
class DesktopSecretStore : public IPasswordStore {
public:
    DesktopSecretStore();
    ~DesktopSecretStore() override;
    DesktopSecretStore(const DesktopSecretStore&) = delete;
    DesktopSecretStore& operator=(const DesktopSecretStore&) = delete;

    std::optional<std::string> Lookup(const std::string& server, const std::string& user) override;
    bool Store(const std::string& server, const std::string& user,
               const std::string& password) override;
    void Forget(const std::string& server, const std::string& user) override;

private:
    struct Library;
    // Loads the library on first use; none when it is missing or no session bus runs.
    Library* Loaded();

    std::unique_ptr<Library> m_library;
    bool m_tried = false;
};
