// Owners for what the browser hands the plug-in: a reference to a script
// object (given back with NPN_ReleaseObject) and a value (given back with
// NPN_ReleaseVariantValue), each released exactly once.
#pragma once

#include "hosts/plugin/browser_table.h"

namespace vexo::plugin {

class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(NPObject* owned) : object_(owned) {}
    ObjectRef(const ObjectRef&) = delete;
    ObjectRef& operator=(const ObjectRef&) = delete;
    ObjectRef(ObjectRef&& other) noexcept : object_(other.release()) {}
    ObjectRef& operator=(ObjectRef&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    ~ObjectRef() { reset(); }

    NPObject* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    NPObject* release() {
        NPObject* o = object_;
        object_ = nullptr;
        return o;
    }
    void reset(NPObject* owned = nullptr) {
        if (object_) Browser().releaseobject(object_);
        object_ = owned;
    }
    NPObject** put() {
        reset();
        return &object_;
    }

private:
    NPObject* object_ = nullptr;
};

class VariantValue {
public:
    VariantValue() { VOID_TO_NPVARIANT(value_); }
    VariantValue(const VariantValue&) = delete;
    VariantValue& operator=(const VariantValue&) = delete;
    ~VariantValue() { Browser().releasevariantvalue(&value_); }

    NPVariant* put() { return &value_; }
    const NPVariant& get() const { return value_; }
    // Moves an object out as a reference of its own (the value becomes void).
    ObjectRef TakeObject() {
        if (!NPVARIANT_IS_OBJECT(value_)) return ObjectRef();
        ObjectRef object(NPVARIANT_TO_OBJECT(value_));
        VOID_TO_NPVARIANT(value_);
        return object;
    }

private:
    NPVariant value_;
};

}  // namespace vexo::plugin
