// The in-process server's own bookkeeping: its module handle, the live COM
// objects it has handed out and the locks its clients hold. The library may
// be unloaded only when both counts are zero.
#pragma once

#include <windows.h>

namespace vexo::com {

// Recorded by the library's entry point (null before it ran).
void SetModuleInstance(HINSTANCE module);
HINSTANCE ModuleInstance();

void ObjectCreated();
void ObjectDestroyed();
LONG LiveObjects();

// IClassFactory::LockServer and every reference to a class object.
void LockModule();
void UnlockModule();
LONG ModuleLocks();

}  // namespace vexo::com
