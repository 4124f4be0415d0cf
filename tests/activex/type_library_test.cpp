// The type library the build makes from our IDL, as a file and as the
// resource in the player library, checked against the script table it must
// mirror: every member's DISPID, name, kind and parameter types, the ids
// the generated header gives, the event interface and the class.
#include "hosts/script/script_members.h"
#include "platform/com.h"
#include "tests/activex/control_library.h"
#include "tests/media/media_fixtures.h"

#include <vexo_insert.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vexo;

namespace {

struct Parameter {
    VARTYPE type;  // VT_PTR parameters: the pointed-to type
    bool pointer;
    USHORT flags;  // PARAMFLAG_FIN / FOUT / FRETVAL
};

struct Function {
    MEMBERID id;
    std::wstring name;
    INVOKEKIND kind;
    std::vector<Parameter> parameters;
};

// Reads the functions in index order, because the script table test compares position by position.
// A function whose description cannot be fetched is skipped and a failed GetTypeAttr gives an
// empty list, so either failure shows up as a wrong count in the callers' size checks.
std::vector<Function> FunctionsOf(ITypeInfo* info) {
    std::vector<Function> functions;
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr))) return functions;
    for (UINT i = 0; i < attr->cFuncs; ++i) {
        FUNCDESC* desc = nullptr;
        if (FAILED(info->GetFuncDesc(i, &desc))) continue;
        BSTR name = nullptr;
        UINT names = 0;
        // Room for one name yields the function's own name without its parameter names. If the
        // call fails, name stays null and the entry gets an empty string.
        info->GetNames(desc->memid, &name, 1, &names);
        Function f{desc->memid, name ? name : L"", desc->invkind, {}};
        ::SysFreeString(name);
        for (SHORT p = 0; p < desc->cParams; ++p) {
            const ELEMDESC& e = desc->lprgelemdescParam[p];
            const bool pointer = e.tdesc.vt == VT_PTR;
            // lptdesc may be followed only when vt is VT_PTR, and one level is unwrapped. A BSTR*
            // result is thus stored as VT_BSTR with pointer set.
            f.parameters.push_back({pointer ? e.tdesc.lptdesc->vt : e.tdesc.vt, pointer, e.paramdesc.wParamFlags});
        }
        functions.push_back(f);
        // The description belongs to the type info, so what the tests need has been copied into f
        // before it is released here.
        info->ReleaseFuncDesc(desc);
    }
    info->ReleaseTypeAttr(attr);
    return functions;
}

// Anything but String becomes VT_I4, None included, so callers rule out None first.
VARTYPE TypeOf(script::Kind kind) { return kind == script::Kind::String ? VT_BSTR : VT_I4; }

// What IVexoCtrl must declare for one row of the table.
std::vector<Function> ExpectedFunctions(const script::ScriptMember& row) {
    // Widens the name one char at a time, which is right for ASCII names.
    const std::wstring name(row.comName, row.comName + std::char_traits<char>::length(row.comName));
    constexpr USHORT in = PARAMFLAG_FIN;
    constexpr USHORT retval = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
    std::vector<Function> expected;
    if (row.property != script::Kind::None) {
        const VARTYPE type = TypeOf(row.property);
        // A property that can be read and written gives two entries with the same DISPID, the
        // getter first. The getter's value is a pointer marked out and retval, the setter's a
        // plain input.
        if (row.readable) expected.push_back({row.dispid, name, INVOKE_PROPERTYGET, {{type, true, retval}}});
        if (row.writable) expected.push_back({row.dispid, name, INVOKE_PROPERTYPUT, {{type, false, in}}});
        return expected;
    }
    Function method{row.dispid, name, INVOKE_FUNC, {}};
    if (name == L"GetClipSize") {
        // Two outputs that are not a result: the one signature the table cannot say.
        method.parameters = {{VT_I4, true, PARAMFLAG_FOUT}, {VT_I4, true, PARAMFLAG_FOUT}};
    } else {
        // String becomes a BSTR, and each other kind of argument is passed as a 32-bit integer.
        if (row.argument == script::Argument::String)
            method.parameters.push_back({VT_BSTR, false, in});
        else if (row.argument != script::Argument::None)
            method.parameters.push_back({VT_I4, false, in});
        // The result goes after the argument, as a retval has to be the last parameter in IDL.
        if (row.result != script::Kind::None) method.parameters.push_back({TypeOf(row.result), true, retval});
    }
    expected.push_back(method);
    return expected;
}

std::string Describe(const Function& f) {
    std::string text = std::to_string(f.id) + " " + std::string(f.name.begin(), f.name.end()) + " kind " +
                       std::to_string(f.kind) + " (";
    for (const Parameter& p : f.parameters)
        text += std::to_string(p.type) + (p.pointer ? "*" : "") + "/" + std::to_string(p.flags) + " ";
    return text + ")";
}

class TypeLibrary : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string where = GetParam();
        const std::wstring path = where == "file" ? test::WindowsPathOf(VEXO_TYPELIB_FILE) : test::ControlLibraryPath();
        // REGKIND_NONE loads the library without registering it, so the test leaves the registry
        // alone.
        ASSERT_EQ(::LoadTypeLibEx(path.c_str(), REGKIND_NONE, library_.put()), S_OK);
    }
    // A failed lookup gives an empty reference, which the tests assert against before using it.
    ComRef<ITypeInfo> Info(REFGUID guid) {
        ComRef<ITypeInfo> info;
        library_->GetTypeInfoOfGuid(guid, info.put());
        return info;
    }
    ComScope com_;
    // Declared after com_, so it is released before com_ is destroyed.
    ComRef<ITypeLib> library_;
};

TEST_P(TypeLibrary, HasTheHeadersIdsAndVersion) {
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(library_->GetLibAttr(&attr), S_OK);
    EXPECT_TRUE(::IsEqualGUID(attr->guid, LIBID_VexoInsertLib));
    EXPECT_EQ(attr->wMajorVerNum, 1);
    EXPECT_EQ(attr->wMinorVerNum, 0);
    library_->ReleaseTLibAttr(attr);

    const struct {
        const GUID* guid;
        TYPEKIND kind;
    } types[] = {
        {&IID_IVexoCtrl, TKIND_DISPATCH}, {&DIID__IVexoCtrlEvents, TKIND_DISPATCH}, {&CLSID_VexoCtrl, TKIND_COCLASS}};
    for (const auto& type : types) {
        ComRef<ITypeInfo> info = Info(*type.guid);
        ASSERT_TRUE(info);
        TYPEATTR* typeAttr = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&typeAttr), S_OK);
        EXPECT_TRUE(::IsEqualGUID(typeAttr->guid, *type.guid));
        EXPECT_EQ(typeAttr->typekind, type.kind);
        info->ReleaseTypeAttr(typeAttr);
    }
}

TEST_P(TypeLibrary, DeclaresEveryMemberOfTheScriptTableInTableOrder) {
    ComRef<ITypeInfo> dispatch = Info(IID_IVexoCtrl);
    ASSERT_TRUE(dispatch);
    // The dual interface's vtable half.
    HREFTYPE vtableRef = 0;
    ComRef<ITypeInfo> vtable;
    // Index -1 asks a dual dispatch interface for its vtable counterpart. There a result is still
    // a trailing pointer parameter, the shape ExpectedFunctions builds, whereas the dispatch view
    // turns it into the return type.
    ASSERT_EQ(dispatch->GetRefTypeOfImplType(-1, &vtableRef), S_OK);
    ASSERT_EQ(dispatch->GetRefTypeInfo(vtableRef, vtable.put()), S_OK);
    const std::vector<Function> actual = FunctionsOf(vtable.get());

    std::vector<Function> expected;
    for (const script::ScriptMember& row : script::kScriptMembers)
        for (const Function& f : ExpectedFunctions(row)) expected.push_back(f);
    // The fixed number catches a member lost from both the table and the library, which the
    // comparison below would miss. It counts functions, so a read-write property adds two.
    ASSERT_EQ(expected.size(), 51u) << "the table's own count of members";
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Describe(actual[i]), Describe(expected[i])) << "function " << i;
}

TEST_P(TypeLibrary, NamesTheEventAndTheClassDefaults) {
    ComRef<ITypeInfo> events = Info(DIID__IVexoCtrlEvents);
    ASSERT_TRUE(events);
    const std::vector<Function> functions = FunctionsOf(events.get());
    ASSERT_EQ(functions.size(), 1u);
    EXPECT_EQ(Describe(functions[0]), Describe({1, L"StateChanged", INVOKE_FUNC, {{VT_I4, false, PARAMFLAG_FIN}}}));

    ComRef<ITypeInfo> coclass = Info(CLSID_VexoCtrl);
    ASSERT_TRUE(coclass);
    const struct {
        int flags;
        const GUID* guid;
    } implemented[] = {{IMPLTYPEFLAG_FDEFAULT, &IID_IVexoCtrl},
                       {IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE, &DIID__IVexoCtrlEvents}};
    // The position matters: implemented type 0 must be the default interface and type 1 the
    // default event source.
    for (UINT i = 0; i < 2; ++i) {
        INT flags = 0;
        HREFTYPE ref = 0;
        ComRef<ITypeInfo> info;
        ASSERT_EQ(coclass->GetImplTypeFlags(i, &flags), S_OK);
        ASSERT_EQ(coclass->GetRefTypeOfImplType(i, &ref), S_OK);
        ASSERT_EQ(coclass->GetRefTypeInfo(ref, info.put()), S_OK);
        TYPEATTR* attr = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
        EXPECT_TRUE(::IsEqualGUID(attr->guid, *implemented[i].guid)) << i;
        EXPECT_EQ(flags, implemented[i].flags) << i;
        info->ReleaseTypeAttr(attr);
    }
}

// Each test runs once per value. The value also becomes the test name's suffix, so it must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BuiltAndEmbedded, TypeLibrary, ::testing::Values("file", "library"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
