// Script objects with real reference counts: made with one reference,
// freed through their class when the last one goes, and broken ownership
// (a release too many) reported instead of freeing twice.
#include "tools/pagehost/object_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vexo::pagehost;

namespace {

// A class whose objects count their allocations and deallocations, and may
// hold one other object that they release when they go.
struct Counted {
    // Must stay the first member: the registry sees just the address of the header, and
    // DeallocateCounted casts it back to the whole record.
    NPObject header;
    NPObject* held = nullptr;
};
// Globals, because the class's functions are plain function pointers without a place for test
// state. The fixture sets them up anew for each test.
int g_allocated = 0;
int g_deallocated = 0;
ObjectRegistry* g_registry = nullptr;

NPObject* __cdecl AllocateCounted(NPP, NPClass*) {
    ++g_allocated;
    // The header's own fields are left unset here; the test below expects Create to have filled in
    // the class and a count of 1.
    return &(new Counted)->header;
}
void __cdecl DeallocateCounted(NPObject* object) {
    ++g_deallocated;
    auto* counted = reinterpret_cast<Counted*>(object);
    // The held object is let go from inside the registry's own Release of the outer one, so
    // Release has to allow being entered again.
    if (counted->held) g_registry->Release(counted->held);
    delete counted;
}
NPClass MakeClass(NPAllocateFunctionPtr allocate, NPDeallocateFunctionPtr deallocate) {
    // The braces zero the remaining function pointers, so the class offers nothing beyond what is
    // set here.
    NPClass c{};
    c.structVersion = NP_CLASS_STRUCT_VERSION;
    c.allocate = allocate;
    c.deallocate = deallocate;
    return c;
}
NPClass g_counted = MakeClass(AllocateCounted, DeallocateCounted);
NPClass g_bare = MakeClass(nullptr, nullptr);  // no allocate: the registry makes the record

class ObjectRegistryTest : public ::testing::Test {
protected:
    ObjectRegistryTest() : registry_([this](const std::string& text) { reports_.push_back(text); }) {
        // The counters outlive a test, so they start from zero here; otherwise the exact numbers
        // would depend on which tests ran before.
        g_allocated = g_deallocated = 0;
        g_registry = &registry_;
    }
    ~ObjectRegistryTest() override { g_registry = nullptr; }
    ObjectRegistry registry_;
    std::vector<std::string> reports_;
};

// The count goes 1 at creation, 3 after two retains, 1 after two releases and 0 after the third.
// The first reference comes from Create and is not counted as a retain, hence 2 retained against 3
// released.
TEST_F(ObjectRegistryTest, FreesAnObjectWhenItsLastReferenceGoes) {
    NPObject* object = registry_.Create(nullptr, &g_counted);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(g_allocated, 1);
    EXPECT_EQ(object->_class, &g_counted);
    EXPECT_EQ(object->referenceCount, 1u);
    EXPECT_EQ(registry_.Retain(object), object);
    EXPECT_EQ(registry_.Retain(object), object);
    EXPECT_EQ(object->referenceCount, 3u);
    registry_.Release(object);
    registry_.Release(object);
    EXPECT_EQ(g_deallocated, 0);
    EXPECT_TRUE(registry_.Alive(object));
    registry_.Release(object);
    EXPECT_EQ(g_deallocated, 1);
    EXPECT_FALSE(registry_.Alive(object));
    ObjectRegistry::Counts counts = registry_.counts();
    EXPECT_EQ(counts.created, 1u);
    EXPECT_EQ(counts.retained, 2u);
    EXPECT_EQ(counts.released, 3u);
    EXPECT_EQ(counts.destroyed, 1u);
    EXPECT_EQ(registry_.violations(), 0u);
}

// The class has no deallocate either, so the last release has to free the record without calling
// into the class, and it still counts as destroyed.
TEST_F(ObjectRegistryTest, MakesBareRecordsForClassesWithoutAllocate) {
    NPObject* object = registry_.Create(nullptr, &g_bare);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->_class, &g_bare);
    EXPECT_EQ(registry_.LiveCount(), 1u);
    registry_.Release(object);
    EXPECT_EQ(registry_.LiveCount(), 0u);
    EXPECT_EQ(registry_.counts().destroyed, 1u);
}

TEST_F(ObjectRegistryTest, LetsADeallocatingObjectReleaseWhatItHolds) {
    NPObject* inner = registry_.Create(nullptr, &g_counted);
    NPObject* outer = registry_.Create(nullptr, &g_counted);
    // The inner object has two references here, the test's and the outer object's. Dropping the
    // first leaves 1, and releasing the outer object then frees both, which makes 2 deallocations.
    reinterpret_cast<Counted*>(outer)->held = registry_.Retain(inner);
    registry_.Release(inner);  // only the outer object holds it now
    EXPECT_TRUE(registry_.Alive(inner));
    registry_.Release(outer);
    EXPECT_EQ(g_deallocated, 2);
    EXPECT_EQ(registry_.LiveCount(), 0u);
    EXPECT_EQ(registry_.violations(), 0u);
}

TEST_F(ObjectRegistryTest, ListsTheLiveObjectsOldestFirst) {
    NPObject* a = registry_.Create(nullptr, &g_counted);
    NPObject* b = registry_.Create(nullptr, &g_bare);
    NPObject* c = registry_.Create(nullptr, &g_counted);
    registry_.Release(b);
    // The middle object is gone, and the two left keep the order of their creation.
    EXPECT_EQ(registry_.Live(), (std::vector<NPObject*>{a, c}));
    registry_.Release(a);
    registry_.Release(c);
    EXPECT_TRUE(registry_.Live().empty());
}

TEST_F(ObjectRegistryTest, ReportsAReleaseTooManyWithoutFreeingTwice) {
    NPObject* object = registry_.Create(nullptr, &g_counted);
    registry_.Release(object);
    // The pointer is stale from here on. The registry has to know that from its own records, since
    // the object's memory, with its count, is already freed.
    registry_.Release(object);
    registry_.Retain(object);
    EXPECT_EQ(g_deallocated, 1);
    EXPECT_EQ(registry_.violations(), 2u);
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_NE(reports_[0].find("NPN_ReleaseObject"), std::string::npos) << reports_[0];
    EXPECT_NE(reports_[1].find("NPN_RetainObject"), std::string::npos) << reports_[1];
    // The refused release is not added to the count, so the totals still describe real references.
    EXPECT_EQ(registry_.counts().released, 1u);
}

TEST_F(ObjectRegistryTest, TakesNullAsNothingAndRefusesAMissingClass) {
    registry_.Release(nullptr);
    EXPECT_EQ(registry_.Retain(nullptr), nullptr);
    EXPECT_EQ(registry_.Create(nullptr, nullptr), nullptr);
    // The one violation is the Create without a class. Releasing or retaining null is no error and
    // reports nothing.
    EXPECT_EQ(registry_.violations(), 1u);
    EXPECT_EQ(registry_.counts().created, 0u);
}

}  // namespace
