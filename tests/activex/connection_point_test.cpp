// The control's one connection point, as a container's event hookup uses
// it: found by the event interface, enumerated, advised and unadvised by
// cookie, with the sinks listed in advise order.
#include "tests/activex/control_library.h"
#include "tests/activex/test_objects.h"

#include <vexo_insert.h>

#include <olectl.h>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::test;

namespace {

// container_ is declared last and so is released before the library and COM scope go. After SetUp
// it is what keeps the control alive, since the local reference ends there.
class ConnectionPoints : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(library_.loaded());
        ComRef<IVexoCtrl> control = library_.Create<IVexoCtrl>(IID_IVexoCtrl);
        ASSERT_TRUE(control);
        ASSERT_EQ(control->QueryInterface(IID_IConnectionPointContainer, container_.put_void()), S_OK);
    }
    // The cookies of the connections the point lists, in its order.
    static std::vector<DWORD> Cookies(IConnectionPoint* point, std::vector<IUnknown*>* sinks = nullptr) {
        std::vector<DWORD> cookies;
        ComRef<IEnumConnections> connections;
        // A point that cannot enumerate gives an empty list, which the comparisons in the tests
        // then show as a mismatch.
        if (FAILED(point->EnumConnections(connections.put()))) return cookies;
        CONNECTDATA data;
        ULONG fetched = 0;
        while (connections->Next(1, &data, &fetched) == S_OK && fetched == 1) {
            cookies.push_back(data.dwCookie);
            if (sinks) sinks->push_back(data.pUnk);
            // The enumerator hands out counted pointers. They are released at once, so those
            // collected in `sinks` serve for comparison only and the held counts stay true.
            data.pUnk->Release();
        }
        return cookies;
    }

    ComScope com_;
    ControlLibrary library_;
    ComRef<IConnectionPointContainer> container_;
};

TEST_F(ConnectionPoints, TheContainerHasOnePointForTheEvents) {
    ComRef<IConnectionPoint> point;
    ASSERT_EQ(container_->FindConnectionPoint(DIID__IVexoCtrlEvents, point.put()), S_OK);
    IID iid = IID_NULL;
    EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_TRUE(::IsEqualIID(iid, DIID__IVexoCtrlEvents));
    ComRef<IConnectionPointContainer> owner;
    ASSERT_EQ(point->GetConnectionPointContainer(owner.put()), S_OK);
    EXPECT_EQ(owner.get(), container_.get());

    // A non-null filler that is never followed: the null after the refused search proves that the
    // callee cleared it.
    IConnectionPoint* other = reinterpret_cast<IConnectionPoint*>(&iid);
    EXPECT_EQ(container_->FindConnectionPoint(IID_IPropertyNotifySink, &other), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(other, nullptr);

    ComRef<IEnumConnectionPoints> points;
    ASSERT_EQ(container_->EnumConnectionPoints(points.put()), S_OK);
    // Room for two while the control has one point, so a second one would show: Next answers
    // S_FALSE with a count of 1.
    IConnectionPoint* listed[2] = {};
    ULONG fetched = 0;
    EXPECT_EQ(points->Next(2, listed, &fetched), S_FALSE) << "only one";
    ASSERT_EQ(fetched, 1u);
    EXPECT_EQ(listed[0], point.get());
    // These are raw pointers, so the reference from Next is released by hand.
    listed[0]->Release();
    ASSERT_EQ(points->Reset(), S_OK);
    // Skipping the single point succeeds and leaves the enumerator at its end, where Next gives
    // S_FALSE and a count of 0.
    EXPECT_EQ(points->Skip(1), S_OK);
    EXPECT_EQ(points->Next(1, listed, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    ComRef<IEnumConnectionPoints> clone;
    // A clone starts at the position of its source, so the source goes back to the beginning
    // first.
    ASSERT_EQ(points->Reset(), S_OK);
    ASSERT_EQ(points->Clone(clone.put()), S_OK);
    // The count may be null here because exactly one element is asked for.
    ASSERT_EQ(clone->Next(1, listed, nullptr), S_OK);
    EXPECT_EQ(listed[0], point.get());
    listed[0]->Release();
}

TEST_F(ConnectionPoints, SinksAreAdvisedInOrderAndUnadvisedByCookie) {
    ComRef<IConnectionPoint> point;
    ASSERT_EQ(container_->FindConnectionPoint(DIID__IVexoCtrlEvents, point.put()), S_OK);
    std::vector<SinkCall> log;
    EventSink first(L"first", log), second(L"second", log), third(L"third", log);
    PropertyBag notASink;

    DWORD cookie = 99;
    EXPECT_EQ(point->Advise(&notASink, &cookie), CONNECT_E_CANNOTCONNECT);
    // A refused sink must not keep a reference from the attempt.
    EXPECT_EQ(notASink.held(), 0);
    DWORD a = 0, b = 0, c = 0;
    ASSERT_EQ(point->Advise(&first, &a), S_OK);
    ASSERT_EQ(point->Advise(&second, &b), S_OK);
    ASSERT_EQ(point->Advise(&third, &c), S_OK);
    // The cookies must differ from one another and from 0, which Unadvise has to refuse further
    // down.
    EXPECT_TRUE(a != b && b != c && a != c && a && b && c);
    EXPECT_EQ(first.held(), 1);

    std::vector<IUnknown*> sinks;
    EXPECT_EQ(Cookies(point.get(), &sinks), (std::vector<DWORD>{a, b, c}));
    ASSERT_EQ(sinks.size(), 3u);
    // The point lists a sink by its IDispatch pointer, so the comparison casts to that interface.
    EXPECT_EQ(sinks[0], static_cast<IDispatch*>(&first));
    EXPECT_EQ(sinks[2], static_cast<IDispatch*>(&third));

    ASSERT_EQ(point->Unadvise(b), S_OK);
    // Unadvise gives the reference back at once, while the point itself is still alive.
    EXPECT_EQ(second.held(), 0);
    EXPECT_EQ(point->Unadvise(b), CONNECT_E_NOCONNECTION) << "once only";
    EXPECT_EQ(point->Unadvise(0), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point->Unadvise(c + 100), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(Cookies(point.get()), (std::vector<DWORD>{a, c}));
    DWORD d = 0;
    ASSERT_EQ(point->Advise(&second, &d), S_OK);
    EXPECT_EQ(Cookies(point.get()), (std::vector<DWORD>{a, c, d})) << "a new sink comes last";

    // These are the last references to the control. Releasing them must free the sinks that are
    // still advised, and it has to happen here, before the sinks on the stack are destroyed.
    point.reset();
    container_.reset();
    EXPECT_EQ(first.held(), 0) << "the control let its sinks go";
    EXPECT_EQ(third.held(), 0);
    EXPECT_TRUE(log.empty()) << "nothing was fired";
}

}  // namespace
