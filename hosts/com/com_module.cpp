/*
 * Keeps the module handle and two separate counts, live objects and client locks, changed by
 * interlocked operations so that callers on different threads lose no update.
 */
#include "hosts/com/com_module.h"

namespace vexo::com {

namespace {
// The module's counts: the design's one piece of module-wide state.
HINSTANCE g_module = nullptr;
LONG g_objects = 0;
LONG g_locks = 0;
}  // namespace

void SetModuleInstance(HINSTANCE module) { g_module = module; }
HINSTANCE ModuleInstance() { return g_module; }

void ObjectCreated() { ::InterlockedIncrement(&g_objects); }
void ObjectDestroyed() { ::InterlockedDecrement(&g_objects); }
// Exchanging 0 for 0 changes nothing and returns the current count atomically.
LONG LiveObjects() { return ::InterlockedCompareExchange(&g_objects, 0, 0); }

void LockModule() { ::InterlockedIncrement(&g_locks); }
void UnlockModule() { ::InterlockedDecrement(&g_locks); }
LONG ModuleLocks() { return ::InterlockedCompareExchange(&g_locks, 0, 0); }

}  // namespace vexo::com
