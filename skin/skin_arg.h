// Pointers travel as the 32-bit wparam and lparam of OnEngineEvent and
// DoCommand (a text, a float, a bitmap). These two keep the casts in one place.
#pragma once

#include <cstdint>

namespace vexo {

static_assert(sizeof(void*) == sizeof(int), "skin arguments carry pointers in 32 bits");

template <typename T>
inline int ArgFromPointer(T* pointer) {
    return static_cast<int>(reinterpret_cast<intptr_t>(pointer));
}

template <typename T>
inline T* PointerFromArg(int arg) {
    return reinterpret_cast<T*>(static_cast<intptr_t>(arg));
}

}  // namespace vexo
