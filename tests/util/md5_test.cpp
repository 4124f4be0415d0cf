/*
 * Checks Md5Hex against fixed digests of short, long, binary and GBK input, and its refusal of
 * missing data. The successful cases go through Md5Of, which also expects the call to succeed.
 */
#include "services/util/md5.h"

#include "platform/text.h"

#include <gtest/gtest.h>

using namespace vexo;

namespace {
// An empty string still passes a non-null pointer with size 0, which must succeed, unlike nullptr
// with size 0.
std::wstring Md5Of(const std::string& bytes) {
    std::wstring hex;
    EXPECT_TRUE(Md5Hex(bytes.data(), bytes.size(), hex));
    return hex;
}
}  // namespace

TEST(Md5Hex, KnownVectorsInUpperCase) {
    EXPECT_EQ(Md5Of(""), L"D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Md5Of("abc"), L"900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Md5Of("message digest"), L"F96B697D7CB7938D525A2F31AAF161D0");
    EXPECT_EQ(Md5Of(std::string(1000000, 'a')), L"7707D6AE4E027C70EEA2A935C2296F21");
    // Byte 0 comes first, so code that stopped at a terminator would hash nothing.
    std::string allBytes;
    for (int i = 0; i < 256; ++i) allBytes += static_cast<char>(i);
    EXPECT_EQ(Md5Of(allBytes), L"E2C865DB4162BED963BFAA9EF6AC18F0");
}

TEST(Md5Hex, HashesChineseTextAsGbkBytes) {
    std::string gbk = ToBytes(L"映旋播放器正在缓冲", 936);
    ASSERT_EQ(gbk, "\xd3\xb3\xd0\xfd\xb2\xa5\xb7\xc5\xc6\xf7\xd5\xfd\xd4\xda\xbb\xba\xb3\xe5");
    EXPECT_EQ(Md5Of(gbk), L"1C0BAAF1DEDF4AB0FEFAB66C6D0D73CC");
}

TEST(Md5Hex, NoDataIsAFailureAndLeavesTheText) {
    std::wstring hex = L"unchanged";
    EXPECT_FALSE(Md5Hex(nullptr, 0, hex));
    EXPECT_FALSE(Md5Hex(nullptr, 16, hex));
    EXPECT_EQ(hex, L"unchanged");
}
