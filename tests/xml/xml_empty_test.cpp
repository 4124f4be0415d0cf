// Wrappers that hold no object answer every call with a failure, not a crash.
#include "services/xml/xml_doc.h"
#include "services/xml/xml_node_list.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace vexo;

// Each getter or setter runs on the same empty node, and the last result is read back after it.
// Where several calls share one check, the check shows that none of them left a different code,
// not that each one set it.
TEST(XmlEmptyWrapper, NodeFailsEveryCallWithInvalidArg) {
    CXmlNode empty;
    CXmlNode node;
    CXmlNodeList list;
    // Captures by reference, so every use reads the code as it stands at that moment.
    auto invalid = [&] { return empty.GetLastResult() == E_INVALIDARG; };

    EXPECT_FALSE(empty.SelectSingleNode(L"a", node));
    EXPECT_TRUE(invalid());
    EXPECT_FALSE(empty.SelectNodes(L"a", list));
    EXPECT_TRUE(invalid());
    EXPECT_FALSE(empty.GetChildNodes(list));
    EXPECT_TRUE(invalid());
    EXPECT_EQ(empty.GetTagName(), L"");
    EXPECT_TRUE(invalid());
    EXPECT_EQ(empty.GetText(), L"");
    EXPECT_EQ(empty.GetAttribute(L"a"), L"");
    // The fallbacks 5, 6, true and 2.5 all differ from zero or false, so a getter that ignored its
    // default would be noticed.
    EXPECT_EQ(empty.GetAttributeInt(L"a", 5), 5);
    EXPECT_EQ(empty.GetAttributeHex(L"a", 6u), 6u);
    EXPECT_TRUE(empty.GetAttributeBool(L"a", true));
    EXPECT_DOUBLE_EQ(empty.GetAttributeFloat(L"a", 2.5), 2.5);
    EXPECT_TRUE(invalid());
    EXPECT_FALSE(empty.SetAttribute(L"a", L"x"));
    EXPECT_FALSE(empty.SetAttribute(L"a", 1));
    EXPECT_FALSE(empty.RemoveAttribute(L"a"));
    EXPECT_TRUE(invalid());
    // Both were out-parameters of failed calls and must not have picked up an object on the way.
    EXPECT_TRUE(node.IsEmpty());
    EXPECT_TRUE(list.IsEmpty());
}

TEST(XmlEmptyWrapper, ListFailsEveryCallWithInvalidArg) {
    CXmlNodeList empty;
    CXmlNode node;
    // A length of 0 would also fit a selection without matches; the last result is what tells the
    // two apart.
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_EQ(empty.GetLastResult(), E_INVALIDARG);
    EXPECT_FALSE(empty.GetItem(0, node));
    EXPECT_EQ(empty.GetLastResult(), E_INVALIDARG);
}

TEST(XmlEmptyWrapper, DocumentNeverCreatedFailsEveryCall) {
    test::TempDir dir;
    const std::wstring file = dir.File(L"a.xml");
    // The file exists and is well formed, so a failing Load can only come from the missing Create.
    ASSERT_TRUE(test::WriteFileBytes(file, "<a/>"));
    CXmlDoc doc;
    CXmlNode node;
    EXPECT_FALSE(doc.Load(file));
    EXPECT_FALSE(doc.LoadXml(L"<a/>"));
    EXPECT_FALSE(doc.LoadXmlBytes("<a/>"));
    EXPECT_FALSE(doc.Save(file));
    EXPECT_EQ(doc.GetXml(), L"");
    EXPECT_EQ(doc.GetLastResult(), E_INVALIDARG);
    EXPECT_FALSE(doc.GetDocumentElement(node));
    EXPECT_EQ(doc.GetLastResult(), E_INVALIDARG);
    EXPECT_FALSE(doc.CreateElement(L"a", node));
    EXPECT_FALSE(doc.SelectSingleNode(L"a", node));
    EXPECT_EQ(doc.GetLastResult(), E_INVALIDARG);
    // The refused Save must not have emptied or rewritten the existing file.
    EXPECT_EQ(test::ReadFileBytes(file), "<a/>");
}

TEST(XmlEmptyWrapper, AppendingNothingFailsAndKeepsTheParent) {
    CXmlDoc doc;
    ASSERT_TRUE(doc.Create());
    ASSERT_TRUE(doc.LoadXml(L"<root/>"));
    CXmlNode root;
    ASSERT_TRUE(doc.GetDocumentElement(root));
    CXmlNode nothing;
    // The code is recorded on the parent that was called, and the parent keeps its element.
    EXPECT_FALSE(root.AppendChild(nothing));
    EXPECT_EQ(root.GetLastResult(), E_INVALIDARG);
    EXPECT_EQ(root.GetTagName(), L"root");

    // And an empty parent cannot take a real child; the child stays intact.
    CXmlNode child;
    ASSERT_TRUE(doc.CreateElement(L"child", child));
    CXmlNode noParent;
    EXPECT_FALSE(noParent.AppendChild(child));
    EXPECT_EQ(child.GetTagName(), L"child");
}
