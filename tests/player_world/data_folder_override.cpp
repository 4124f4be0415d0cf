/*
 * Points ALLUSERSPROFILE and three log variables into a temporary folder for the object's
 * lifetime, and builds the configuration text a test can write there.
 */
#include "tests/player_world/data_folder_override.h"

#include "tests/player_world/folder_copy.h"

namespace vexo::test {

// The initialisers already use profile_, which works because it is declared, and so constructed,
// before the four variables.
DataFolderOverride::DataFolderOverride()
    : allUsers_(L"ALLUSERSPROFILE", profile()),
      statLog_(L"VEXO_STAT_LOG", StatLogPath()),
      netLog_(L"VEXO_NET_LOG", NetLogPath()),
      desktopLog_(L"VEXO_DESKTOP_LOG", DesktopLogPath()) {
    // Making Playlist also makes the VexoPlayer folder above it, where the logs and VexoPlayer.xml
    // go.
    ready_ = !profile().empty() && MakeFolders(File(L"Playlist"));
}

bool DataFolderOverride::WritePlayerConfig(const std::string& xml) const {
    return WriteFileBytes(File(L"VexoPlayer.xml"), xml);
}

std::string InstalledPlayerConfig(const std::string& otherAttributes) {
    // Given attributes replace the whole default set: passing only beStatisticUser="2" leaves out
    // imagepoint and vtagon.
    std::string other = otherAttributes.empty()
                            ? std::string(R"(beStatisticUser="0" imagepoint=".jpg" vtagon="1")")
                            : otherAttributes;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
           "<VexoPlayer Version=\"5.9.133.0\">\r\n"
           "  <Insert DoSame=\"1\" Skip=\"1\" />\r\n"
           "  <PlaySate listwidth=\"200\" volume=\"100\" mute=\"0\" loopmode=\"0\" "
           "closeterminal=\"0\" minwhenexit=\"1\" frontshow=\"2\" soundchannel=\"0\" "
           "playtimeshow=\"0\" />\r\n"
           "  <Player Clickpause=\"0\" />\r\n"
           "  <Other " + other + " />\r\n"
           "</VexoPlayer>\r\n";
}

}  // namespace vexo::test
