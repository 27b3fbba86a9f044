/*
 * Keeps, finds and removes FTP passwords through libsecret, whose functions are looked up at run
 * time, so the program also starts where the library is not installed. Lookup, Store and Forget
 * each ask Loaded for the table of functions and give up quietly when it returns null. Loaded
 * makes one attempt per object and remembers how it ended. Without QV_HAVE_LIBSECRET the same
 * methods are built as stubs that keep nothing.
 */
#include "publish/DesktopSecretStore.h"

#ifdef QV_HAVE_LIBSECRET
#include <libsecret/secret.h>

#include <dlfcn.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>

#ifdef QV_HAVE_LIBSECRET

namespace {

// The passwords of this program: one per server (as the site names it) and user.
const SecretSchema& Schema() {
    // The attribute names must match those passed in Lookup, Store and Forget, and the entry with
    // the null name ends the list. Renaming the schema or an attribute would leave passwords that
    // are already stored unfound.
    static const SecretSchema schema = {"org.quorvel.Publish",
                                        SECRET_SCHEMA_NONE,
                                        {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return schema;
}

// A session bus to reach the store through; without one libsecret would try to start one.
bool SessionBusRuns() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    // Without an address in the environment, the bus socket is looked for at its usual place, such
    // as /run/user/1000/bus. The error_code overload makes a failed check count as no bus instead
    // of throwing.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && *runtime &&
           std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

} // namespace

// The function pointers take their types from libsecret's header through decltype, so calls are
// checked by the compiler although nothing is linked. They are valid only while Handle is open.
struct DesktopSecretStore::Library {
    void* Handle = nullptr;
    decltype(&secret_password_store_sync) StoreSync = nullptr;
    decltype(&secret_password_lookup_sync) LookupSync = nullptr;
    decltype(&secret_password_clear_sync) ClearSync = nullptr;
    decltype(&secret_password_free) Free = nullptr;
    decltype(&g_error_free) ErrorFree = nullptr;

    ~Library() {
        if (Handle)
            dlclose(Handle);
    }
    // A call that succeeds leaves the error null, hence the test. The error's details are dropped
    // here; callers judge by the call's result alone.
    void Release(GError* error) const {
        if (error)
            ErrorFree(error);
    }
};

// Defaulted here and not in the header, because unique_ptr can delete a Library only where the
// type is complete.
DesktopSecretStore::DesktopSecretStore() = default;
DesktopSecretStore::~DesktopSecretStore() = default;

DesktopSecretStore::Library* DesktopSecretStore::Loaded() {
    if (m_tried)
        return m_library.get();
    // Set before the attempt, so a failure is remembered too: a bus or library that appears later
    // is not noticed by this object.
    m_tried = true;
    if (!SessionBusRuns())
        return nullptr;
    auto library = std::make_unique<Library>();
    library->Handle = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library->Handle)
        return nullptr;
    const auto symbol = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
            dlsym(library->Handle, name));
        return function != nullptr;
    };
    // All five functions or none: at the first missing name m_library stays null, and the local
    // Library closes the handle on return. g_error_free belongs to GLib, but dlsym also searches
    // the libraries that the handle depends on.
    if (symbol(library->StoreSync, "secret_password_store_sync") &&
        symbol(library->LookupSync, "secret_password_lookup_sync") &&
        symbol(library->ClearSync, "secret_password_clear_sync") &&
        symbol(library->Free, "secret_password_free") && symbol(library->ErrorFree, "g_error_free"))
        m_library = std::move(library);
    return m_library.get();
}

std::optional<std::string> DesktopSecretStore::Lookup(const std::string& server,
                                                      const std::string& user) {
    Library* library = Loaded();
    if (!library)
        return std::nullopt;
    GError* error = nullptr;
    // The attributes are name and value pairs ended by a null; without it the call would read past
    // its arguments. A null result means either no entry or a failure, and both become nullopt.
    gchar* password = library->LookupSync(&Schema(), nullptr, &error, "server", server.c_str(),
                                          "user", user.c_str(), nullptr);
    library->Release(error);
    if (!password)
        return std::nullopt;
    std::string text = password;
    library->Free(password);
    return text;
}

bool DesktopSecretStore::Store(const std::string& server, const std::string& user,
                               const std::string& password) {
    Library* library = Loaded();
    if (!library)
        return false;
    GError* error = nullptr;
    const std::string label = "Quorvel FTP password for " + user + " at " + server;
    // An entry with the same server and user is replaced, so a changed password does not leave a
    // second one behind.
    const gboolean stored = library->StoreSync(&Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                               password.c_str(), nullptr, &error, "server",
                                               server.c_str(), "user", user.c_str(), nullptr);
    library->Release(error);
    return stored != FALSE;
}

void DesktopSecretStore::Forget(const std::string& server, const std::string& user) {
    Library* library = Loaded();
    if (!library)
        return;
    GError* error = nullptr;
    library->ClearSync(&Schema(), nullptr, &error, "server", server.c_str(), "user", user.c_str(),
                       nullptr);
    library->Release(error);
}

#else // built without libsecret's headers: no store

// Empty but complete, since the unique_ptr member still needs a type it can delete.
struct DesktopSecretStore::Library {};

DesktopSecretStore::DesktopSecretStore() = default;
DesktopSecretStore::~DesktopSecretStore() = default;

DesktopSecretStore::Library* DesktopSecretStore::Loaded() {
    return nullptr;
}

std::optional<std::string> DesktopSecretStore::Lookup(const std::string&, const std::string&) {
    return std::nullopt;
}

bool DesktopSecretStore::Store(const std::string&, const std::string&, const std::string&) {
    return false;
}

void DesktopSecretStore::Forget(const std::string&, const std::string&) {}

#endif
