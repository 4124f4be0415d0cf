// The start-up parameter table: names, types, defaults and how each applies.
#include "hosts/script/not_yet_connected.h"
#include "hosts/script/startup_parameters.h"

#include <gtest/gtest.h>

using namespace vexo::script;

TEST(StartupParameters, Table) {
    // written is the spelling looked up and name the one the table holds, so their differing
    // letter case shows that the lookup ignores it. defaultNumber is 0 for string parameters.
    struct Case { const char* written; const char* name; Kind type; int defaultNumber; Applied applied; };
    const Case cases[] = {
        {"url", "URL", Kind::String, 0, Applied::Setter},
        {"AUTOPLAY", "Autoplay", Kind::Integer, 1, Applied::Direct},
        {"mute", "Mute", Kind::Integer, 0, Applied::Direct},
        {"ShowControl", "Showcontrol", Kind::Integer, 1, Applied::Direct},
        {"volume", "Volume", Kind::Integer, 100, Applied::Direct},
        {"numloop", "NumLoop", Kind::Integer, 0, Applied::Direct},
        {"soundtrack", "SoundTrack", Kind::Integer, 0, Applied::Direct},
        {"skipbegin", "SkipBegin", Kind::Integer, 0, Applied::Direct},
        {"SKIPEND", "SkipEnd", Kind::Integer, 0, Applied::Direct},
        {"enabletextad", "EnableTextAd", Kind::Integer, 1, Applied::Direct},
        {"nextwebpage", "NextWebPage", Kind::String, 0, Applied::Setter},
        {"vexoadurl", "VexoAdUrl", Kind::String, 0, Applied::Setter},
        {"vexotextadurl", "VexoTextAdUrl", Kind::String, 0, Applied::Setter},
        {"ID", "id", Kind::String, 0, Applied::ElementName},
        {"_CX", "_cx", Kind::Integer, 5080, Applied::ControlExtent},
    };
    for (const Case& c : cases) {
        const StartupParameter* p = FindStartupParameter(c.written);
        ASSERT_NE(p, nullptr) << c.written;
        EXPECT_STREQ(p->name, c.name);
        EXPECT_EQ(p->type, c.type) << c.name;
        EXPECT_EQ(p->defaultNumber, c.defaultNumber) << c.name;
        EXPECT_EQ(p->applied, c.applied) << c.name;
    }
    // Ordinary attributes of the element are not parameters and must give null. So must Duration,
    // which is a script property but cannot be given at start-up.
    for (const char* other : {"width", "type", "src", "", "Duration"})
        EXPECT_EQ(FindStartupParameter(other), nullptr) << other;
    EXPECT_EQ(FindStartupParameter(nullptr), nullptr);
}

TEST(StartupParameters, ValuesByType) {
    const StartupParameter* volume = FindStartupParameter("Volume");
    const StartupParameter* url = FindStartupParameter("URL");
    ASSERT_TRUE(volume && url);
    EXPECT_EQ(StartupValue(*volume, "250").number, 250);  // not clamped
    // Text that holds no number gives 0, not the default of 100.
    EXPECT_EQ(StartupValue(*volume, "x").number, 0);
    // String values go through percent decoding, so %20 arrives as a space.
    EXPECT_EQ(StartupValue(*url, "a%20b").text, L"a b");
    EXPECT_TRUE(url->ignoreEmpty);
}

TEST(StartupParameters, UnappliedOnesAreListedAsNotYetConnected) {
    for (const StartupParameter& p : kStartupParameters) {
        // Direct and Setter parameters carry an apply operation once connected. The other ways of
        // applying, such as ElementName and ControlExtent, must have none.
        const bool controllerSide = p.applied == Applied::Direct || p.applied == Applied::Setter;
        if (controllerSide) {
            // Both sides are flags, so the test fails for a parameter that lacks its operation
            // unlisted, and equally for a connected one that is still listed.
            EXPECT_EQ(p.apply == nullptr, StartupParameterNotYetConnected(p.name)) << p.name;
        }
        else {
            EXPECT_EQ(p.apply, nullptr) << p.name;
        }
    }
}
