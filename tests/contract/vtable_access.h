// Reaching an object's slot table the way a library built elsewhere does: by
// slot number and a calling convention written out in full, never through
// the C++ declaration under test.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstring>

namespace contract_test {

// The slot a pointer to a virtual member function designates, or -1 for a
// non-virtual one. GCC (Itanium ABI, also on MinGW) stores 1 + the slot's byte
// offset in the table in the first word of such a pointer.
template <typename MemberPointer>
int SlotOf(MemberPointer member) {
    static_assert(sizeof(MemberPointer) == 2 * sizeof(std::ptrdiff_t), "Itanium member pointer");
    std::ptrdiff_t words[2];
    std::memcpy(words, &member, sizeof words);
    if ((words[0] & 1) == 0) return -1;
    return static_cast<int>((words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
}

inline void* SlotAddress(void* object, int slot) {
    return (*reinterpret_cast<void***>(object))[slot];
}

// Calls slot `slot` of `object` as a __thiscall function R(A...), as the
// player calls the engines and the engines call the player.
template <typename R, typename... A>
R CallThis(void* object, int slot, A... args) {
    using Fn = R(__thiscall*)(void*, A...);
    return reinterpret_cast<Fn>(SlotAddress(object, slot))(object, args...);
}

// Calls slot `slot` of a COM object as a __stdcall function R(A...).
template <typename R, typename... A>
R CallCom(void* object, int slot, A... args) {
    using Fn = R(__stdcall*)(void*, A...);
    return reinterpret_cast<Fn>(SlotAddress(object, slot))(object, args...);
}

}  // namespace contract_test
