#include "services/settings/player_settings.h"

namespace vexo {

void PlayerSettings::ResetDefaults() {
    sameForLater_ = true;
    skipCredits_ = true;
    clickPauses_ = false;
    statisticsUser_ = false;
    tagDisplay_ = true;
    SetSnapshotExtension(L".jpg");
    SetSnapshotFolder(L"");
}

PlayerSettings& ProcessSettings() {
    // Built on first use (thread-safe), never during library load.
    static PlayerSettings settings;
    return settings;
}

}  // namespace vexo
