// The desktop player's settings that the plug-in follows, plus the install
// and data folders: one record per process, shared by every player in it.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

namespace vexo {

// Players on the user-interface thread read what the engine bootstrap thread
// writes, so flags are atomic and texts are guarded (getters return copies).
class PlayerSettings {
public:
    PlayerSettings() { ResetDefaults(); }
    PlayerSettings(const PlayerSettings&) = delete;
    PlayerSettings& operator=(const PlayerSettings&) = delete;

    // The defaults of a machine without a configuration file. The install
    // and data folders are not settings and stay as they are.
    void ResetDefaults();

    // Skip answers of the skip-credits bar ("Insert": "DoSame", "Skip").
    bool SameForLater() const { return sameForLater_; }
    void SetSameForLater(bool value) { sameForLater_ = value; }
    bool SkipCredits() const { return skipCredits_; }
    void SetSkipCredits(bool value) { skipCredits_ = value; }
    // A click on the video pauses ("Player": "Clickpause").
    bool ClickPauses() const { return clickPauses_; }
    void SetClickPauses(bool value) { clickPauses_ = value; }
    // The user agreed to usage statistics ("Other": "beStatisticUser" 2).
    bool StatisticsUser() const { return statisticsUser_; }
    void SetStatisticsUser(bool value) { statisticsUser_ = value; }
    // Video tags shown ("Other": "vtagon").
    bool TagDisplay() const { return tagDisplay_; }
    void SetTagDisplay(bool value) { tagDisplay_ = value; }

    // Snapshot file extension with its dot (".jpg", ".bmp").
    std::wstring SnapshotExtension() const { return Get(snapshotExtension_); }
    void SetSnapshotExtension(const std::wstring& value) { Set(snapshotExtension_, value); }
    // Folder that snapshots go under; ends with a backslash once set.
    std::wstring SnapshotFolder() const { return Get(snapshotFolder_); }
    void SetSnapshotFolder(const std::wstring& value) { Set(snapshotFolder_, value); }
    // Product installation folder, without a trailing backslash.
    std::wstring InstallFolder() const { return Get(installFolder_); }
    void SetInstallFolder(const std::wstring& value) { Set(installFolder_, value); }
    // Per-machine data folder, ending with a backslash.
    std::wstring DataFolder() const { return Get(dataFolder_); }
    void SetDataFolder(const std::wstring& value) { Set(dataFolder_, value); }

private:
    std::wstring Get(const std::wstring& field) const {
        std::lock_guard<std::mutex> hold(lock_);
        return field;
    }
    void Set(std::wstring& field, const std::wstring& value) {
        std::lock_guard<std::mutex> hold(lock_);
        field = value;
    }

    std::atomic<bool> sameForLater_{true};
    std::atomic<bool> skipCredits_{true};
    std::atomic<bool> clickPauses_{false};
    std::atomic<bool> statisticsUser_{false};
    std::atomic<bool> tagDisplay_{true};
    mutable std::mutex lock_;
    std::wstring snapshotExtension_;
    std::wstring snapshotFolder_;
    std::wstring installFolder_;
    std::wstring dataFolder_;
};

// The one record of this process.
PlayerSettings& ProcessSettings();

}  // namespace vexo
