// HttpDownloadToFile: the file holds exactly the body, and every failure
// leaves no file behind.
#include "services/http/http_download.h"

#include "tests/http/full_disk_file.h"
#include "tests/http/peer_fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vexo::test {
namespace {

class HttpDownload : public PeerTest {
protected:
    TempDir dir_;
};

TEST_F(HttpDownload, TheFileHoldsTheBodyByteForByte) {
    // The pattern holds CR, LF, ^Z and zero bytes: a text-mode write shows.
    std::wstring file = dir_.File(L"body.bin");
    ASSERT_TRUE(HttpDownloadToFile(Url(L"/stream?length=300000&framing=chunked"), file));
    EXPECT_TRUE(ReadFileBytes(file) == StreamPattern(300000));
}

TEST_F(HttpDownload, AnExistingFileIsReplacedWhole) {
    std::wstring file = dir_.File(L"old.txt");
    ASSERT_TRUE(WriteFileBytes(file, std::string(5000, 'o')));
    ASSERT_TRUE(HttpDownloadToFile(Url(L"/status/200?body=new"), file));
    EXPECT_EQ(ReadFileBytes(file), "new");
}

TEST_F(HttpDownload, WidePathsOutsideTheAnsiCodePageWork) {
    // Wine stores names in the host's locale: without a UTF-8 one installed
    // it cannot store any non-ASCII name, whoever asks.
    if (!WriteFileBytes(dir_.File(L"probe-\u0E01"), "x"))
        GTEST_SKIP() << "this Wine world cannot store non-ASCII file names";
    // Thai is not in code page 936: an ANSI file name could not say it.
    std::wstring file = dir_.File(L"下载-กข.txt");
    ASSERT_TRUE(HttpDownloadToFile(Url(L"/status/200?body=wide"), file));
    EXPECT_EQ(ReadFileBytes(file), "wide");
}

TEST_F(HttpDownload, AnEmptyBodySucceedsWithoutAFile) {
    std::wstring file = dir_.File(L"empty.bin");
    EXPECT_TRUE(HttpDownloadToFile(Url(L"/status/200"), file));
    EXPECT_FALSE(FileExists(file));
}

struct FailedGetCase {
    const char* label;
    std::wstring target;
};
void PrintTo(const FailedGetCase& c, std::ostream* out) { *out << c.label; }

class HttpDownloadFailedGet : public HttpDownload,
                              public ::testing::WithParamInterface<FailedGetCase> {};

TEST_P(HttpDownloadFailedGet, WritesNoFile) {
    std::wstring file = dir_.File(L"never.bin");
    EXPECT_FALSE(HttpDownloadToFile(Url(GetParam().target), file, 1000));
    EXPECT_FALSE(FileExists(file));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HttpDownloadFailedGet,
    ::testing::Values(FailedGetCase{"NotFound", L"/status/404?body=%3Chtml%3Enope%3C%2Fhtml%3E"},
                      FailedGetCase{"Gzip", L"/status/200?body=zz&header=Content-Encoding:gzip"},
                      FailedGetCase{"ClosedInTheBody", L"/drop?length=50000&send=20000"},
                      FailedGetCase{"Silent", L"/stall-body?length=100&send=10"}));

TEST_F(HttpDownload, AnEmptyAddressFails) {
    EXPECT_FALSE(HttpDownloadToFile(L"", dir_.File(L"x.bin")));
    EXPECT_FALSE(FileExists(dir_.File(L"x.bin")));
}

TEST_F(HttpDownload, TargetsThatCannotBeCreatedFailAndLeaveNoFile) {
    std::wstring missingFolder = dir_.File(L"no-such-folder\\file.bin");
    EXPECT_FALSE(HttpDownloadToFile(Url(L"/status/200?body=data"), missingFolder));
    EXPECT_FALSE(FileExists(dir_.File(L"no-such-folder")));

    std::wstring folder = dir_.File(L"a-folder");
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    EXPECT_FALSE(HttpDownloadToFile(Url(L"/status/200?body=data"), folder));
    EXPECT_TRUE(::GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(HttpDownload, AFullDiskIsAFailure) {
    FullDiskFile full;
    ASSERT_FALSE(full.path().empty()) << "could not make the full-disk link";
    // The file opens, then the first write fails. (Wine will not delete a
    // name that leads to a device, so that the partial file is removed cannot
    // be seen here; the result is what matters to the caller.)
    EXPECT_FALSE(HttpDownloadToFile(Url(L"/stream?length=100000"), full.path()));
}

}  // namespace
}  // namespace vexo::test
