/*
 * Drives WinRegistry, a registry-like interface over a SettingsStore, through opening, creating,
 * querying, saving and deleting keys. The object holds one current key: OpenKey or CreateKey
 * selects it, the value operations and DeleteKey work on it, and CloseKey drops it. The order of
 * calls in a test therefore matters, as does the access requested when the key was opened. Refused
 * operations are recognised by the number and source of the QVError they raise.
 */
#include "foundation/WinRegistry.h"
#include "platform/base/QVError.h"
#include "platform/settings/SettingsStore.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class WinRegistryTest : public testing::Test {
protected:
    ScratchFolder m_temp;
    SettingsStore m_store{m_temp.Path() / "quorvel"};
    WinRegistry m_registry{m_store};

    // Runs the call and compares the error it raises. A call that raises nothing is reported as a
    // failure, and the description is compared only when one is given, so most callers rely on
    // number and source.
    void ExpectError(int32_t number, const std::string& source, const std::function<void()>& run,
                     const std::string& description = {}) {
        try {
            run();
            ADD_FAILURE() << "expected error " << number;
        } catch (const QVError& e) {
            EXPECT_EQ(e.Number(), number) << e.Description();
            EXPECT_EQ(e.Source(), source);
            if (!description.empty()) {
                EXPECT_EQ(e.Description(), description);
            }
        }
    }
};

constexpr uint32_t HKCU = RegistryHive::CurrentUser;

} // namespace

TEST_F(WinRegistryTest, OpenKeyReportsMissingAndMalformedKeys) {
    ExpectError(
        2, "WinRegistry::OpenKey",
        [&] { m_registry.OpenKey(HKCU, "Software\\Missing", RegistryAccess::Read); },
        "Key not 'Software\\Missing' not found");
    // A leading backslash makes the path malformed, which has its own number, distinct from that
    // of a key that is not there.
    ExpectError(30257, "WinRegistry::OpenKey",
                [&] { m_registry.OpenKey(HKCU, "\\Software", RegistryAccess::Read); });
    // Both attempts to open a key have failed, so there is no current key to query.
    ExpectError(30261, "WinRegistry::QueryValue", [&] { m_registry.QueryValue("x"); });
    // 255 characters pass the path check (and then the key is simply not there); 256 do not.
    ExpectError(2, "WinRegistry::OpenKey",
                [&] { m_registry.OpenKey(HKCU, std::string(255, 'k'), RegistryAccess::Read); });
    ExpectError(30257, "WinRegistry::OpenKey",
                [&] { m_registry.OpenKey(HKCU, std::string(256, 'k'), RegistryAccess::Read); });
    ExpectError(30256, "WinRegistry::OpenKey",
                [&] { m_registry.OpenKey(0x80000007, "Software", RegistryAccess::Read); });
    ExpectError(30258, "WinRegistry::CreateKey",
                [&] { m_registry.CreateKey(HKCU, "Software", 0x3, false); });
    // The machine hive is accepted for reading, so the error is a missing key and not an unknown
    // hive as above. Creating a key there is refused with 5.
    ExpectError(2, "WinRegistry::OpenKey", [&] {
        m_registry.OpenKey(RegistryHive::LocalMachine,
                           "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", RegistryAccess::Read);
    });
    ExpectError(5, "WinRegistry::CreateKey", [&] {
        m_registry.CreateKey(RegistryHive::LocalMachine, "Software\\X", RegistryAccess::AllAccess,
                             false);
    });
}

TEST_F(WinRegistryTest, ValuesKeepTheirKinds) {
    // The result tells whether the key is new: 1 when it was created, 2 when it already existed
    // and was merely opened.
    EXPECT_EQ(m_registry.CreateKey(HKCU, "Software\\Q\\Sub", RegistryAccess::AllAccess, false), 1);
    EXPECT_EQ(m_registry.CreateKey(HKCU, "Software\\Q\\Sub", RegistryAccess::AllAccess, false), 2);
    // The limit of 255 characters applies to names, not to contents, so a text of 300 must come
    // back whole.
    std::string longText(300, 'x');
    m_registry.SaveValue("Text", longText);
    m_registry.SaveValue("Empty", std::string());
    m_registry.SaveValue("Number", int32_t{-9999});
    m_registry.SaveValue("Bytes", std::vector<uint8_t>{1, 2, 3});
    m_registry.SaveValue("", std::string("default"));
    // The longest name allowed; one character more is refused further down.
    m_registry.SaveValue(std::string(255, 'n'), int32_t{1});

    // Key and value names are found regardless of case. Opening replaces the current key without a
    // CloseKey in between.
    m_registry.OpenKey(HKCU, "software\\q\\SUB", RegistryAccess::Read);
    EXPECT_EQ(m_registry.QueryValue("text"), RegistryValue(longText));
    EXPECT_EQ(m_registry.QueryValue("Empty"), RegistryValue(std::string()));
    EXPECT_EQ(m_registry.QueryValue("Number"), RegistryValue(int32_t{-9999}));
    EXPECT_EQ(m_registry.QueryValue("Bytes"), RegistryValue(std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(m_registry.QueryValue(""), RegistryValue(std::string("default")));
    // A missing value in an existing key gives an empty RegistryValue, not an error.
    EXPECT_EQ(m_registry.QueryValue("Missing"), RegistryValue());

    // Written straight into the store to obtain a value of a type that QueryValue refuses to
    // return.
    m_store.SetValue("Software\\Q\\Sub", "Path", [] {
        SettingsValue v;
        v.type = SettingsType::ExpandText;
        v.text = "%HOME%";
        return v;
    }());
    ExpectError(30262, "WinRegistry::QueryValue", [&] { m_registry.QueryValue("Path"); });
    ExpectError(30260, "WinRegistry::QueryValue",
                [&] { m_registry.QueryValue(std::string(256, 'n')); });
}

TEST_F(WinRegistryTest, SaveValueRefusesWhatCannotBeStored) {
    m_registry.CreateKey(HKCU, "Software\\Q", RegistryAccess::AllAccess, false);
    // An empty RegistryValue has no type to store.
    ExpectError(87, "WinRegistry::SaveValue", [&] { m_registry.SaveValue("x", RegistryValue()); });
    // The unnamed default value may hold text, as in the test above, but not a number.
    ExpectError(30259, "WinRegistry::SaveValue", [&] { m_registry.SaveValue("", int32_t{1}); });
    ExpectError(30260, "WinRegistry::SaveValue",
                [&] { m_registry.SaveValue(std::string(256, 'n'), int32_t{1}); });
    // Reopening the same key for reading takes the right to write away, although it was created
    // with full access.
    m_registry.OpenKey(HKCU, "Software\\Q", RegistryAccess::Read);
    ExpectError(5, "WinRegistry::SaveValue",
                [&] { m_registry.SaveValue("x", std::string("read-only key")); });
    m_registry.CloseKey();
    ExpectError(30261, "WinRegistry::SaveValue",
                [&] { m_registry.SaveValue("x", std::string("no key")); });
}

TEST_F(WinRegistryTest, DeleteKey) {
    m_registry.CreateKey(HKCU, "Software\\Q\\File List\\Old", RegistryAccess::AllAccess, false);
    m_registry.OpenKey(HKCU, "Software\\Q", RegistryAccess::AllAccess);
    m_registry.DeleteKey("Not There"); // silently fine
    // A key that still has subkeys is not deleted; its child "Old" has to go first.
    ExpectError(5, "WinRegistry::DeleteKey", [&] { m_registry.DeleteKey("File List"); });
    m_registry.DeleteKey("File List\\Old");
    m_registry.OpenKey(HKCU, "Software\\Q\\File List", RegistryAccess::AllAccess);
    // Deleting the current key leaves the object pointing at it. The next query therefore fails
    // with 1018, key deleted, and only after CloseKey does the error become 30261, no key open.
    m_registry.DeleteKey(""); // the current key itself
    EXPECT_FALSE(m_store.KeyExists("Software\\Q\\File List"));
    ExpectError(1018, "WinRegistry::QueryValue", [&] { m_registry.QueryValue("x"); });
    m_registry.CloseKey();
    ExpectError(30261, "WinRegistry::DeleteKey", [&] { m_registry.DeleteKey("x"); });
}
