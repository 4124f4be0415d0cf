// The page host run as a child process against the probe plug-in: a page
// written to a folder of the test's own, run with the options given.
#pragma once

#include "platform/gdi/gdiplus_object.h"
#include "platform/gdi/gdiplus_session.h"
#include "platform/text.h"
#include "tests/pagehost/pagehost_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexo::test {

// A path as a quoted script string: backslashes are escapes there.
inline std::string Quoted(const std::wstring& path) {
    std::string out = "\"";
    for (char c : ToBytes(path, CP_UTF8)) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out + "\"";
}

class PageHost : public ::testing::Test {
protected:
    // A page with the elements and a page-host script block.
    std::wstring WritePage(const std::string& element, const std::string& script, const wchar_t* name = L"page.html") {
        std::string html = "<!DOCTYPE html>\n<html><body>\n<p>A page</p>\n" + element +
                           "\n<script type=\"text/x-pagehost\">\n" + script + "</script>\n</body></html>\n";
        std::wstring path = dir_.File(name);
        EXPECT_TRUE(WriteFileBytes(path, html));
        return path;
    }
    PageHostRun Run(const std::wstring& page, std::vector<std::wstring> options, bool withPlugin = true) {
        std::vector<std::wstring> args{page};
        if (withPlugin) {
            args.push_back(L"--plugin");
            args.push_back(ProbePluginPath());
        }
        args.insert(args.end(), options.begin(), options.end());
        return RunPageHost(args, dir_.File(L"output-" + std::to_wstring(++runs_) + L".txt"));
    }
    static void ExpectInOrder(const PageHostRun& run, const std::vector<std::string>& lines) {
        std::string missing;
        EXPECT_TRUE(run.InOrder(lines, &missing)) << "missing (in order): " << missing << "\n" << run.Text();
    }

    TempDir dir_;
    int runs_ = 0;
};

// The same, with pictures of the page window read back.
class PageHostPicture : public PageHost {
protected:
    static uint32_t Pixel(Gdiplus::GpBitmap* bitmap, int x, int y) {
        ARGB colour = 0;
        gp::GdipBitmapGetPixel(bitmap, x, y, &colour);
        return colour & 0xFFFFFF;
    }
    GdipBitmap Load(const std::wstring& path) {
        Gdiplus::GpBitmap* raw = nullptr;
        if (gp::GdipCreateBitmapFromFile(path.c_str(), &raw) != Ok) return GdipBitmap();
        return GdipBitmap(raw);
    }
    GdiplusSession gdiplus_;
};

}  // namespace vexo::test
