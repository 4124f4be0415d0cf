/*
 * Keeps one map of the script objects now alive, guarded by lock_, with a creation number for
 * each. Create enters an object with a count of 1, Retain and Release touch the count only after
 * finding the object in the map, and the release that brings it to 0 takes it out before freeing
 * it. Reports and class hooks run with the lock let go, because the mutex is not recursive and
 * either may call back in.
 */
#include "tools/pagehost/object_registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace vexo::pagehost {

namespace {
std::string Address(const void* p) {
    char text[24];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
}
}  // namespace

// Call this with lock_ free: it takes the lock itself to count, then reports unlocked so that the
// reporter may query the registry.
void ObjectRegistry::Violation(const std::string& text) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        ++violations_;
    }
    if (report_) report_(text);
}

NPObject* ObjectRegistry::Create(NPP npp, NPClass* aClass) {
    if (!aClass) {
        Violation("NPN_CreateObject without a class");
        return nullptr;
    }
    // Without an allocate hook the record comes from malloc, and bare_ remembers that so that
    // Release pairs it with free, not with the class's deallocate.
    bool bare = aClass->allocate == nullptr;
    NPObject* object = bare ? static_cast<NPObject*>(std::malloc(sizeof(NPObject))) : aClass->allocate(npp, aClass);
    if (!object) return nullptr;
    object->_class = aClass;
    object->referenceCount = 1;
    bool reused = false;
    {
        std::lock_guard<std::mutex> hold(lock_);
        reused = live_.count(object) != 0;
        live_[object] = ++serial_;
        if (bare) bare_.insert(object);
        ++counts_.created;
    }
    if (reused) Violation("allocate returned an object that is still alive: " + Address(object));
    return object;
}

NPObject* ObjectRegistry::Retain(NPObject* object) {
    if (!object) return nullptr;
    {
        std::lock_guard<std::mutex> hold(lock_);
        // The search goes by pointer value, so a stale pointer is turned down without reading the
        // memory behind it.
        if (live_.count(object)) {
            ++object->referenceCount;
            ++counts_.retained;
            return object;
        }
    }
    Violation("NPN_RetainObject of an object that is not alive: " + Address(object));
    return object;
}

void ObjectRegistry::Release(NPObject* object) {
    if (!object) return;
    bool destroy = false, bare = false;
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (live_.count(object)) {
            ++counts_.released;
            if (--object->referenceCount == 0) {
                destroy = true;
                // Once out of the map, a Release of this same object from inside its own
                // deallocate hook is reported instead of destroying it twice.
                live_.erase(object);
                bare = bare_.erase(object) != 0;
                ++counts_.destroyed;
            }
        } else {
            object = nullptr;
        }
    }
    if (!object) {
        Violation("NPN_ReleaseObject of an object that is not alive");
        return;
    }
    if (!destroy) return;
    // Outside the lock: a deallocate hook may release the objects it holds.
    if (bare)
        std::free(object);
    else if (object->_class->deallocate)
        object->_class->deallocate(object);
    else
        Violation("a class with allocate but no deallocate: its object stays in memory");
}

bool ObjectRegistry::Alive(NPObject* object) const {
    std::lock_guard<std::mutex> hold(lock_);
    return live_.count(object) != 0;
}

size_t ObjectRegistry::LiveCount() const {
    std::lock_guard<std::mutex> hold(lock_);
    return live_.size();
}

std::vector<NPObject*> ObjectRegistry::Live() const {
    std::lock_guard<std::mutex> hold(lock_);
    // The map is ordered by address, so the creation number goes first in each pair to sort oldest
    // first.
    std::vector<std::pair<uint64_t, NPObject*>> order;
    for (const auto& [object, serial] : live_) order.emplace_back(serial, object);
    std::sort(order.begin(), order.end());
    std::vector<NPObject*> out;
    for (const auto& entry : order) out.push_back(entry.second);
    return out;
}

ObjectRegistry::Counts ObjectRegistry::counts() const {
    std::lock_guard<std::mutex> hold(lock_);
    return counts_;
}

size_t ObjectRegistry::violations() const {
    std::lock_guard<std::mutex> hold(lock_);
    return violations_;
}

}  // namespace vexo::pagehost
