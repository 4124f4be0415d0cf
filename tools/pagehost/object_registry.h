// Every script object alive in the page, whichever side made it, with real
// reference counts: created with a count of 1, freed (through its class's
// deallocate hook, or by the browser when it allocated the bare record)
// when the last reference is given back. Retaining or releasing an object
// that is not alive is a broken ownership rule: it is reported and counted,
// and the object is not touched.
#pragma once

#include "hosts/npapi/np_runtime.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace vexo::pagehost {

class ObjectRegistry {
public:
    struct Counts {
        size_t created = 0;
        size_t retained = 0;
        size_t released = 0;
        size_t destroyed = 0;
    };
    using Reporter = std::function<void(const std::string&)>;

    explicit ObjectRegistry(Reporter report = nullptr) : report_(std::move(report)) {}
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;
    // Frees nothing: the class of an object still alive may belong to a
    // library that is already gone.
    ~ObjectRegistry() = default;

    // NPN_CreateObject: the class's allocate hook, or a bare record.
    NPObject* Create(NPP npp, NPClass* aClass);
    // NPN_RetainObject: the same object, with one more reference.
    NPObject* Retain(NPObject* object);
    // NPN_ReleaseObject.
    void Release(NPObject* object);

    bool Alive(NPObject* object) const;
    size_t LiveCount() const;
    std::vector<NPObject*> Live() const;  // oldest first
    Counts counts() const;
    size_t violations() const;

private:
    void Violation(const std::string& text);

    Reporter report_;
    mutable std::mutex lock_;
    std::map<NPObject*, uint64_t> live_;  // object → creation number
    std::set<NPObject*> bare_;           // records this registry allocated itself
    uint64_t serial_ = 0;
    Counts counts_;
    size_t violations_ = 0;
};

}  // namespace vexo::pagehost
