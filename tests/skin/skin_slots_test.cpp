// The slot of every ISkin operation, read from the member declarations, and
// calls made through the raw slot table the way a caller that knows only the
// slot numbers makes them.
#include "skin/skin_ctrl.h"
#include "skin/skin_kind.h"
#include "skin/skin_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>

using namespace vexo;

namespace {

// A pointer to a virtual member holds 1 + the byte offset of its slot.
template <typename Member>
int SlotOf(Member member) {
    // The decoding below relies on a member pointer being two words, the function part and then
    // the adjustment to this. Any other layout stops the build here.
    static_assert(sizeof(Member) == 2 * sizeof(void*), "pointer to member layout");
    uintptr_t words[2];
    std::memcpy(words, &member, sizeof words);
    // Slot offsets are multiples of the pointer size, so the added 1 leaves the lowest bit set.
    EXPECT_EQ(words[0] & 1u, 1u) << "not a virtual member";
    // With 4-byte pointers, slot 9 is stored as 37, and (37 - 1) / 4 gives 9 again.
    return static_cast<int>((words[0] - 1) / sizeof(void*));
}

// Callers that hold bare slot numbers depend on this table. Adding, removing or moving a virtual
// member anywhere but at the end shifts every slot after it, and those calls would then land in
// the wrong operation.
TEST(SkinSlots, ThirtyOperationsInTheirFixedOrder) {
    struct Case {
        const char* operation;
        int expected;
        int declared;
    } cases[] = {
        {"Destroy", 0, SlotOf(&ISkin::Destroy)},
        {"Parse", 1, SlotOf(&ISkin::Parse)},
        {"Unload", 2, SlotOf(&ISkin::Unload)},
        {"Broadcast", 3, SlotOf(&ISkin::Broadcast)},
        {"Layout", 4, SlotOf(&ISkin::Layout)},
        {"FindChild", 5, SlotOf(&ISkin::FindChild)},
        {"Paint", 6, SlotOf(&ISkin::Paint)},
        {"SetState", 7, SlotOf(&ISkin::SetState)},
        {"DoCommand", 8, SlotOf(&ISkin::DoCommand)},
        {"GetKind", 9, SlotOf(&ISkin::GetKind)},
        {"GetId", 10, SlotOf(&ISkin::GetId)},
        {"HitTest", 11, SlotOf(&ISkin::HitTest)},
        {"GetChildRect", 12, SlotOf(&ISkin::GetChildRect)},
        {"IsVisible", 13, SlotOf(&ISkin::IsVisible)},
        {"IsEnabled", 14, SlotOf(&ISkin::IsEnabled)},
        {"Tick", 15, SlotOf(&ISkin::Tick)},
        {"OnMouseEnter", 16, SlotOf(&ISkin::OnMouseEnter)},
        {"OnMouseLeave", 17, SlotOf(&ISkin::OnMouseLeave)},
        {"OnLButtonDown", 18, SlotOf(&ISkin::OnLButtonDown)},
        {"OnLButtonUp", 19, SlotOf(&ISkin::OnLButtonUp)},
        {"OnCaptureMove", 20, SlotOf(&ISkin::OnCaptureMove)},
        {"OnRButtonUp", 21, SlotOf(&ISkin::OnRButtonUp)},
        {"OnRButtonDown", 22, SlotOf(&ISkin::OnRButtonDown)},
        {"OnMouseMove", 23, SlotOf(&ISkin::OnMouseMove)},
        {"OnLButtonDblClk", 24, SlotOf(&ISkin::OnLButtonDblClk)},
        {"OnMouseWheel", 25, SlotOf(&ISkin::OnMouseWheel)},
        {"OnKeyDown", 26, SlotOf(&ISkin::OnKeyDown)},
        {"Relayout", 27, SlotOf(&ISkin::Relayout)},
        {"Redraw", 28, SlotOf(&ISkin::Redraw)},
        {"EnableChildren", 29, SlotOf(&ISkin::EnableChildren)},
    };
    std::set<int> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        EXPECT_EQ(c.declared, c.expected);
        seen.insert(c.declared);
    }
    // Thirty distinct values mean that no two operations share a slot.
    EXPECT_EQ(seen.size(), 30u);
    // CSkinCtrl keeps the interface's table as the start of its own.
    EXPECT_EQ(SlotOf(&CSkinCtrl::Destroy), 0);
    EXPECT_EQ(SlotOf(&CSkinCtrl::EnableChildren), 29);
}

// Reports its own destruction through a flag that the creator owns and that must outlive the
// element. The kind is set to a known value so that a raw call has something to return.
class CountedElement : public CSkinCtrl {
public:
    explicit CountedElement(bool* destroyed) : destroyed_(destroyed) { kind_ = kSkinKindSlider; }

protected:
    ~CountedElement() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

using ThisCallInt = int(__attribute__((thiscall)) *)(ISkin*);
using ThisCallBool = bool(__attribute__((thiscall)) *)(ISkin*);
using ThisCallVoidInt = void(__attribute__((thiscall)) *)(ISkin*, int);
using ThisCallVoid = void(__attribute__((thiscall)) *)(ISkin*);

// The first word of the object points to its table of functions. The entry comes back untyped, so
// the caller must cast it to the exact signature and calling convention of that slot.
void* Slot(ISkin* element, int slot) { return (*reinterpret_cast<void***>(element))[slot]; }

TEST(SkinSlots, RawSlotCallsReachTheOperations) {
    bool destroyed = false;
    // Held by a plain pointer because the call through slot 0 deletes it; a smart pointer would
    // delete it a second time.
    ISkin* element = new CountedElement(&destroyed);

    EXPECT_EQ(reinterpret_cast<ThisCallInt>(Slot(element, 9))(element), kSkinKindSlider);
    EXPECT_TRUE(reinterpret_cast<ThisCallBool>(Slot(element, 14))(element));
    reinterpret_cast<ThisCallVoidInt>(Slot(element, 7))(element, kSkinStateDisable);
    // The state set through the raw slot is read back both by a normal virtual call and through
    // slot 14, so the two paths have to agree.
    EXPECT_FALSE(element->IsEnabled());
    EXPECT_FALSE(reinterpret_cast<ThisCallBool>(Slot(element, 14))(element));

    // Slot 0 deletes the whole object, derived part included.
    reinterpret_cast<ThisCallVoid>(Slot(element, 0))(element);
    EXPECT_TRUE(destroyed);
}

}  // namespace
