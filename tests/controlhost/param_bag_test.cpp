// The property bag of an <object>'s <param>s, as the control reads it
// during IPersistPropertyBag::Load.
#include "tools/controlhost/param_bag.h"

#include "platform/com.h"

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::controlhost;

namespace {

// params is gone when this returns, yet the tests read the bag afterwards, so the bag has to keep
// its own copy of the names and values.
ComRef<ParamBag> Bag(std::vector<pagehost::Attribute> params) {
    return ComRef<ParamBag>::adopt(ParamBag::Create(params));
}

// Reads `name` asking for `wanted` as the control's property map does.
HRESULT Read(IPropertyBag* bag, const wchar_t* name, VARTYPE wanted, Variant* out) {
    // vt carries the wanted type into Read, and the same variant carries the answer out.
    out->get()->vt = wanted;
    return bag->Read(name, out->get(), nullptr);
}

TEST(ParamBag, AnswersEveryParamAsTextWhateverTypeIsAskedFor) {
    auto bag = Bag({{"URL", "vexo://12|abc|\xE4\xB8\xAD.avi|"}, {"Volume", "250"}, {"Autoplay", "0"}});
    // Names match without regard to case, and the type asked for changes nothing: Volume asked for
    // as VT_I4 still comes back as the BSTR "250". Converting it is left to the reader.
    const struct {
        const wchar_t* name;
        VARTYPE asked;
        const wchar_t* text;
    } cases[] = {
        {L"URL", VT_BSTR, L"vexo://12|abc|\x4E2D.avi|"},
        {L"url", VT_EMPTY, L"vexo://12|abc|\x4E2D.avi|"},
        {L"Volume", VT_I4, L"250"},
        {L"AUTOPLAY", VT_I4, L"0"},
    };
    for (const auto& c : cases) {
        Variant value;
        ASSERT_EQ(Read(bag.get(), c.name, c.asked, &value), S_OK) << c.name;
        ASSERT_EQ(value.type(), VT_BSTR) << c.name;
        EXPECT_STREQ(value.ref().bstrVal, c.text) << c.name;
    }
}

TEST(ParamBag, AMissingNameLeavesTheVariantAndSaysInvalidArgument) {
    auto bag = Bag({{"URL", "x"}});
    Variant value;
    EXPECT_EQ(Read(bag.get(), L"NextWebPage", VT_BSTR, &value), E_INVALIDARG);
    EXPECT_EQ(value.type(), VT_BSTR);  // as the caller set it
    // The failed Read left the type at VT_BSTR without supplying a string, so it is set back to
    // VT_EMPTY before the variant is used again.
    value.get()->vt = VT_EMPTY;
    EXPECT_EQ(bag->Read(nullptr, value.get(), nullptr), E_POINTER);
}

// Mute and mute count as one name because case is ignored, so asking for MUTE finds the first
// entry, "1", and never the later "0".
TEST(ParamBag, TheFirstOfARepeatedNameWins) {
    auto bag = Bag({{"Mute", "1"}, {"mute", "0"}});
    Variant value;
    ASSERT_EQ(Read(bag.get(), L"MUTE", VT_I4, &value), S_OK);
    EXPECT_STREQ(value.ref().bstrVal, L"1");
}

TEST(ParamBag, IsAPropertyBagOnlyAndCannotBeWritten) {
    auto bag = Bag({});
    ComRef<IPropertyBag> asBag;
    ASSERT_EQ(bag->QueryInterface(IID_IPropertyBag, asBag.put_void()), S_OK);
    // One reference is held by bag and one by asBag. After the reset and the refused query the
    // count must be back at 1.
    EXPECT_EQ(bag->live(), 2u);
    asBag.reset();
    ComRef<IPersistPropertyBag> other;
    EXPECT_EQ(bag->QueryInterface(IID_IPersistPropertyBag, other.put_void()), E_NOINTERFACE);
    EXPECT_FALSE(other);
    Variant value;
    value.get()->vt = VT_I4;
    EXPECT_EQ(bag->Write(L"Volume", value.get()), E_NOTIMPL);
    EXPECT_EQ(bag->live(), 1u);
}

}  // namespace
