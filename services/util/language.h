// The language resource libraries the player can use: the 40-row language
// table, the once-per-process scan of the language folder, and the selection
// that loads a library as the resource module.
#pragma once

#include "platform/handle.h"

#include <windows.h>

#include <array>
#include <mutex>
#include <string>

namespace vexo {

struct LanguageRow {
    WORD id;                   // language identifier, e.g. 0x0804
    const wchar_t* display;    // carried for completeness, not used
    const wchar_t* baseName;   // library "<baseName>.dll" in the language folder
    UINT codePage;             // carried, not used
    const wchar_t* charset;    // carried, not used
};

constexpr size_t kLanguageCount = 40;
extern const std::array<LanguageRow, kLanguageCount> kLanguageRows;

// Presence flags of the table's rows. Simplified Chinese is always present:
// its strings are built into the player itself. The language folder is
// scanned once, on the first selection, and never again.
class LanguageTable {
public:
    LanguageTable();
    LanguageTable(const LanguageTable&) = delete;
    LanguageTable& operator=(const LanguageTable&) = delete;

    // Loads the library for the language into `module` (the resource
    // module; empty means the player's own resources). False when the
    // language has no row, its library was not found by the scan, or it does
    // not load; `module` has been released by then unless the language was
    // not available at all.
    bool Select(WORD id, const std::wstring& folder, UniqueModule& module);

    bool IsPresent(WORD id) const;

private:
    void ScanOnce(const std::wstring& folder);

    mutable std::mutex lock_;
    bool scanned_ = false;
    std::array<bool, kLanguageCount> present_{};
};

// The table every player of the process shares.
LanguageTable& ProcessLanguageTable();

// Selects the language through the process-wide table. `folder` is the
// language folder and ends with a backslash.
bool SelectLanguage(WORD id, const std::wstring& folder, UniqueModule& module);

}  // namespace vexo
