// The configuration file in a data folder of the test's own.
#include "services/settings/player_config.h"
#include "services/xml/xml_doc.h"
#include "services/xml/xml_node_list.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace vexo;
using vexo::test::FileExists;
using vexo::test::ReadFileBytes;
using vexo::test::TempDir;
using vexo::test::WriteFileBytes;

namespace {

// A temp folder used as data folder, with helpers to write and inspect
// its VexoPlayer.xml.
class DataFolder {
public:
    // The trailing backslash belongs to the value: the settings report the data folder with it,
    // and the tests compare the two directly.
    std::wstring path() const { return dir_.path() + L"\\"; }
    std::wstring file() const { return PlayerConfigPath(path()); }
    // Wraps the body in the root element, so a test case states only the sections it is about.
    bool Write(const std::string& body) const {
        return WriteFileBytes(file(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><VexoPlayer "
                                      "Version=\"5.9.133.0\">" + body + "</VexoPlayer>");
    }
    // How many elements the path selects in the file now (-1: unreadable).
    int Count(const std::wstring& pattern) const {
        CXmlDoc doc;
        CXmlNode root;
        CXmlNodeList list;
        // The pattern is relative to the VexoPlayer element, so callers pass "Insert" and not
        // "VexoPlayer/Insert". The file is loaded anew on each call and shows what is on disk now.
        if (!doc.Create() || !doc.Load(file()) || !doc.SelectSingleNode(L"VexoPlayer", root) ||
            !root.SelectNodes(pattern, list))
            return -1;
        return list.GetLength();
    }
    // Here the pattern starts at the document, so it includes VexoPlayer. "?" stands for an
    // unreadable file or a missing element, which keeps both apart from the values the tests
    // expect.
    std::wstring Attribute(const std::wstring& pattern, const std::wstring& name) const {
        CXmlDoc doc;
        CXmlNode node;
        if (!doc.Create() || !doc.Load(file()) || !doc.SelectSingleNode(pattern, node)) return L"?";
        return node.GetAttribute(name);
    }

private:
    TempDir dir_;
};

}  // namespace

TEST(Settings, NewFileTemplate) {
    // The text is compared exactly, including the two spaces after "<?xml" and the line break
    // inside the root element.
    EXPECT_EQ(NewPlayerConfigText(),
              L"<?xml  version=\"1.0\" encoding=\"UTF-8\" ?><VexoPlayer Version=\"5.9.133.0\">\r\n"
              L"</VexoPlayer>");
}

TEST(Settings, InsertLoadCreatesAMissingFile) {
    DataFolder data;
    PlayerSettings settings;
    ASSERT_FALSE(FileExists(data.file()));
    EXPECT_TRUE(LoadInsertSettings(data.path(), settings));
    ASSERT_TRUE(FileExists(data.file()));
    EXPECT_EQ(data.Attribute(L"VexoPlayer", L"Version"), L"5.9.133.0");
    // rfind with position 0 can match only at the start, so this means "begins with <?xml". Bytes
    // in front of it, such as a byte order mark, would fail.
    EXPECT_EQ(ReadFileBytes(data.file()).rfind("<?xml", 0), 0u);
    // The new file has no Insert section, so these are the record's defaults.
    EXPECT_TRUE(settings.SkipCredits());
    EXPECT_TRUE(settings.SameForLater());
}

TEST(Settings, InsertLoadReadsTheSkipAnswers) {
    struct Case {
        const char* insert;
        // In the rows with an Insert element, at least one expected answer differs from this
        // value, so a load that read nothing would fail.
        bool before;  // the record's values before the load
        bool sameForLater, skipCredits;
    } cases[] = {
        {"<Insert DoSame=\"0\" Skip=\"0\"/>", true, false, false},
        {"<Insert DoSame=\"1\" Skip=\"0\"/>", true, true, false},
        {"<Insert DoSame=\"0\" Skip=\"1\"/>", false, false, true},
        {"<Insert/>", false, true, true},  // missing attributes mean 1
        {"", false, false, false},         // no section: the record keeps its values
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.insert);
        DataFolder data;
        ASSERT_TRUE(data.Write(c.insert));
        PlayerSettings settings;
        settings.SetSameForLater(c.before);
        settings.SetSkipCredits(c.before);
        EXPECT_TRUE(LoadInsertSettings(data.path(), settings));
        EXPECT_EQ(settings.SameForLater(), c.sameForLater);
        EXPECT_EQ(settings.SkipCredits(), c.skipCredits);
    }
}

TEST(Settings, StartupLoadAddsAMissingPlaySateOnce) {
    DataFolder data;
    ASSERT_TRUE(data.Write("<Other beStatisticUser=\"2\" imagepoint=\".bmp\"/>"));
    PlayerSettings settings;
    EXPECT_TRUE(LoadStartupSettings(data.path(), settings));
    // The file was written without this section, so the one found here was added by the load.
    EXPECT_EQ(data.Count(L"PlaySate"), 1);
    EXPECT_EQ(data.Attribute(L"VexoPlayer/Other", L"imagepoint"), L".bmp");  // the rest is kept
    EXPECT_EQ(settings.DataFolder(), data.path());

    // With the section present, the file is not written again.
    const std::string before = ReadFileBytes(data.file());
    EXPECT_TRUE(LoadStartupSettings(data.path(), settings));
    EXPECT_EQ(ReadFileBytes(data.file()), before);
}

TEST(Settings, StartupLoadReadsStatisticsAndClickPause) {
    // Only the number 2 makes a statistics user: 1, 3 and a missing attribute do not. A blank
    // before the digit is accepted.
    struct Case {
        const char* body;
        bool statisticsUser, clickPauses;
    } cases[] = {
        {"<Other beStatisticUser=\"1\"/>", false, false},
        {"<Other beStatisticUser=\"2\"/>", true, false},
        {"<Other beStatisticUser=\" 2\"/>", true, false},
        {"<Other beStatisticUser=\"3\"/>", false, false},
        {"<Other/>", false, false},
        {"<Player Clickpause=\"1\"/>", false, true},
        {"<Player Clickpause=\"0\"/><Other beStatisticUser=\"2\"/>", true, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        DataFolder data;
        ASSERT_TRUE(data.Write(c.body));
        PlayerSettings settings;
        // Whatever was in the record before, the start-up load starts afresh.
        settings.SetStatisticsUser(true);
        settings.SetClickPauses(true);
        // No case has an imagepoint, so the .jpg expected below can come only from the reset, not
        // from the file.
        settings.SetSnapshotExtension(L".png");
        EXPECT_TRUE(LoadStartupSettings(data.path(), settings));
        EXPECT_EQ(settings.StatisticsUser(), c.statisticsUser);
        EXPECT_EQ(settings.ClickPauses(), c.clickPauses);
        EXPECT_EQ(settings.SnapshotExtension(), L".jpg");
    }
}

TEST(Settings, FullLoadReadsSnapshotFormatAndTags) {
    // Within an Other section a missing vtagon means on, and a missing or empty imagepoint means
    // .jpg.
    struct Case {
        const char* body;
        const wchar_t* extension;
        bool tagDisplay;
    } cases[] = {
        {"<Other imagepoint=\".bmp\"/>", L".bmp", true},
        {"<Other imagepoint=\"\" vtagon=\"0\"/>", L".jpg", false},
        {"<Other vtagon=\"1\"/>", L".jpg", true},
        {"", L".png", false},  // no section: the record keeps its values
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        DataFolder data;
        ASSERT_TRUE(data.Write(c.body));
        PlayerSettings settings;
        // Both values differ from what an Other section without attributes gives (.jpg and true).
        // The last case can thus tell values that were kept from values set to defaults.
        settings.SetSnapshotExtension(L".png");
        settings.SetTagDisplay(false);
        EXPECT_TRUE(LoadFullSettings(data.path(), settings));
        EXPECT_EQ(settings.SnapshotExtension(), c.extension);
        EXPECT_EQ(settings.TagDisplay(), c.tagDisplay);
        // Snapshots go under the shared documents folder.
        const std::wstring folder = settings.SnapshotFolder();
        // Must stop the test here, because back() on an empty string is undefined.
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(folder.back(), L'\\');
        DWORD attributes = ::GetFileAttributesW(folder.c_str());
        // Needed before the directory check: INVALID_FILE_ATTRIBUTES has all bits set, so a
        // missing folder would pass that check.
        EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
        EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
}

TEST(Settings, SavedSkipAnswersLoadBack) {
    DataFolder data;
    PlayerSettings saved;
    saved.SetSameForLater(false);
    saved.SetSkipCredits(true);
    ASSERT_TRUE(SaveInsertSettings(data.path(), saved));  // creates the file
    EXPECT_EQ(data.Attribute(L"VexoPlayer/Insert", L"DoSame"), L"0");
    EXPECT_EQ(data.Attribute(L"VexoPlayer/Insert", L"Skip"), L"1");

    // Both answers are turned round, so the values of the first save cannot pass for those of the
    // second.
    saved.SetSameForLater(true);
    saved.SetSkipCredits(false);
    ASSERT_TRUE(SaveInsertSettings(data.path(), saved));  // updates the section in place
    // A second Insert element here would mean that the save appended instead of updating.
    EXPECT_EQ(data.Count(L"Insert"), 1);

    // A new record starts with both answers true, so the false SkipCredits below must have come
    // from the file.
    PlayerSettings loaded;
    ASSERT_TRUE(LoadInsertSettings(data.path(), loaded));
    EXPECT_TRUE(loaded.SameForLater());
    EXPECT_FALSE(loaded.SkipCredits());
}

TEST(Settings, SaveAddsTheSectionAndKeepsTheRest) {
    DataFolder data;
    ASSERT_TRUE(data.Write("<Player Clickpause=\"1\"/>"));
    PlayerSettings settings;
    // Differs from the default, so the "0" found below shows that the record's value was written.
    settings.SetSkipCredits(false);
    ASSERT_TRUE(SaveInsertSettings(data.path(), settings));
    EXPECT_EQ(data.Count(L"Insert"), 1);
    EXPECT_EQ(data.Attribute(L"VexoPlayer/Insert", L"Skip"), L"0");
    EXPECT_EQ(data.Attribute(L"VexoPlayer/Player", L"Clickpause"), L"1");
}

TEST(Settings, UnparsableFileKeepsDefaultsAndIsNotOverwritten) {
    DataFolder data;
    // Insert is never closed and the last tag has no ">", so parsing fails. The zeros in it would
    // show up in the record if any part were used all the same.
    const std::string broken = "<VexoPlayer><Insert DoSame=\"0\" Skip=\"0\"></VexoPlayer";
    ASSERT_TRUE(WriteFileBytes(data.file(), broken));
    PlayerSettings settings;
    EXPECT_FALSE(LoadStartupSettings(data.path(), settings));
    EXPECT_FALSE(LoadInsertSettings(data.path(), settings));
    EXPECT_FALSE(LoadFullSettings(data.path(), settings));
    // Saving has to read the file first and gives up when it cannot, so the old content is not
    // replaced by a new template.
    EXPECT_FALSE(SaveInsertSettings(data.path(), settings));
    EXPECT_EQ(ReadFileBytes(data.file()), broken);
    EXPECT_TRUE(settings.SameForLater());
    EXPECT_TRUE(settings.SkipCredits());
    EXPECT_EQ(settings.SnapshotExtension(), L".jpg");
    // A successful full load fills in the snapshot folder. Empty means that the failed one stopped
    // before that.
    EXPECT_EQ(settings.SnapshotFolder(), L"");
}

TEST(Settings, OnlyInsertLoadAndSaveCreateTheFile) {
    DataFolder data;
    PlayerSettings settings;
    // Both loads come before anything that could create the file, so their failure is due to its
    // absence, and the check below shows that they left it absent.
    EXPECT_FALSE(LoadStartupSettings(data.path(), settings));
    EXPECT_FALSE(LoadFullSettings(data.path(), settings));
    EXPECT_FALSE(FileExists(data.file()));
    EXPECT_EQ(settings.SnapshotFolder(), L"");
}
