/*
 * Moves settings between "VexoPlayer.xml" and a PlayerSettings record. Each load or save parses
 * the file afresh through OpenConfig, so no document is kept between calls. The insert load and
 * save first create a missing file from NewPlayerConfigText; the other two loads just fail without
 * one.
 */
#include "services/settings/player_config.h"

#include "platform/text.h"
#include "services/xml/xml_doc.h"

#include <shlobj.h>

namespace vexo {

namespace {

constexpr wchar_t kRoot[] = L"VexoPlayer";

// Looks at the attributes only, so a folder of that name counts as existing too.
bool FileExists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool CreateConfigFile(const std::wstring& path) {
    CXmlDoc doc;
    return doc.Create() && doc.LoadXml(NewPlayerConfigText()) && doc.Save(path);
}

// Loads the file and finds its root element.
bool OpenConfig(const std::wstring& path, CXmlDoc& doc, CXmlNode& root) {
    // The order matters: the document is created, then loaded, then searched, and the first
    // failure stops the chain.
    return doc.Create() && doc.Load(path) && doc.SelectSingleNode(kRoot, root);
}

std::wstring SharedDocumentsFolder() {
    wchar_t folder[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, folder, CSIDL_COMMON_DOCUMENTS, FALSE)) return {};
    std::wstring result = folder;
    // Snapshot folders are kept with a closing backslash; a failed lookup above gives an empty
    // text instead.
    if (!result.empty() && result.back() != L'\\') result += L'\\';
    return result;
}

}  // namespace

std::wstring PlayerConfigPath(const std::wstring& dataFolder) {
    return FormatW(L"%lsVexoPlayer.xml", dataFolder.c_str());
}

std::wstring NewPlayerConfigText() {
    std::wstring version = FormatW(L"%d.%d.%d.%d", 5, 9, 133, 0);
    return FormatW(L"<?xml  version=\"1.0\" encoding=\"UTF-8\" ?><%ls %ls=\"%ls\">\r\n</%ls>",
                   kRoot, L"Version", version.c_str(), kRoot);
}

bool LoadStartupSettings(const std::wstring& dataFolder, PlayerSettings& settings) {
    // Done before the file is opened: even when this returns false, the record holds the defaults
    // and the data folder.
    settings.ResetDefaults();
    settings.SetDataFolder(dataFolder);
    CXmlDoc doc;
    CXmlNode root;
    if (!OpenConfig(PlayerConfigPath(dataFolder), doc, root)) return false;

    // The desktop player expects the section to exist; its values are its own.
    CXmlNode section;
    // The file is saved only when the section was missing and has been added. `section` is then
    // reused for the lookups below.
    if (!root.SelectSingleNode(L"PlaySate", section) && doc.CreateElement(L"PlaySate", section) &&
        root.AppendChild(section))
        doc.Save();

    // A missing element or attribute gives false, so the flag is set either way.
    settings.SetClickPauses(root.SelectSingleNode(L"Player", section) &&
                            section.GetAttributeBool(L"Clickpause", false));
    // Only the value 2 counts as consent; a missing attribute reads as 0.
    settings.SetStatisticsUser(root.SelectSingleNode(L"Other", section) &&
                               section.GetAttributeInt(L"beStatisticUser", 0) == 2);
    return true;
}

bool LoadInsertSettings(const std::wstring& dataFolder, PlayerSettings& settings) {
    const std::wstring path = PlayerConfigPath(dataFolder);
    // The result can be ignored: if creation failed, OpenConfig below fails and reports it.
    if (!FileExists(path)) CreateConfigFile(path);
    CXmlDoc doc;
    CXmlNode root;
    if (!OpenConfig(path, doc, root)) return false;
    CXmlNode insert;
    // Without the element the record keeps its present answers; with it, a missing attribute
    // counts as true.
    if (root.SelectSingleNode(L"Insert", insert)) {
        settings.SetSameForLater(insert.GetAttributeBool(L"DoSame", true));
        settings.SetSkipCredits(insert.GetAttributeBool(L"Skip", true));
    }
    return true;
}

bool LoadFullSettings(const std::wstring& dataFolder, PlayerSettings& settings) {
    CXmlDoc doc;
    CXmlNode root;
    if (!OpenConfig(PlayerConfigPath(dataFolder), doc, root)) return false;
    // Set once the file has opened, whether or not "Other" exists.
    settings.SetSnapshotFolder(SharedDocumentsFolder());
    CXmlNode other;
    if (root.SelectSingleNode(L"Other", other)) {
        // An empty or missing format keeps the default picture format.
        std::wstring extension = other.GetAttribute(L"imagepoint");
        settings.SetSnapshotExtension(extension.empty() ? L".jpg" : extension);
        settings.SetTagDisplay(other.GetAttributeBool(L"vtagon", true));
    }
    return true;
}

// Changes only "Insert" in the loaded document and saves that document, so the other sections go
// back with it.
bool SaveInsertSettings(const std::wstring& dataFolder, const PlayerSettings& settings) {
    const std::wstring path = PlayerConfigPath(dataFolder);
    bool isNew = false;
    if (!FileExists(path)) isNew = CreateConfigFile(path);
    CXmlDoc doc;
    CXmlNode root;
    if (!OpenConfig(path, doc, root)) return false;
    CXmlNode insert;
    bool created = false;
    // A file just created has an empty root, so the search is skipped.
    if (isNew || !root.SelectSingleNode(L"Insert", insert)) {
        if (!doc.CreateElement(L"Insert", insert)) return false;
        created = true;
    }
    insert.SetAttribute(L"DoSame", settings.SameForLater() ? 1 : 0);
    insert.SetAttribute(L"Skip", settings.SkipCredits() ? 1 : 0);
    // A new element joins the tree only after its attributes are set; an existing one was changed
    // in place.
    if (created && !root.AppendChild(insert)) return false;
    return doc.Save();
}

}  // namespace vexo
