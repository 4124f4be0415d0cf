// The browser's side as a plug-in sees it, through the function table the
// page host hands to NP_Initialize: the page's windows and frames, the
// location, the element, identifiers, values, reference counts, the page
// event, and the functions the page host does not offer.
#include "hosts/npapi/np_variant.h"
#include "tools/pagehost/browser_functions.h"
#include "tools/pagehost/browser_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>

using namespace vexo::pagehost;

namespace {

constexpr char kTopUrl[] = "http://127.0.0.1/top.html";

// The text must match the plug-in's format to the character, tabs included, because the page host
// compares the script instead of running it.
std::string StateScript(int state, const char* name) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "var evt = document.createEvent('Events');\t\t\t\t\t evt.initEvent('statechanged', true, true);"
                  "\t\t\t\t\t evt.state = %d;%s.dispatchEvent(evt);",
                  state, name);
    return text;
}

// Each test calls the browser through b_, as a plug-in would, and then inspects session_ and
// lines_ for the effect. The session's log callback writes to lines_, which is declared before
// session_ and so outlives it during destruction.
class BrowserSessionTest : public ::testing::Test {
protected:
    // A session is current only if no other one is alive. make_unique builds the new session
    // before the assignment drops the old, so a test that opens twice must reset session_ in
    // between or the assertion here fails.
    void Open(int frames, const char* elementName = "player") {
        PageSetup setup;
        setup.topUrl = kTopUrl;
        setup.frames = frames;
        setup.elementName = elementName;
        setup.elementType = "application/vexo-plugin";
        session_ = std::make_unique<BrowserSession>(setup, [this](const std::string& line) { lines_.push_back(line); });
        session_->AttachInstance(&npp_);
        ASSERT_TRUE(session_->current());
    }
    NPIdentifier Id(const char* name) { return b_.getstringidentifier(name); }
    // An object-valued property, with the reference the caller gets.
    NPObject* ObjectOf(NPObject* object, const char* name) {
        // The reference that came with the value passes to the caller, who must release it. A
        // value of another type is released here, and the caller gets null just as for a failed
        // read.
        NPVariant v;
        if (!b_.getproperty(&npp_, object, Id(name), &v)) return nullptr;
        if (NPVARIANT_IS_OBJECT(v)) return NPVARIANT_TO_OBJECT(v);
        b_.releasevariantvalue(&v);
        return nullptr;
    }
    std::string StringOf(NPObject* object, const char* name) {
        NPVariant v;
        if (!b_.getproperty(&npp_, object, Id(name), &v)) return "(failed)";
        // Copies by length, since an NPString need not end in a zero, and does so before the
        // release below gives the characters back.
        std::string text = NPVARIANT_IS_STRING(v)
                               ? std::string(v.value.stringValue.UTF8Characters, v.value.stringValue.UTF8Length)
                               : "(not a string)";
        b_.releasevariantvalue(&v);
        return text;
    }
    // The caller owns one reference to the result and must release it, or the live counts checked
    // after ReleasePage do not reach zero.
    NPObject* Window() {
        NPObject* window = nullptr;
        EXPECT_EQ(b_.getvalue(&npp_, NPNVWindowNPObject, &window), NPERR_NO_ERROR);
        return window;
    }
    // Compares whole lines, so a test has to give the exact text, prefix included.
    bool Logged(const std::string& line) const {
        return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    }

    NPNetscapeFuncs b_ = BrowserFunctions();
    NPP_t npp_{};
    std::vector<std::string> lines_;
    std::unique_ptr<BrowserSession> session_;
};

TEST_F(BrowserSessionTest, HandsOverATableOfTheFullSize) {
    EXPECT_EQ(b_.size, kNpNetscapeFuncsMinSize);
    EXPECT_EQ(NpMajorVersion(b_.version), 0);
    // Reads the table as an array of pointers starting at its first function. The 4 bytes taken
    // off are the two 16-bit fields size and version in front of it; the division drops any
    // padding.
    const void* const* entries = reinterpret_cast<const void* const*>(&b_.geturl);
    for (size_t i = 0; i < (sizeof b_ - 4) / sizeof(void*); ++i) EXPECT_NE(entries[i], nullptr) << "entry " << i;
}

TEST_F(BrowserSessionTest, LeadsFromAnyFrameToTheTopWindowAndItsAddress) {
    // 0 is a page that is itself the top window, 1 a single frame, and 3 shows that the walk
    // passes through the windows in between.
    for (int frames : {0, 1, 3}) {
        lines_.clear();
        Open(frames);
        NPObject* window = Window();
        ASSERT_NE(window, nullptr);
        NPObject* own = ObjectOf(window, "location");
        EXPECT_EQ(StringOf(own, "href"), frames ? FrameUrl(kTopUrl, frames) : kTopUrl)
            << "the page's own window, " << frames << " frame(s) deep";
        b_.releaseobject(own);
        int depth = 0;
        for (;;) {
            NPObject* parent = ObjectOf(window, "parent");
            ASSERT_NE(parent, nullptr);
            // The top window is its own parent, which is what ends the walk. The comparison still
            // leaves an extra reference to give back.
            if (parent == window) {
                b_.releaseobject(parent);
                break;
            }
            // Lets go of the child before moving up, so that the loop holds one reference at a
            // time. With 3 frames it moves three times and ends with depth 3 and a reference to
            // the top window alone.
            b_.releaseobject(window);
            window = parent;
            ++depth;
        }
        EXPECT_EQ(depth, frames);
        NPObject* top = ObjectOf(window, "top");
        EXPECT_EQ(top, window);
        b_.releaseobject(top);
        NPObject* location = ObjectOf(window, "location");
        ASSERT_NE(location, nullptr);
        EXPECT_EQ(StringOf(location, "href"), kTopUrl);
        b_.releaseobject(location);
        b_.releaseobject(window);
        // ReleasePage gives up the page's own references, so an object still alive after it would
        // be one whose reference this test or the browser failed to return.
        session_->ReleasePage();
        EXPECT_EQ(session_->objects().LiveCount(), 0u) << frames << " frame(s)";
        EXPECT_EQ(session_->violations(), 0u);
        // Needed before the next round: Open would otherwise create its session while this one is
        // still current.
        session_.reset();
    }
}

TEST_F(BrowserSessionTest, GivesTheCallerOneReferencePerObject) {
    Open(0);
    NPObject* first = Window();
    // The starting count includes whatever the page itself holds, so the test compares against it
    // and not against fixed numbers.
    uint32_t count = first->referenceCount;
    NPObject* second = Window();
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->referenceCount, count + 1);
    NPObject* self = ObjectOf(first, "self");
    EXPECT_EQ(self, first);
    // Reading window.self counts like asking for the window again: two more references than at the
    // start, returned one by one below.
    EXPECT_EQ(first->referenceCount, count + 2);
    b_.releaseobject(self);
    b_.releaseobject(second);
    EXPECT_EQ(first->referenceCount, count);
    NPVariant value;
    ASSERT_TRUE(b_.getproperty(&npp_, first, Id("location"), &value));
    NPObject* location = NPVARIANT_TO_OBJECT(value);
    // The object is read again after its reference is given back, so this relies on the page
    // holding one of its own.
    uint32_t held = location->referenceCount;
    b_.releasevariantvalue(&value);
    // Releasing also resets the variant to void, so it no longer points at the object.
    EXPECT_TRUE(NPVARIANT_IS_VOID(value));
    EXPECT_EQ(location->referenceCount, held - 1);
    b_.releaseobject(first);
    session_->ReleasePage();
    EXPECT_EQ(session_->objects().LiveCount(), 0u);
}

TEST_F(BrowserSessionTest, RecordsANavigationWhenHrefIsWritten) {
    Open(2);
    NPObject* window = Window();
    NPObject* top = ObjectOf(window, "top");
    NPObject* location = ObjectOf(top, "location");
    NPVariant url, number;
    // The macro only points the variant at the literal. Such a variant must not go to
    // releasevariantvalue, which is for values the browser handed out.
    STRINGZ_TO_NPVARIANT("http://127.0.0.1/next.html", url);
    INT32_TO_NPVARIANT(42, number);
    // A value that is no string is refused and leaves no trace: the list of navigations is still
    // empty afterwards.
    EXPECT_FALSE(b_.setproperty(&npp_, location, Id("href"), &number));
    EXPECT_TRUE(session_->navigations().empty());
    EXPECT_TRUE(b_.setproperty(&npp_, location, Id("href"), &url));
    ASSERT_EQ(session_->navigations().size(), 1u);
    // Depth counts frames from the top, so 0 is the top window. Its log line carries no frame
    // name, while the page's own window, two frames deep, is logged as frame-2 below.
    EXPECT_EQ(session_->navigations()[0].depth, 0);
    EXPECT_EQ(session_->navigations()[0].url, "http://127.0.0.1/next.html");
    EXPECT_TRUE(Logged("navigate http://127.0.0.1/next.html"));
    EXPECT_EQ(StringOf(location, "href"), "http://127.0.0.1/next.html");
    // window.location = "..." navigates that window, here the page's own frame.
    STRINGZ_TO_NPVARIANT("http://127.0.0.1/frame.html", url);
    EXPECT_TRUE(b_.setproperty(&npp_, window, Id("location"), &url));
    EXPECT_TRUE(Logged("navigate frame-2 http://127.0.0.1/frame.html"));
    for (NPObject* o : {location, top, window}) b_.releaseobject(o);
}

TEST_F(BrowserSessionTest, ShowsTheElementAndReachesItByName) {
    Open(1, "player");
    NPObject* element = nullptr;
    ASSERT_EQ(b_.getvalue(&npp_, NPNVPluginElementNPObject, &element), NPERR_NO_ERROR);
    EXPECT_EQ(StringOf(element, "id"), "player");
    // Open sets no tag, so EMBED is what an element gets by default; the name is given in
    // capitals, as HTML pages report it.
    EXPECT_EQ(StringOf(element, "tagName"), "EMBED");
    EXPECT_EQ(StringOf(element, "type"), "application/vexo-plugin");
    NPObject* window = Window();
    NPObject* byName = ObjectOf(window, "player");
    // Both ways lead to the same object, but each gave its own reference, which is why both
    // pointers are released at the end.
    EXPECT_EQ(byName, element);
    EXPECT_FALSE(b_.hasproperty(&npp_, window, Id("nothing")));
    NPVariant v;
    EXPECT_FALSE(b_.getproperty(&npp_, element, Id("nothing"), &v));
    // A failed read still sets the result, so the caller does not find leftover memory in it.
    EXPECT_TRUE(NPVARIANT_IS_VOID(v));
    for (NPObject* o : {byName, window, element}) b_.releaseobject(o);
}

TEST_F(BrowserSessionTest, DispatchesThePageEventAndRefusesOtherScripts) {
    Open(0, "player");
    NPObject* element = nullptr;
    ASSERT_EQ(b_.getvalue(&npp_, NPNVPluginElementNPObject, &element), NPERR_NO_ERROR);
    NPObject* window = Window();
    NPObject* location = ObjectOf(window, "location");
    // An instance that was not attached to the session. Its script and scope are right, so only
    // the instance can be the reason for the refusal.
    NPP_t stranger{};
    struct Case {
        const char* what;
        NPP npp;
        NPObject* scope;
        std::string script;
        bool dispatched;
    } cases[] = {
        {"the event on the element", &npp_, element, StateScript(10, "player"), true},
        {"the event in the window", &npp_, window, StateScript(3, "player"), true},
        {"another element's event", &npp_, element, StateScript(4, "other"), false},
        {"code appended", &npp_, element, StateScript(5, "player") + "x();", false},
        {"another script", &npp_, element, "alert(1);", false},
        {"a scope that is no page scope", &npp_, location, StateScript(6, "player"), false},
        {"no scope", &npp_, nullptr, StateScript(7, "player"), false},
        {"another instance", &stranger, element, StateScript(8, "player"), false},
    };
    for (const Case& c : cases) {
        // The length leaves out the terminating zero. The string points into the case, which lives
        // through the call.
        NPString script{c.script.c_str(), static_cast<uint32_t>(c.script.size())};
        NPVariant result;
        // The 99 is there to be overwritten: evaluate has to set the result both ways, to a
        // boolean when it dispatched the event and to void when it refused.
        INT32_TO_NPVARIANT(99, result);
        EXPECT_EQ(b_.evaluate(c.npp, c.scope, &script, &result), c.dispatched) << c.what;
        EXPECT_EQ(NPVARIANT_IS_BOOLEAN(result), c.dispatched) << c.what;
        EXPECT_EQ(NPVARIANT_IS_VOID(result), !c.dispatched) << c.what;
        b_.releasevariantvalue(&result);
    }
    // Two of the eight cases are dispatched, and the events keep the order of the calls: 10 from
    // the element's scope, then 3 from the window's.
    ASSERT_EQ(session_->events().events().size(), 2u);
    EXPECT_EQ(session_->events().events()[0].state, 10);
    EXPECT_EQ(session_->events().events()[1].state, 3);
    EXPECT_TRUE(Logged("statechanged 10"));
    EXPECT_TRUE(Logged("statechanged 3"));
    // A script that is refused for its text or scope is no violation; only the call with an
    // unknown instance counts.
    EXPECT_EQ(session_->violations(), 1u) << "the stranger's instance";
    for (NPObject* o : {location, window, element}) b_.releaseobject(o);
}

// Two elements on one page: each instance has its own element, the window
// answers both names, and an instance's events go to its own element only.
TEST_F(BrowserSessionTest, KeepsTheElementsOfOnePageApart) {
    // Fills the list of elements instead of the single name and type that Open sets.
    PageSetup setup;
    setup.topUrl = kTopUrl;
    setup.elements = {{"embed", "first", "application/vexo-plugin"}, {"object", "second", "application/vexo-plugin"}};
    session_ = std::make_unique<BrowserSession>(setup, [this](const std::string& line) { lines_.push_back(line); });
    NPP_t other{};
    // The index is the element's place in setup.elements, so npp_ gets "first" and other gets
    // "second".
    session_->AttachInstance(0, &npp_);
    session_->AttachInstance(1, &other);
    ASSERT_EQ(session_->elementCount(), 2u);
    NPObject* elements[2] = {nullptr, nullptr};
    ASSERT_EQ(b_.getvalue(&npp_, NPNVPluginElementNPObject, &elements[0]), NPERR_NO_ERROR);
    ASSERT_EQ(b_.getvalue(&other, NPNVPluginElementNPObject, &elements[1]), NPERR_NO_ERROR);
    EXPECT_EQ(StringOf(elements[0], "id"), "first");
    EXPECT_EQ(StringOf(elements[1], "id"), "second");
    EXPECT_EQ(StringOf(elements[1], "tagName"), "OBJECT");
    NPObject* window = Window();
    NPObject* first = ObjectOf(window, "first");
    NPObject* second = ObjectOf(window, "second");
    EXPECT_EQ(first, elements[0]);
    EXPECT_EQ(second, elements[1]);
    struct Case {
        NPP npp;
        NPObject* scope;
        std::string script;
        bool dispatched;
    } cases[] = {
        {&other, elements[1], StateScript(3, "second"), true},
        {&other, window, StateScript(4, "second"), true},
        {&npp_, elements[0], StateScript(5, "first"), true},
        {&other, elements[1], StateScript(6, "first"), false},  // the other instance's element
        {&npp_, elements[0], StateScript(7, "second"), false},
    };
    // The window is shared, so as a scope it does not tell whose event it is. The instance
    // decides: its script has to name its own element, and states 6 and 7 are refused because they
    // name the neighbour.
    for (const Case& c : cases) {
        NPString script{c.script.c_str(), static_cast<uint32_t>(c.script.size())};
        NPVariant result;
        EXPECT_EQ(b_.evaluate(c.npp, c.scope, &script, &result), c.dispatched) << c.script;
        b_.releasevariantvalue(&result);
    }
    ASSERT_EQ(session_->events(0).events().size(), 1u);
    EXPECT_EQ(session_->events(0).events()[0].state, 5);
    // Events are kept per element: of the five scripts, 3 and 4 went to the second and 5 to the
    // first.
    ASSERT_EQ(session_->events(1).events().size(), 2u);
    EXPECT_EQ(session_->events(1).events()[0].state, 3);
    EXPECT_EQ(session_->events(1).events()[1].state, 4);
    // With two elements the log line starts with the element's name; a page with one logs
    // "statechanged 3" without it.
    EXPECT_TRUE(Logged("second: statechanged 3"));
    EXPECT_TRUE(Logged("first: statechanged 5"));
    EXPECT_EQ(session_->violations(), 0u);
    // An instance the page no longer has is a stranger.
    session_->AttachInstance(1, nullptr);
    NPObject* gone = nullptr;
    EXPECT_EQ(b_.getvalue(&other, NPNVPluginElementNPObject, &gone), NPERR_INVALID_INSTANCE_ERROR);
    EXPECT_EQ(session_->violations(), 1u);
    // References taken through an instance stay owed after it is detached, so all five are
    // released before the page is.
    for (NPObject* o : {first, second, window, elements[0], elements[1]}) b_.releaseobject(o);
    session_->ReleasePage();
    EXPECT_TRUE(session_->objects().Live().empty());
}

TEST_F(BrowserSessionTest, DeliversNoEventForAnElementWithoutName) {
    Open(0, "");
    NPObject* element = nullptr;
    ASSERT_EQ(b_.getvalue(&npp_, NPNVPluginElementNPObject, &element), NPERR_NO_ERROR);
    // With an empty name the script ends in "evt.state = 3;.dispatchEvent(evt);". The name equals
    // the element's, yet the event must be refused because it addresses nothing.
    std::string text = StateScript(3, "");
    NPString script{text.c_str(), static_cast<uint32_t>(text.size())};
    NPVariant result;
    EXPECT_FALSE(b_.evaluate(&npp_, element, &script, &result));
    EXPECT_TRUE(session_->events().events().empty());
    b_.releaseobject(element);
}

TEST_F(BrowserSessionTest, GivesIdentifiersAndTheirTextInBrowserMemory) {
    Open(0);
    NPIdentifier play = b_.getstringidentifier("play");
    // The same text gives the same identifier, so identifiers can be compared as pointers.
    EXPECT_EQ(b_.getstringidentifier("play"), play);
    // A null among the names yields a null identifier in its place and does not disturb the
    // others.
    const NPUTF8* names[] = {"stop", "play", nullptr};
    NPIdentifier ids[3];
    b_.getstringidentifiers(names, 3, ids);
    EXPECT_EQ(ids[1], play);
    EXPECT_EQ(ids[0], b_.getstringidentifier("stop"));
    EXPECT_EQ(ids[2], nullptr);
    EXPECT_TRUE(b_.identifierisstring(play));
    NPUTF8* text = b_.utf8fromidentifier(play);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "play");
    // The text is a copy in browser memory that the caller has to free with memfree, not with
    // delete or free.
    b_.memfree(text);
    NPIdentifier seven = b_.getintidentifier(7);
    EXPECT_FALSE(b_.identifierisstring(seven));
    EXPECT_EQ(b_.intfromidentifier(seven), 7);
    // A number has no text: the answer is null and not "7", and asking is no violation.
    EXPECT_EQ(b_.utf8fromidentifier(seven), nullptr);
    EXPECT_EQ(session_->violations(), 0u);
    // The address of a local variable stands for a pointer that is no identifier; it is answered
    // with false and counted.
    int local = 0;
    EXPECT_FALSE(b_.identifierisstring(&local));
    EXPECT_EQ(session_->violations(), 1u) << "an identifier the browser never gave out";
}

// A plug-in class whose hooks say what they were called with.
struct Recorder {
    // Must stay the first member: the hooks get a pointer to the header and cast it to the whole
    // Recorder.
    NPObject header;
    std::string calls;
};
// Only makes room for the object; the test expects createobject to have set the reference count to
// 1.
NPObject* __cdecl RecorderAllocate(NPP, NPClass*) { return &(new Recorder)->header; }
// Casts back before deleting, so that the string is destroyed along with the header.
void __cdecl RecorderDeallocate(NPObject* o) { delete reinterpret_cast<Recorder*>(o); }
bool __cdecl RecorderHasMethod(NPObject* o, NPIdentifier) {
    reinterpret_cast<Recorder*>(o)->calls += "hasMethod;";
    return true;
}
// Answers twice the first argument, or -1 without arguments, so the result shows whether the
// arguments arrived. It reads an integer without looking at the variant's type.
bool __cdecl RecorderInvoke(NPObject* o, NPIdentifier, const NPVariant* args, uint32_t count, NPVariant* result) {
    reinterpret_cast<Recorder*>(o)->calls += "invoke(" + std::to_string(count) + ");";
    INT32_TO_NPVARIANT(count ? args[0].value.intValue * 2 : -1, *result);
    return true;
}
NPClass RecorderClass() {
    // Zeroing leaves the hooks not set below null, which is how a class says that it lacks them.
    NPClass c{};
    c.structVersion = 1;  // an old class: no enumerate, no construct
    c.allocate = RecorderAllocate;
    c.deallocate = RecorderDeallocate;
    c.hasMethod = RecorderHasMethod;
    c.invoke = RecorderInvoke;
    return c;
}

TEST_F(BrowserSessionTest, CallsPluginObjectsThroughTheirClass) {
    Open(0);
    // The object refers to its class for as long as it lives, so this local has to outlast it.
    NPClass recorderClass = RecorderClass();
    NPObject* object = b_.createobject(&npp_, &recorderClass);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->referenceCount, 1u);
    EXPECT_TRUE(b_.hasmethod(&npp_, object, Id("twice")));
    NPVariant arg, result;
    INT32_TO_NPVARIANT(21, arg);
    ASSERT_TRUE(b_.invoke(&npp_, object, Id("twice"), &arg, 1, &result));
    // The argument 21 comes back doubled, so both it and the result passed through the browser
    // unchanged.
    EXPECT_EQ(result.value.intValue, 42);
    EXPECT_FALSE(b_.hasproperty(&npp_, object, Id("x"))) << "the class has no such hook";
    NPIdentifier* names = nullptr;
    // Starts at 5 to show that a refused enumerate sets the count to 0, so a caller looping over
    // the names does nothing.
    uint32_t count = 5;
    EXPECT_FALSE(b_.enumerate(&npp_, object, &names, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(b_.construct(&npp_, object, nullptr, 0, &result));
    // Has to be read before the release, which deletes the Recorder. The two entries also show
    // that the missing hooks led to no other call.
    EXPECT_EQ(reinterpret_cast<Recorder*>(object)->calls, "hasMethod;invoke(1);");
    b_.releaseobject(object);
    EXPECT_FALSE(session_->objects().Alive(object));
    // The object is gone: a call on it is refused, not made.
    EXPECT_FALSE(b_.invoke(&npp_, object, Id("twice"), &arg, 1, &result));
    // Releasing the dead object again is refused as well, and together with the invoke above makes
    // two violations.
    b_.releaseobject(object);
    EXPECT_EQ(session_->violations(), 2u);
}

TEST_F(BrowserSessionTest, AnswersWhatItOffersAndRefusesTheRest) {
    Open(0);
    // An invented handle is enough, because the session only has to hand it back.
    HWND frame = reinterpret_cast<HWND>(0x1234);
    session_->SetBrowserWindow(frame);
    HWND answer = nullptr;
    EXPECT_EQ(b_.getvalue(&npp_, NPNVnetscapeWindow, &answer), NPERR_NO_ERROR);
    EXPECT_EQ(answer, frame);
    NPBool enabled = 0;
    EXPECT_EQ(b_.getvalue(&npp_, NPNVjavascriptEnabledBool, &enabled), NPERR_NO_ERROR);
    EXPECT_EQ(enabled, 1);
    void* anything = nullptr;
    EXPECT_EQ(b_.getvalue(&npp_, NPNVserviceManager, &anything), NPERR_GENERIC_ERROR);
    // A variable the page host does not know is logged by its number, here 10 for
    // NPNVserviceManager.
    EXPECT_TRUE(Logged("unsupported NPN_GetValue(10)"));
    EXPECT_EQ(b_.geturl(&npp_, "http://127.0.0.1/", nullptr), NPERR_GENERIC_ERROR);
    EXPECT_TRUE(Logged("unsupported NPN_GetURL"));
    // Starts as a non-null value so that the check below proves the refusal cleared it.
    NPStream* stream = reinterpret_cast<NPStream*>(1);
    EXPECT_EQ(b_.newstream(&npp_, nullptr, nullptr, &stream), NPERR_GENERIC_ERROR);
    EXPECT_EQ(stream, nullptr);
    // There is no function to run here; the call has no return value, so the log line is the only
    // sign of the refusal.
    b_.pluginthreadasynccall(&npp_, nullptr, nullptr);
    EXPECT_TRUE(Logged("unsupported NPN_PluginThreadAsyncCall"));
    b_.status(&npp_, "buffering");
    EXPECT_TRUE(Logged("status \"buffering\""));
    // NPRect lists top, left, bottom, right, while the log gives left first: 1, 2, 3, 4 is written
    // as 2 1 4 3.
    NPRect rect{1, 2, 3, 4};
    b_.invalidaterect(&npp_, &rect);
    EXPECT_TRUE(Logged("invalidate-rect 2 1 4 3"));
    NPObject* window = Window();
    b_.setexception(window, "bad argument");
    ASSERT_EQ(session_->exceptions().size(), 1u);
    EXPECT_EQ(session_->exceptions()[0], "bad argument");
    b_.releaseobject(window);
    EXPECT_NE(std::string(b_.uagent(&npp_)).find("Mozilla/5.0"), std::string::npos);
    void* memory = b_.memalloc(16);
    EXPECT_NE(memory, nullptr);
    b_.memfree(memory);
    // Asking for something unsupported is allowed to a plug-in: it is logged but does not count as
    // a violation.
    EXPECT_EQ(session_->violations(), 0u);
}

TEST_F(BrowserSessionTest, CountsCallsFromAnotherThread) {
    Open(0);
    NPObject* window = nullptr;
    std::thread worker([&] { b_.getvalue(&npp_, NPNVWindowNPObject, &window); });
    // The join comes before the checks, so the window pointer, the counter and the log are read
    // only after the worker has finished with them.
    worker.join();
    EXPECT_EQ(session_->violations(), 1u);
    EXPECT_TRUE(Logged("violation: NPN_GetValue called from another thread"));
    b_.releaseobject(window);
}

TEST_F(BrowserSessionTest, ServesOneSessionAtATime) {
    Open(0);
    PageSetup other;
    other.topUrl = "http://127.0.0.1/other.html";
    {
        // Created while the fixture's session is alive, so it does not take over, and the table's
        // functions keep serving the first one. It also does without a log callback.
        BrowserSession second(other, nullptr);
        EXPECT_FALSE(second.current());
        EXPECT_EQ(BrowserSession::Current(), session_.get());
    }
    session_.reset();
    EXPECT_EQ(BrowserSession::Current(), nullptr);
    NPObject* window = reinterpret_cast<NPObject*>(1);
    // The plug-in's copy of the table outlives the session. With none current, calls through it
    // fail with an error or a null identifier instead of reaching a destroyed page.
    EXPECT_EQ(b_.getvalue(&npp_, NPNVWindowNPObject, &window), NPERR_GENERIC_ERROR);
    EXPECT_EQ(b_.getstringidentifier("play"), nullptr);
}

}  // namespace
