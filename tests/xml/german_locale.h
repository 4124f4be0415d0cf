// Switches this thread and the C runtime to German conventions (decimal
// comma, code page 1252) for one scope, and back afterwards.
#pragma once

#include <windows.h>

#include <clocale>
#include <string>

namespace vexo::test {

class GermanLocale {
public:
    GermanLocale() : threadLocale_(::GetThreadLocale()) {
        const wchar_t* previous = ::_wsetlocale(LC_ALL, nullptr);
        crtLocale_ = previous ? previous : L"C";
        ::SetThreadLocale(MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT));
        active_ = ::_wsetlocale(LC_ALL, L"German_Germany.1252") != nullptr;
    }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;
    ~GermanLocale() {
        ::_wsetlocale(LC_ALL, crtLocale_.c_str());
        ::SetThreadLocale(threadLocale_);
    }

    // False when the runtime did not accept the locale.
    bool active() const { return active_; }

private:
    LCID threadLocale_;
    std::wstring crtLocale_;
    bool active_ = false;
};

}  // namespace vexo::test
