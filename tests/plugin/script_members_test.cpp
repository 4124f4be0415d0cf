// The member table as a page meets it through the plug-in: exactly the
// names of the interface answer, in any letter case, with their access.
#include "hosts/script/not_yet_connected.h"
#include "hosts/script/script_members.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

using namespace vexo::script;

namespace {

// Names are in lower case, as the table's pluginName is. vexotextadurl and enabletextad stand here
// and among the methods too, so 24 properties and 16 methods make 24 + 16 - 2 = 38 table entries.
const std::set<std::string> kProperties = {
    "url", "autoplay", "mute", "showcontrol", "full", "volume", "duration", "downrate",
    "canseek", "currentpos", "numloop", "version", "playstate", "hwnd", "maininfo", "viewframe",
    "soundtrack", "downpercent", "bufferpercent", "parentwnd", "nextwebpage", "vexoadurl",
    "vexotextadurl", "enabletextad"};
const std::set<std::string> kWritable = {
    "url", "autoplay", "mute", "showcontrol", "full", "volume", "currentpos", "numloop",
    "viewframe", "soundtrack", "parentwnd", "nextwebpage", "vexoadurl", "vexotextadurl", "enabletextad"};
const std::set<std::string> kMethods = {
    "play", "pause", "stop", "adjustvideo", "getclipsize", "get_rate", "get_curtaskprocess",
    "callfunction", "startnextdown", "vexotextadurl", "enabletextad", "get_audiostreamnum",
    "set_audiostream", "set_vxmplus_tagid", "vxmreadmovielist", "vxmreadtag"};

// The cast to unsigned char is needed because toupper is undefined for negative values other than
// EOF, which a plain char can hold.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
// Raises every second letter beginning with the first, so "playstate" becomes "PlAyStAtE".
std::string Mixed(std::string s) {
    for (std::size_t i = 0; i < s.size(); i += 2) s[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
    return s;
}

}  // namespace

// Comparing whole sets catches a name too many as well as one too few. A new table entry therefore
// has to be added to the lists above, and the bounds and totals of the next test change with it.
TEST(ScriptMembers, NameSetsAreThoseOfTheInterface) {
    std::set<std::string> properties, readable, writable, methods;
    for (const ScriptMember& m : kScriptMembers) {
        if (m.property != Kind::None) properties.insert(m.pluginName);
        if (m.readable) readable.insert(m.pluginName);
        if (m.writable) writable.insert(m.pluginName);
        if (m.method) methods.insert(m.pluginName);
    }
    std::set<std::string> expectedReadable = kProperties;
    // These two are the write-only properties; every other property can be read.
    expectedReadable.erase("vexotextadurl");
    expectedReadable.erase("enabletextad");
    EXPECT_EQ(properties, kProperties);
    EXPECT_EQ(readable, expectedReadable);
    EXPECT_EQ(writable, kWritable);
    EXPECT_EQ(methods, kMethods);
}

TEST(ScriptMembers, IdentifiersRunOneToThirtyEightInTableOrder) {
    // Identifiers are the table index plus one, so the entry at index 0 has 1 and the last has 38.
    // Inserting or moving an entry would renumber those after it.
    for (std::size_t i = 0; i < kScriptMemberCount; ++i) {
        EXPECT_EQ(kScriptMembers[i].dispid, static_cast<int>(i + 1)) << kScriptMembers[i].comName;
        EXPECT_EQ(FindMemberById(static_cast<int>(i + 1)), &kScriptMembers[i]);
    }
    // 0 and 39 lie just outside the range on either side, and must give null and not a
    // neighbouring entry.
    EXPECT_EQ(FindMemberById(0), nullptr);
    EXPECT_EQ(FindMemberById(39), nullptr);
    // Counting each getter and putter of the dispatch interface as one member.
    int dispatchMembers = 0;
    for (const ScriptMember& m : kScriptMembers) {
        // An entry whose COM name begins with get_ or set_ is a method despite its name and counts
        // once, as does any entry without a property kind.
        const bool isProperty = std::string(m.comName).rfind("get_", 0) != 0 && std::string(m.comName).rfind("set_", 0) != 0 &&
                                m.property != Kind::None;
        // A property counts once for each direction of access. With 22 readable and 15 writable
        // properties and the 14 methods that are not also properties, the sum is 22 + 15 + 14 =
        // 51.
        dispatchMembers += isProperty ? (m.readable ? 1 : 0) + (m.writable ? 1 : 0) : 1;
    }
    EXPECT_EQ(dispatchMembers, 51);
}

TEST(ScriptMembers, EveryNameAnswersInAnyLetterCase) {
    for (const ScriptMember& m : kScriptMembers) {
        const std::string name = m.pluginName;
        // The lookup is given a name already lowered by LowerAnsi. The COM name must lead to the
        // same entry too, so its lowered form has to match the plug-in name.
        for (const std::string& written : {name, Upper(name), Mixed(name), std::string(m.comName)})
            EXPECT_EQ(FindPluginMember(LowerAnsi(written)), &m) << written;
    }
    // "plays" and "urll" are one letter longer than real names, so a match on the beginning alone
    // would fail here. "statechanged" is the name of an event and not of a member.
    for (const char* unknown : {"", "plays", "urll", "ivexoctrl", "statechanged"})
        EXPECT_EQ(FindPluginMember(LowerAnsi(unknown)), nullptr) << unknown;
}

TEST(ScriptMembers, AccessAndOperationsAgree) {
    for (const ScriptMember& m : kScriptMembers) {
        SCOPED_TRACE(m.pluginName);
        // A table entry may not carry an operation that its access flags rule out, so a getter
        // without the readable flag fails here, and likewise for put and call.
        if (!m.readable) {
            EXPECT_EQ(m.get, nullptr);
        }
        if (!m.writable) {
            EXPECT_EQ(m.put, nullptr);
        }
        if (!m.method) {
            EXPECT_EQ(m.call, nullptr);
        }
        if (m.readable || m.writable) {
            EXPECT_NE(m.property, Kind::None);
        }
        // The argument kind describes a method call only. The value written to a property is
        // converted by its property kind instead.
        if (!m.method) {
            EXPECT_EQ(m.argument, Argument::None);
        }
        // A member lacks an operation its access needs exactly when it is
        // listed as not yet connected.
        const bool lacking = (m.readable && !m.get) || (m.writable && !m.put) || (m.method && !m.call);
        // Equality of the two flags checks both directions: an operation that is missing but not
        // listed fails, and so does one that has been connected while its name is still on the
        // list. Connecting a member therefore means taking it off the list as well.
        EXPECT_EQ(lacking, MemberNotYetConnected(m.pluginName));
    }
    // The loop above starts from the table, so it would not notice a list entry that names no
    // member; this one starts from the list.
    for (std::size_t i = 0; i < kMembersNotYetConnectedCount; ++i)
        EXPECT_NE(FindPluginMember(kMembersNotYetConnected[i]), nullptr) << kMembersNotYetConnected[i];
}

TEST(ScriptMembers, KindsOfArgumentsAndResults) {
    // An entry that is both a property and a method has separate kinds for each use. enabletextad
    // takes any convertible value when written as a property, but only a true integer when called.
    struct Case { const char* name; Kind property; Argument argument; Kind result; };
    const Case cases[] = {
        {"url", Kind::String, Argument::None, Kind::None},
        {"volume", Kind::Integer, Argument::None, Kind::None},
        {"version", Kind::String, Argument::None, Kind::None},
        {"callfunction", Kind::None, Argument::String, Kind::String},
        {"get_rate", Kind::None, Argument::None, Kind::Integer},
        {"adjustvideo", Kind::None, Argument::Integer, Kind::None},
        {"enabletextad", Kind::Integer, Argument::StrictInteger, Kind::None},
        {"vexotextadurl", Kind::String, Argument::String, Kind::None},
        {"vxmreadtag", Kind::None, Argument::String, Kind::String},
    };
    for (const Case& c : cases) {
        const ScriptMember* m = FindPluginMember(c.name);
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_EQ(m->property, c.property) << c.name;
        EXPECT_EQ(m->argument, c.argument) << c.name;
        EXPECT_EQ(m->result, c.result) << c.name;
    }
}
