#include "services/util/os_name.h"

#include "platform/text.h"

namespace vexo {

namespace {

const wchar_t kUnknown[] = L"unknown Windows version";

struct Named {
    const wchar_t* name;
    int code;
};

// Windows 95, 98 and ME share the platform id; only the build number tells
// the releases apart. On 9x the high word of the build carries the version,
// so the release builds are compared on the low word.
Named Classify9x(DWORD major, DWORD minor, DWORD build) {
    if (major == 4 && minor < 10) {
        if (build == 950) return {L"Windows 95", 1};
        if (build >= 951 && build <= 1080) return {L"Windows 95 SP1", 2};
        if (build >= 1081) return {L"Windows 95 OSR2", 3};
    } else if (major == 4 && minor == 10) {
        if (build == 1998) return {L"Windows 98", 4};
        if (build >= 1999 && build <= 2182) return {L"Windows 98 SP1", 5};
        if (build > 2182) return {L"Windows 98 SE", 6};
    } else if (major == 4 && minor == 90) {
        return {L"Windows ME", 7};
    }
    return {kUnknown, 0};
}

// Everything newer than Vista (and any NT version not listed) is treated
// alike: the player has no behaviour that differs after Windows 7.
Named ClassifyNt(DWORD major, DWORD minor) {
    if (major == 3 && minor == 51) return {L"Windows NT 3.51", 101};
    if (major == 4 && minor == 0) return {L"Windows NT 4", 102};
    if (major == 5 && minor == 0) return {L"Windows 2000", 103};
    if (major == 5 && minor == 1) return {L"Windows XP", 104};
    if (major == 5 && minor == 2) return {L"Windows 2003 Server", 105};
    if (major == 6 && minor == 0) return {L"Windows Vista", 106};
    return {L"Windows 7", 107};
}

int ServicePackNumber(const std::wstring& text) {
    if (text == L"Service Pack 3") return 3;
    if (text == L"Service Pack 2") return 2;
    if (text == L"Service Pack 1") return 1;
    return 0;
}

}  // namespace

OsClass ClassifyOs(DWORD platform, DWORD major, DWORD minor, DWORD build,
                   const std::wstring& servicePackText) {
    const DWORD build16 = build & 0xFFFF;
    Named named{kUnknown, 0};
    switch (platform) {
        case VER_PLATFORM_WIN32_WINDOWS: named = Classify9x(major, minor, build16); break;
        case VER_PLATFORM_WIN32_NT: named = ClassifyNt(major, minor); break;
        case 3: named = {L"Windows CE", 201}; break;  // VER_PLATFORM_WIN32_CE
        default: break;
    }
    OsClass out;
    out.name = named.name;
    out.code = named.code;
    out.versionText = FormatW(L"%lu.%lu.%lu", major, minor, build16);
    out.servicePack = ServicePackNumber(servicePackText);
    return out;
}

void GetOsName(std::wstring* name, int* code, std::wstring* versionText, int* servicePack) {
    if (!name || !code || !versionText || !servicePack) return;
    *name = kUnknown;
    *code = 0;
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof info;
    // The version the system reports to this process, compatibility shims
    // included: that is what the statistics have always recorded.
    if (!::GetVersionExW(&info)) return;
    OsClass os = ClassifyOs(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion,
                            info.dwBuildNumber, info.szCSDVersion);
    *name = os.name;
    *code = os.code;
    *versionText = os.versionText;
    *servicePack = os.servicePack;
}

}  // namespace vexo
