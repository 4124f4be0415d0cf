// Where "bdhd://" links are resolved and the key their exchange is
// scrambled with: the machine's option key may name both, and built-in
// values serve when it does not.
#pragma once

#include <windows.h>

#include <string>

namespace vexo {

// The desktop player's option key, under the root the settings are read from.
extern const wchar_t kPlayerOptionKeyPath[];
// Its values for the link-resolution service (REG_SZ).
extern const wchar_t kLinkServerValue[];
extern const wchar_t kLinkKeyValue[];

constexpr size_t kLinkKeyLength = 12;

struct ExternalLinkSettings {
    std::wstring server;  // host name, with ":port" when not 80
    std::string key;      // kLinkKeyLength visible ASCII characters
};

// The built-in server and key.
ExternalLinkSettings DefaultExternalLinkSettings();

// Exactly kLinkKeyLength characters, each visible ASCII ("!" to "~").
bool IsUsableLinkKey(const std::string& key);
// A host name of letters, digits, "." and "-", optionally ":" and a port
// from 1 to 65535; nothing that could add a path or a query to the address.
bool IsUsableLinkServer(const std::wstring& server);

// root\Software\VexoPlayer\Option "LinkServer" and "LinkKey" (the player
// reads HKEY_LOCAL_MACHINE); a value that is missing or not usable leaves
// the built-in one in place.
ExternalLinkSettings LoadExternalLinkSettings(HKEY root);

}  // namespace vexo
