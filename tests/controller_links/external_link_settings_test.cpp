// The resolver's server and key as the option key of a machine names them,
// read from a private registry tree of this test.
#include "controller/links/external_link_settings.h"

#include "platform/handle.h"
#include "platform/text.h"

#include <gtest/gtest.h>

namespace vexo {
namespace {

// A tree under HKEY_CURRENT_USER\Software\VexoTests that stands for the
// machine's root key; deleted when the test ends.
class PrivateRoot {
public:
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for several roots within one process. Process ids are used again, so a tree left by an
    // earlier run is deleted before the key is created. A failed creation shows only as a null
    // get().
    PrivateRoot() {
        static LONG counter = 0;
        path_ = FormatW(L"Software\\VexoTests\\links-%lu-%ld", ::GetCurrentProcessId(),
                        ::InterlockedIncrement(&counter));
        ::RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
        ::RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                          root_.put(), nullptr);
    }
    ~PrivateRoot() {
        // Closed before the deletion, because Windows keeps a deleted key until its last handle is
        // closed.
        root_.reset();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    }
    HKEY get() const { return root_.get(); }

    bool SetOption(const wchar_t* name, const std::wstring& text) {
        UniqueRegKey key;
        if (::RegCreateKeyExW(root_.get(), kPlayerOptionKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, key.put(), nullptr) != ERROR_SUCCESS)
            return false;
        return ::RegSetValueExW(key.get(), name, 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) ==
               ERROR_SUCCESS;
    }

private:
    std::wstring path_;
    UniqueRegKey root_;
};

TEST(ExternalLinkSettings, TheBuiltInValuesAreUsable) {
    const ExternalLinkSettings defaults = DefaultExternalLinkSettings();
    EXPECT_TRUE(IsUsableLinkServer(defaults.server));
    EXPECT_TRUE(IsUsableLinkKey(defaults.key));
}

// '!' (0x21) and '~' (0x7E) are the two ends of the visible ASCII range. The keys with a blank, a
// tab or the byte 0xB5 are still twelve long, so it is the character and not the length that rules
// them out.
TEST(ExternalLinkSettings, KeysAreTwelveVisibleAsciiCharacters) {
    const struct {
        std::string key;
        bool usable;
    } cases[] = {
        {"K3y!Tw3lve#x", true}, {"~!~!~!~!~!~!", true}, {"K3y!Tw3lve#", false},
        {"K3y!Tw3lve#xy", false}, {"K3y Tw3lve#x", false}, {"K3y\tTw3lve#x", false},
        {"K3y\xB5Tw3lve#x", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsUsableLinkKey(c.key), c.usable) << c.key;
}

// The port may be left out, but a colon must be followed by a decimal number; the rows pin 65535
// as accepted and 0 and 65536 as refused. A path or query is refused since the server text is
// followed by the request's own path.
TEST(ExternalLinkSettings, ServersAreAHostNameAndPerhapsAPort) {
    const struct {
        const wchar_t* server;
        bool usable;
    } cases[] = {
        {L"link.example", true}, {L"127.0.0.1:8080", true}, {L"a-b.c:65535", true},
        {L"host:0", false},      {L"host:65536", false},    {L"host:", false},
        {L":80", false},         {L"", false},              {L"host/path", false},
        {L"host?q", false},      {L"host:80/x", false},     {L"ho st", false},
        {L"host:8a", false},     {L"主机.example", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsUsableLinkServer(c.server), c.usable) << ToBytes(c.server, CP_UTF8);
}

// SetOption is not called here, so the load meets a missing option key and not just missing
// values.
TEST(ExternalLinkSettings, WithoutValuesTheBuiltInOnesServe) {
    PrivateRoot root;
    ASSERT_TRUE(root.get());
    const ExternalLinkSettings read = LoadExternalLinkSettings(root.get());
    const ExternalLinkSettings defaults = DefaultExternalLinkSettings();
    EXPECT_EQ(read.server, defaults.server);
    EXPECT_EQ(read.key, defaults.key);
}

TEST(ExternalLinkSettings, TheOptionKeyNamesServerAndKey) {
    PrivateRoot root;
    ASSERT_TRUE(root.SetOption(kLinkServerValue, L"127.0.0.1:8080"));
    ASSERT_TRUE(root.SetOption(kLinkKeyValue, L"K3y!Tw3lve#x"));
    const ExternalLinkSettings read = LoadExternalLinkSettings(root.get());
    EXPECT_EQ(read.server, L"127.0.0.1:8080");
    EXPECT_EQ(read.key, "K3y!Tw3lve#x");
}

// Server and key fall back separately: the last row keeps its server "host" while its key is
// replaced. In that key U+0178 has the low byte 0x78, which is 'x', so cutting characters down to
// bytes would turn it into the usable "K3y!Tw3lve#x".
TEST(ExternalLinkSettings, AnUnusableValueLeavesTheBuiltInOne) {
    const struct {
        const wchar_t* server;
        const wchar_t* key;
        const wchar_t* serverRead;  // null: the built-in server
    } cases[] = {
        {L"host/path?x=", L"eleven-char", nullptr},
        {L"host:99999", L"thirteen-char", nullptr},
        {L"ho st", L"K3y!Tw3lve#\u00E9", nullptr},  // a character outside ASCII
        {L"host", L"K3y!Tw3lve#\u0178", L"host"},   // one whose low byte is ASCII
    };
    const ExternalLinkSettings defaults = DefaultExternalLinkSettings();
    for (const auto& c : cases) {
        // A new root for each row, so no value of the row before is left to be read.
        PrivateRoot root;
        ASSERT_TRUE(root.SetOption(kLinkServerValue, c.server));
        ASSERT_TRUE(root.SetOption(kLinkKeyValue, c.key));
        const ExternalLinkSettings read = LoadExternalLinkSettings(root.get());
        EXPECT_EQ(read.server, c.serverRead ? std::wstring(c.serverRead) : defaults.server)
            << ToBytes(c.server, CP_UTF8);
        // No row has a usable key, so the built-in one is expected throughout.
        EXPECT_EQ(read.key, defaults.key) << ToBytes(c.key, CP_UTF8);
    }
}

}  // namespace
}  // namespace vexo
