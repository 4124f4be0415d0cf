// A scrambled "Playlist" file loaded as an XML document.
#pragma once

#include "services/xml/xml_doc.h"

#include <string>

namespace vexo {

// `doc` has been created. The plain text is UTF-16 (little-endian, no mark)
// when it begins with "<" and a zero byte, as the configuration files are
// written; any other text is read as byte text (LoadXmlBytes). False when
// the file does not unscramble or the text does not parse.
bool LoadScrambledXml(const std::wstring& path, CXmlDoc& doc);

}  // namespace vexo
