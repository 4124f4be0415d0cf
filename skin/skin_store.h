// What the process keeps of the skin once it was loaded: where the skin file
// and its images are, and the "template" element whose named text styles
// elements read whenever they are parsed. User-interface thread only.
#pragma once

#include "services/xml/xml_node.h"

#include <string>

namespace vexo {

constexpr wchar_t kSkinName[] = L"Common";
constexpr wchar_t kSkinFileName[] = L"skin_insert.xml";

// Sets the skin name and forms the skin directory ("<install>\Skins\Common\")
// and the skin file path from the installation directory.
void SetSkinLocation(const std::wstring& installDir);
// True once a skin location was set (the skin name is known).
bool IsSkinNamed();
const std::wstring& SkinDirectory();
const std::wstring& SkinFilePath();
// A path of the skin file, which are all relative to the skin directory.
std::wstring SkinPath(const std::wstring& relative);

bool HasSkinTemplate();
void KeepSkinTemplate(const CXmlNode& templateNode);
// The text style of that name under "template"; false when there is none.
bool FindSkinStyle(const std::wstring& name, CXmlNode& style);

// Forgets the location, lets go of the template (and with it the document)
// and of the image decoder. The last controller of the process calls it; so do tests.
void ReleaseSkinStore();

}  // namespace vexo
