/*
 * Finds a script resource in the module, converts its UTF-8 bytes to wide characters and hands the
 * text to the parser. The output script is assigned only after a successful parse, so it is
 * untouched on failure.
 */
#include "hosts/registration/script_resource.h"

namespace vexo {

HRESULT LoadRegistryScript(HMODULE module, int id, const std::vector<Placeholder>& placeholders,
                           RegistryScript* script) {
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(id), L"REGISTRY");
    if (!found) return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
    HGLOBAL loaded = ::LoadResource(module, found);
    const char* bytes = loaded ? static_cast<const char*>(::LockResource(loaded)) : nullptr;
    const int size = static_cast<int>(::SizeofResource(module, found));
    if (!bytes) return HRESULT_FROM_WIN32(ERROR_RESOURCE_DATA_NOT_FOUND);
    // The first call measures and the second converts. The byte count is passed explicitly,
    // because resource data carries no guaranteed terminating null.
    std::wstring text(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, bytes, size, nullptr, 0)), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, bytes, size, text.data(), static_cast<int>(text.size()));
    ScriptParseResult parsed = ParseRegistryScript(text, placeholders);
    // The parser's message is dropped here; callers see one general code for any script error.
    if (!parsed.ok) return E_UNEXPECTED;
    *script = std::move(parsed.script);
    return S_OK;
}

}  // namespace vexo
