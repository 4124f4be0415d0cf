// Documents written to files and read back; broken and missing files.
#include "platform/text.h"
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

// Create has to come before Load, and the && skips Load when Create fails. A successful Load also
// gives the document the path that a later Save without arguments uses.
bool Open(CXmlDoc& doc, const std::wstring& path) { return doc.Create() && doc.Load(path); }

}  // namespace

TEST(XmlFile, BuiltDocumentSavesAndLoadsBack) {
    TempDir dir;
    const std::wstring path = dir.File(L"built.xml");
    {
        // The inner scope releases the document and its nodes before the file is opened again, so
        // the checks below see what reached the disk and nothing held in memory.
        CXmlDoc doc;
        ASSERT_TRUE(doc.Create());
        ASSERT_TRUE(doc.LoadXml(L"<?xml version=\"1.0\" encoding=\"UTF-8\" ?><root/>"));
        CXmlNode root;
        ASSERT_TRUE(doc.GetDocumentElement(root));
        CXmlNode item;
        // A created element is not yet part of the tree. The attributes set on it here travel with
        // it when AppendChild attaches it to the root.
        ASSERT_TRUE(doc.CreateElement(L"item", item));
        ASSERT_TRUE(item.SetAttribute(L"name", L"first"));
        ASSERT_TRUE(item.SetAttribute(L"count", -42));
        ASSERT_TRUE(root.AppendChild(item));
        EXPECT_EQ(item.GetTagName(), L"item");  // the wrapper holds the appended node
        ASSERT_TRUE(doc.Save(path));
    }
    CXmlDoc back;
    ASSERT_TRUE(Open(back, path));
    EXPECT_EQ(back.GetFilePath(), path);
    CXmlNode item;
    ASSERT_TRUE(back.SelectSingleNode(L"root/item", item));
    EXPECT_EQ(item.GetAttribute(L"name"), L"first");
    EXPECT_EQ(item.GetAttribute(L"count"), L"-42");  // integers are stored as decimal text
    EXPECT_EQ(item.GetAttributeInt(L"count", 0), -42);
}

TEST(XmlFile, SaveWithoutPathWritesBackToTheLoadedFile) {
    TempDir dir;
    const std::wstring path = dir.File(L"edit.xml");
    ASSERT_TRUE(WriteFileBytes(path, "<root><item keep=\"1\" drop=\"2\"/></root>"));
    {
        CXmlDoc doc;
        // Loading through Open is what makes the bare Save below possible; a document filled by
        // LoadXml alone has no path and is refused.
        ASSERT_TRUE(Open(doc, path));
        CXmlNode item;
        ASSERT_TRUE(doc.SelectSingleNode(L"root/item", item));
        ASSERT_TRUE(item.RemoveAttribute(L"drop"));
        ASSERT_TRUE(item.SetAttribute(L"keep", L"changed"));
        ASSERT_TRUE(doc.Save());
    }
    CXmlDoc back;
    ASSERT_TRUE(Open(back, path));
    CXmlNode item;
    ASSERT_TRUE(back.SelectSingleNode(L"root/item", item));
    EXPECT_EQ(item.GetAttribute(L"keep"), L"changed");
    // The removed attribute held 2, so getting the fallback -1 shows that it is gone from the file
    // and not merely unchanged.
    EXPECT_EQ(item.GetAttributeInt(L"drop", -1), -1);
}

TEST(XmlFile, ChineseTextSurvivesUtf8Files) {
    const std::wstring text = L"正在缓冲：映旋提示";
    TempDir dir;
    const std::wstring written = dir.File(L"written.xml");
    // The bytes are put together by hand instead of with Save, so reading is tested on its own and
    // a matching mistake in both directions cannot hide.
    ASSERT_TRUE(WriteFileBytes(written, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r name=\"" +
                                            ToBytes(text, CP_UTF8) + "\">" +
                                            ToBytes(text, CP_UTF8) + "</r>"));
    CXmlDoc doc;
    ASSERT_TRUE(Open(doc, written));
    CXmlNode r;
    ASSERT_TRUE(doc.SelectSingleNode(L"r", r));
    EXPECT_EQ(r.GetAttribute(L"name"), text);
    EXPECT_EQ(r.GetText(), text);

    // And the other way: what we save is UTF-8 on disk and reads back equal.
    ASSERT_TRUE(r.SetAttribute(L"again", text + L"2"));
    const std::wstring saved = dir.File(L"saved.xml");
    ASSERT_TRUE(doc.Save(saved));
    // Looks at the raw bytes because a reload alone would also succeed if the text had been stored
    // in another encoding or as character references.
    EXPECT_NE(ReadFileBytes(saved).find(ToBytes(text + L"2", CP_UTF8)), std::string::npos);
    CXmlDoc back;
    ASSERT_TRUE(Open(back, saved));
    ASSERT_TRUE(back.SelectSingleNode(L"r", r));
    EXPECT_EQ(r.GetAttribute(L"again"), text + L"2");
}

// One document object goes through all the failing loads, so each step also checks that the
// failure before it left nothing behind that breaks the next.
TEST(XmlFile, MissingAndMalformedFilesFailAndLeaveTheDocumentUsable) {
    TempDir dir;
    const std::wstring broken = dir.File(L"broken.xml");
    // The open element has no end tag, which makes the text ill-formed rather than merely
    // unexpected.
    const std::string brokenBytes = "<root><open></root>";
    ASSERT_TRUE(WriteFileBytes(broken, brokenBytes));

    CXmlDoc doc;
    ASSERT_TRUE(doc.Create());
    EXPECT_FALSE(doc.Load(dir.File(L"absent.xml")));
    EXPECT_FALSE(doc.Load(broken));
    EXPECT_EQ(doc.GetFilePath(), L"");  // only a successful load names the file
    EXPECT_FALSE(doc.LoadXml(L"<root><open></root>"));
    EXPECT_FALSE(doc.LoadXml(L""));

    // A failed load leaves no path to save to: the broken file stays as it was.
    EXPECT_FALSE(doc.Save());
    EXPECT_EQ(ReadFileBytes(broken), brokenBytes);

    // After four failed loads the same object must still take a good text without another Create.
    ASSERT_TRUE(doc.LoadXml(L"<ok/>"));
    CXmlNode ok;
    EXPECT_TRUE(doc.SelectSingleNode(L"ok", ok));
}

// The refused saves come first, and the last one succeeds with the same document, so the refusals
// are due to the path and not to the content.
TEST(XmlFile, SaveNeedsAPathAndAWritableFolder) {
    TempDir dir;
    CXmlDoc doc;
    ASSERT_TRUE(doc.Create());
    ASSERT_TRUE(doc.LoadXml(L"<made-in-memory/>"));
    EXPECT_FALSE(doc.Save());  // never loaded from a file
    EXPECT_FALSE(doc.Save(L""));
    EXPECT_FALSE(doc.Save(dir.File(L"no-such-folder\\x.xml")));
    // Save must not create missing folders on the way to its target.
    EXPECT_FALSE(FileExists(dir.File(L"no-such-folder")));
    EXPECT_TRUE(doc.Save(dir.File(L"x.xml")));
    EXPECT_TRUE(FileExists(dir.File(L"x.xml")));
}

TEST(XmlFile, SelectionsListsAndChildren) {
    CXmlDoc doc;
    ASSERT_TRUE(doc.Create());
    // The other element sits between the second and third e, so a position in the selection
    // differs from a position among the children: the third e is item 2 of the selection but child
    // 3. The text has no blanks between elements that could count as extra text nodes.
    ASSERT_TRUE(doc.LoadXml(
        L"<list><e v=\"1\">a</e><e v=\"2\">b</e><other/><e v=\"3\">c</e></list>"));
    CXmlNode list;
    ASSERT_TRUE(doc.SelectSingleNode(L"list", list));

    CXmlNodeList entries;
    ASSERT_TRUE(list.SelectNodes(L"e", entries));
    ASSERT_EQ(entries.GetLength(), 3);
    CXmlNode entry;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(entries.GetItem(i, entry));
        // The v values rise in document order, so i + 1 also checks the order of the list: item 0
        // has v 1, item 2 has v 3.
        EXPECT_EQ(entry.GetAttributeInt(L"v", 0), i + 1);
    }
    // Indexes run from 0 to 2. The entry still holds the last e here, which gives the emptiness
    // check below something to prove.
    EXPECT_FALSE(entries.GetItem(3, entry));
    EXPECT_TRUE(entry.IsEmpty());  // a failed lookup empties the out wrapper
    EXPECT_FALSE(entries.GetItem(-1, entry));

    CXmlNodeList children;
    ASSERT_TRUE(list.GetChildNodes(children));
    EXPECT_EQ(children.GetLength(), 4);
    // The text of an element joins that of its descendants: a, b and c, with nothing from the
    // empty other element.
    EXPECT_EQ(list.GetText(), L"abc");
    EXPECT_EQ(list.GetTagName(), L"list");
    EXPECT_NE(doc.GetXml().find(L"<other/>"), std::wstring::npos);

    CXmlNode root;
    ASSERT_TRUE(doc.GetDocumentElement(root));
    EXPECT_EQ(root.GetTagName(), L"list");
    // A node may be its own out-parameter (walking down a path).
    ASSERT_TRUE(root.SelectSingleNode(L"other", root));
    EXPECT_EQ(root.GetTagName(), L"other");
}

TEST(XmlFile, SelectionsMatchingNothing) {
    CXmlDoc doc;
    ASSERT_TRUE(doc.Create());
    ASSERT_TRUE(doc.LoadXml(L"<root><a/></root>"));
    CXmlNode root;
    ASSERT_TRUE(doc.SelectSingleNode(L"root", root));

    CXmlNodeList none;
    EXPECT_TRUE(root.SelectNodes(L"missing", none));  // an empty list is still a list
    EXPECT_EQ(none.GetLength(), 0);
    CXmlNode item;
    EXPECT_FALSE(none.GetItem(0, item));

    // Starts as a filled wrapper, so being empty afterwards must be the work of the failed lookup.
    CXmlNode found = root;
    EXPECT_FALSE(root.SelectSingleNode(L"missing", found));
    EXPECT_TRUE(found.IsEmpty());
    EXPECT_EQ(root.GetLastResult(), E_FAIL);  // success without a node counts as E_FAIL
    EXPECT_FALSE(doc.SelectSingleNode(L"nothing/here", found));
    EXPECT_EQ(doc.GetLastResult(), E_FAIL);
}
