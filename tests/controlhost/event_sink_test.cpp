// The container's event sink as the control's connection point calls it:
// StateChanged with a long is printed and recorded; anything else is
// printed as unexpected and recorded nowhere.
#include "tools/controlhost/event_sink.h"

#include "platform/com.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vexo;
using namespace vexo::controlhost;

namespace {

// The source interface id given to Create. The sink has to answer QueryInterface for it as well as
// for IDispatch, so the last test asks for this same id.
const IID kSource = {0x55f72ba7, 0x1111, 0x2222, {0x93, 0x73, 0x70, 0x57, 0xf3, 0x0f, 0x12, 0xc1}};

class EventSinkTest : public ::testing::Test {
protected:
    // adopt takes over the reference Create returns, which is why live() is 1 at the end. The sink
    // writes to events_ and lines_, so sink_ is declared last and its reference is dropped before
    // they are destroyed.
    EventSinkTest()
        : sink_(ComRef<EventSink>::adopt(
              EventSink::Create(kSource, events_, [this](const std::string& line) { lines_.push_back(line); }))) {}

    // The arguments go into rgvarg as listed, and by COM's rule rgvarg[0] is the last argument.
    // The vector copies each VARIANT's bits only, so a BSTR still belongs to the test that made
    // it.
    HRESULT Fire(DISPID id, WORD flags, std::vector<VARIANT> args) {
        DISPPARAMS params{args.empty() ? nullptr : args.data(), nullptr, static_cast<UINT>(args.size()), 0};
        return sink_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, nullptr, nullptr, nullptr);
    }
    static VARIANT Long(LONG value) {
        VARIANT v;
        v.vt = VT_I4;
        v.lVal = value;
        return v;
    }

    std::vector<std::string> lines_;
    pagehost::EventRecorder events_;
    ComRef<EventSink> sink_;
};

TEST_F(EventSinkTest, RecordsAndPrintsEachStateChange) {
    for (LONG state : {10, 4, 3, 6}) EXPECT_EQ(Fire(kStateChangedId, DISPATCH_METHOD, {Long(state)}), S_OK);
    const std::vector<std::string> expected{"StateChanged 10", "StateChanged 4", "StateChanged 3", "StateChanged 6"};
    EXPECT_EQ(lines_, expected);
    ASSERT_EQ(events_.events().size(), 4u);
    // Take discards everything up to its match: finding 3 in 10, 4, 3, 6 leaves just 6. The failed
    // search for 4 uses up nothing, so 6 is still found.
    EXPECT_TRUE(events_.Take("StateChanged", 3));
    EXPECT_FALSE(events_.Take("StateChanged", 4));  // used up on the way to 3
    EXPECT_TRUE(events_.Take("StateChanged", 6));
}

// Each case breaks one condition of a real StateChanged: the dispid, the argument count or the
// argument type. In the printed lines flags 1 is DISPATCH_METHOD, type 3 is VT_I4 and type 8 is
// VT_BSTR. Invoke still answers S_OK.
TEST_F(EventSinkTest, ShowsWhatIsNotAStateChange) {
    VARIANT text;
    text.vt = VT_BSTR;
    text.bstrVal = ::SysAllocString(L"3");
    const struct {
        const char* what;
        DISPID id;
        std::vector<VARIANT> args;
        const char* line;
    } cases[] = {
        {"another dispid", 2, {Long(3)}, "unexpected event: dispid 2, flags 1, 1 argument(s), first of type 3"},
        {"no argument", kStateChangedId, {}, "unexpected event: dispid 1, flags 1, 0 argument(s)"},
        {"two arguments", kStateChangedId, {Long(1), Long(3)},
         "unexpected event: dispid 1, flags 1, 2 argument(s), first of type 3"},
        {"the state as text", kStateChangedId, {text},
         "unexpected event: dispid 1, flags 1, 1 argument(s), first of type 8"},
    };
    for (const auto& c : cases) {
        lines_.clear();
        EXPECT_EQ(Fire(c.id, DISPATCH_METHOD, c.args), S_OK) << c.what;
        ASSERT_EQ(lines_.size(), 1u) << c.what;
        EXPECT_EQ(lines_[0], c.line) << c.what;
    }
    ::SysFreeString(text.bstrVal);
    EXPECT_TRUE(events_.events().empty());
}

TEST_F(EventSinkTest, AnswersForTheSourceInterfaceAsForIDispatch) {
    for (const IID* iid : {&IID_IUnknown, &IID_IDispatch, &kSource}) {
        ComRef<IUnknown> asked;
        ASSERT_EQ(sink_->QueryInterface(*iid, asked.put_void()), S_OK);
        EXPECT_EQ(static_cast<void*>(asked.get()), static_cast<void*>(static_cast<IDispatch*>(sink_.get())));
    }
    ComRef<IUnknown> other;
    EXPECT_EQ(sink_->QueryInterface(IID_IPropertyBag, other.put_void()), E_NOINTERFACE);
    // Each granted reference went with its ComRef and the refused query added none, so only sink_
    // still counts.
    EXPECT_EQ(sink_->live(), 1u);
}

}  // namespace
