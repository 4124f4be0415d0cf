// Documents from pages and servers must not make the parser fetch anything:
// external DTDs and entities point at a listener that must see no connection.
#include "platform/text.h"
#include "services/xml/dispatch_call.h"
#include "services/xml/xml_doc.h"
#include "tests/support/temp_dir.h"
#include "tests/xml/loopback_listener.h"

#include <gtest/gtest.h>

#include <winsock2.h>

using namespace vexo;
using vexo::test::LoopbackListener;

namespace {

bool BoolProperty(IDispatch* dom, const wchar_t* name, bool& value) {
    Variant answer;
    if (FAILED(GetProperty(dom, name, answer.get())) || answer.type() != VT_BOOL) return false;
    value = answer.ref().boolVal == VARIANT_TRUE;
    return true;
}

// Connects to the listener once, as a fetching parser would.
bool ConnectOnce(unsigned short port) {
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return false;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::closesocket(s);
    return ok;
}

}  // namespace

TEST(XmlExternal, ListenerCountsAConnection) {
    // The probe of the tests below: it does see a client that connects.
    LoopbackListener listener;
    ASSERT_NE(listener.port(), 0);
    ASSERT_TRUE(ConnectOnce(listener.port()));
    EXPECT_EQ(listener.StopAndCount(), 1);
}

TEST(XmlExternal, CreatedDocumentsParseSynchronouslyWithoutExternals) {
    CXmlDoc doc;
    ASSERT_TRUE(doc.Create());
    struct Expected {
        const wchar_t* name;
        bool value;
    } expected[] = {{L"async", false}, {L"resolveExternals", false}, {L"validateOnParse", false}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        bool value = !e.value;
        ASSERT_TRUE(BoolProperty(doc.Object(), e.name, value));
        EXPECT_EQ(value, e.value);
    }
}

TEST(XmlExternal, ExternalDtdsAndEntitiesAreNeverFetched) {
    test::TempDir dir;
    // A local file an entity may name: its text must not reach the document.
    ASSERT_TRUE(test::WriteFileBytes(dir.File(L"secret.txt"), "SECRET-TEXT"));
    struct Case {
        const char* name;
        const wchar_t* format;  // %d: the listener's port, %ls: the temp folder, %%: a %
    } cases[] = {
        {"external DTD", L"<!DOCTYPE r SYSTEM \"http://127.0.0.1:%d/r.dtd\"><r>%ls</r>"},
        {"external entity",
         L"<!DOCTYPE r [<!ENTITY e SYSTEM \"http://127.0.0.1:%d/e.xml\">]><r>&e;%ls</r>"},
        {"parameter entity",
         L"<!DOCTYPE r [<!ENTITY %% p SYSTEM \"http://127.0.0.1:%d/p.dtd\"> %%p;]><r>%ls</r>"},
        {"entity on a local file",
         L"<!DOCTYPE r [<!ENTITY e SYSTEM \"http://127.0.0.1:%d/\">"
         L"<!ENTITY f SYSTEM \"%ls\\secret.txt\">]><r>&f;</r>"},
    };
    for (bool fromFile : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fromFile ? " (file)" : " (text)"));
            LoopbackListener listener;
            ASSERT_NE(listener.port(), 0);
            std::wstring xml =
                FormatW(c.format, static_cast<int>(listener.port()), dir.path().c_str());

            CXmlDoc doc;
            ASSERT_TRUE(doc.Create());
            bool loaded;
            if (fromFile) {
                const std::wstring path = dir.File(L"doc.xml");
                ASSERT_TRUE(test::WriteFileBytes(path, ToBytes(xml, CP_UTF8)));
                loaded = doc.Load(path);
            } else {
                loaded = doc.LoadXml(xml);
            }
            EXPECT_EQ(listener.StopAndCount(), 0);
            // Loaded or refused, the parser did not read the file either, and
            // the document is ready for the next text.
            if (loaded) {
                EXPECT_EQ(doc.GetXml().find(L"SECRET-TEXT"), std::wstring::npos);
            }
            EXPECT_TRUE(doc.LoadXml(L"<next/>"));
        }
    }
}
