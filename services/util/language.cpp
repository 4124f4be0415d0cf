/*
 * Maps a language identifier to a row of a fixed table and loads that row's resource library in
 * place of the module the caller holds. Every selection goes through one shared LanguageTable: the
 * first one scans the folder and sets a presence flag per matching row, and later ones only read
 * the flags before loading. A row's position in the table is also its index in the flags, and one
 * mutex covers both scan and selection.
 */
#include "services/util/language.h"

namespace vexo {

// Each row shares its index with present_. A list shorter than kLanguageCount would still compile
// and leave zeroed rows, whose null baseName ScanOnce would then compare against, so change the
// count together with the rows.
const std::array<LanguageRow, kLanguageCount> kLanguageRows = {{
    {0x3801, L"Arabic", L"ar_AE", 1256, L"windows-1256"},
    {0x042D, L"Basque", L"ba_BA", 1252, L"windows-1252"},
    {0x0402, L"Bulgarian", L"bg_BG", 1251, L"windows-1251"},
    {0x0403, L"Catalan", L"ca_ES", 1252, L"windows-1252"},
    {0x0405, L"Czech", L"cz_CZ", 1250, L"windows-1250"},
    {0x0406, L"Danish", L"da_DK", 1252, L"windows-1252"},
    {0x0407, L"German", L"de_DE", 1252, L"windows-1252"},
    {0x0408, L"Greek", L"el_GR", 1253, L"windows-1253"},
    {0x0409, L"English", L"en_US", 1252, L"windows-1252"},
    {0x040A, L"Spanish (Traditional Sort)", L"es_ES_T", 1252, L"windows-1252"},
    {0x0901, L"Spanish (Latin America)", L"es_AS", 1252, L"windows-1252"},
    {0x0425, L"Estonian", L"et_EE", 1257, L"windows-1257"},
    {0x040B, L"Finnish", L"fi_FI", 1252, L"windows-1252"},
    {0x040C, L"French", L"fr_FR", 1252, L"windows-1252"},
    {0x0900, L"Breton", L"fr_BR", 1252, L"windows-1252"},
    {0x0456, L"Galician", L"gl_ES", 1252, L"windows-1252"},
    {0x040D, L"Hebrew", L"he_IL", 1255, L"windows-1255"},
    {0x040E, L"Hungarian", L"hu_HU", 1250, L"windows-1250"},
    {0x0410, L"Italian", L"it_IT", 1252, L"windows-1252"},
    {0x0411, L"Japanese", L"jp_JP", 932, L"shift_jis"},
    {0x0412, L"Korean", L"ko_KR", 949, L"euc-kr"},
    {0x0427, L"Lithuanian", L"lt_LT", 1257, L"windows-1257"},
    {0x0426, L"Latvian", L"lv_LV", 1257, L"windows-1257"},
    {0x043A, L"Maltese", L"mt_MT", 1254, L"windows-1254"},
    {0x0414, L"Norwegian (Bokmal)", L"nb_NO", 1252, L"windows-1252"},
    {0x0814, L"Norwegian (Nynorsk)", L"nn_NO", 1252, L"windows-1252"},
    {0x0413, L"Dutch", L"nl_NL", 1252, L"windows-1252"},
    {0x0415, L"Polish", L"pl_PL", 1250, L"windows-1250"},
    {0x0416, L"Portuguese (Brazil)", L"pt_BR", 1252, L"windows-1252"},
    {0x0816, L"Portuguese (Portugal)", L"pt_PT", 1252, L"windows-1252"},
    {0x0418, L"Romanian", L"ro_RO", 1250, L"windows-1250"},
    {0x0419, L"Russian", L"ru_RU", 1251, L"windows-1251"},
    {0x0424, L"Slovenian", L"sl_SI", 1250, L"windows-1250"},
    {0x041C, L"Albanian", L"sq_AL", 1252, L"windows-1252"},
    {0x041D, L"Swedish", L"sv_SE", 1252, L"windows-1252"},
    {0x041F, L"Turkish", L"tr_TR", 1254, L"windows-1254"},
    {0x0422, L"Ukrainian", L"ua_UA", 1251, L"windows-1251"},
    {0x0804, L"Chinese (Simplified)", L"zh_CN", 936, L"gb2312"},
    {0x0404, L"Chinese (Traditional)", L"zh_TW", 950, L"big5"},
    {0x042A, L"Vietnamese", L"vi_VN", 1258, L"windows-1258"},
}};

namespace {

constexpr WORD kBuiltInLanguage = 0x0804;

// Longest path the loader is given, as the player has always cut it.
constexpr size_t kMaxLibraryPath = MAX_PATH - 1;

int RowIndex(WORD id) {
    for (size_t i = 0; i < kLanguageRows.size(); ++i)
        if (kLanguageRows[i].id == id) return static_cast<int>(i);
    return -1;
}

// The module this code is linked into: the resource module may be set to it
// by a caller, and it must never be freed.
HMODULE OwnModule() {
    // FROM_ADDRESS finds the module that contains this function, and UNCHANGED_REFCOUNT takes no
    // reference, so the handle returned here must not be passed to FreeLibrary.
    HMODULE self = nullptr;
    ::GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&OwnModule), &self);
    return self;
}

}  // namespace

LanguageTable::LanguageTable() {
    // The built-in identifier must keep its row in the table: RowIndex would otherwise give -1,
    // and the cast would turn that into an index far outside present_.
    present_[static_cast<size_t>(RowIndex(kBuiltInLanguage))] = true;
}

bool LanguageTable::IsPresent(WORD id) const {
    std::lock_guard<std::mutex> hold(lock_);
    int row = RowIndex(id);
    return row >= 0 && present_[static_cast<size_t>(row)];
}

// Expects the caller to hold lock_, as Select does; the mutex is not recursive, so locking again
// here would deadlock.
void LanguageTable::ScanOnce(const std::wstring& folder) {
    if (scanned_) return;
    // Set before the search, so a missing or empty folder also counts as scanned, and a different
    // folder passed later is not looked at.
    scanned_ = true;
    WIN32_FIND_DATAW found;
    UniqueFind find(::FindFirstFileW((folder + L"*.dll").c_str(), &found));
    if (!find) return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        std::wstring base = found.cFileName;
        size_t dot = base.rfind(L'.');
        // Cuts at the last dot, so "de_DE.dll" becomes "de_DE". The comparison below is exact,
        // including case: "DE_de.dll" marks no row.
        if (dot != std::wstring::npos) base.resize(dot);
        for (size_t i = 0; i < kLanguageRows.size(); ++i)
            if (base == kLanguageRows[i].baseName) present_[i] = true;
    } while (::FindNextFileW(find.get(), &found));
}

bool LanguageTable::Select(WORD id, const std::wstring& folder, UniqueModule& module) {
    std::lock_guard<std::mutex> hold(lock_);
    ScanOnce(folder);
    int row = RowIndex(id);
    // Leaves before module is touched, so asking for an unavailable language keeps the current
    // resources in use.
    if (row < 0 || !present_[static_cast<size_t>(row)]) return false;

    // release() only forgets the handle, while reset() frees the library. The program's own module
    // must take the first path.
    if (module.get() == OwnModule())
        module.release();
    else
        module.reset();

    if (id == kBuiltInLanguage) return true;  // the player's own resources

    std::wstring path = folder + kLanguageRows[static_cast<size_t>(row)].baseName + L".dll";
    if (path.size() > kMaxLibraryPath) path.resize(kMaxLibraryPath);
    // Mapped as data, the library runs no DllMain and has no imports resolved; it serves for
    // resources only.
    module.reset(::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    return static_cast<bool>(module);
}

LanguageTable& ProcessLanguageTable() {
    // Built on the first call; the language guarantees a single construction even when threads
    // race here.
    static LanguageTable table;
    return table;
}

bool SelectLanguage(WORD id, const std::wstring& folder, UniqueModule& module) {
    return ProcessLanguageTable().Select(id, folder, module);
}

}  // namespace vexo
