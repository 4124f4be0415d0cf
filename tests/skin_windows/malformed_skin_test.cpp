// A broken skin file leaves the player without a tree and without windows,
// and a comment before the main view does not stop it from loading.
#include "tests/skin_windows/player_tree.h"

#include "skin/skin_store.h"

using namespace vexo;
using namespace vexo::test;

namespace {

class MalformedSkin : public PlayerWindowTest {
protected:
    // Writes the text as the skin file and loads it at 640 x 360. The store is released first so
    // that one case does not depend on the load before it. With null nothing is written, and the
    // folder stays as it was.
    bool LoadText(const char* xml) {
        ReleaseSkinStore();
        if (xml) {
            EXPECT_TRUE(folder_.WriteSkin(xml));
        }
        return tree_.Load(folder_.installDir(), 640, 360);
    }
    SkinFolder folder_;
    PlayerTree tree_;
};

// Width 1 is the full width and height -40 is the parent's height less 40, so at 640 x 360 playWnd
// becomes 640 x 320.
constexpr char kMainView[] =
    "<view><subview id='playWnd' x='0' y='0' width='1' height='-40'>"
    "<subview id='videownd' x='0' y='0' width='1' height='1' horizontal='stretch' vertical='stretch'/>"
    "</subview></view>";

// The cases share one folder and one tree. The missing-file case must stay first, because later
// cases leave a skin file behind. The last case has a view, but its id keeps it from being the
// main one.
TEST_F(MalformedSkin, FailsWithoutAnythingMade) {
    struct Case {
        const char* what;
        const char* xml;  // null: no file
    } cases[] = {
        {"missing file", nullptr},
        {"truncated XML", "<skin><template/><views><view><subview id='playWnd' x='0'"},
        {"no template", "<skin><views><view><subview id='playWnd'/></view></views></skin>"},
        {"no views", "<skin><template/></skin>"},
        {"no view without an id", "<skin><template/><views><view id='2t3dWnd'><subview id='playWnd'/></view></views></skin>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(LoadText(c.xml));
        EXPECT_EQ(tree_.root().ChildCount(), 0u);
        EXPECT_EQ(tree_.registry().size(), 0u);
        EXPECT_EQ(tree_.play(), nullptr);
    }
}

// The comment is the first child node of views, so taking the first node as the main view would
// fail here.
TEST_F(MalformedSkin, ACommentFirstInViewsIsNotTheMainView) {
    std::string xml = std::string("<skin><template/><views><!-- the player's view follows -->") + kMainView +
                      "</views></skin>";
    ASSERT_TRUE(LoadText(xml.c_str()));
    ASSERT_NE(tree_.play(), nullptr);
    ASSERT_NE(tree_.video(), nullptr);
    EXPECT_EQ(tree_.WindowRect(L"playWnd"), (SkinRect{0, 0, 640, 320}));
}

}  // namespace
