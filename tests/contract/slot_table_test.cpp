// The slot of every operation of the engine contract, read from the member
// declarations themselves: a slot inserted, removed or moved in the header
// shows up here as the operations after it changing their numbers.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "controller/engine_interfaces.h"
#include "tests/contract/vtable_access.h"

namespace {

using contract_test::SlotOf;
using namespace vexo;

// IUnknown::QueryInterface is overloaded in MinGW's headers; this picks the slot.
using QueryInterfaceMember = HRESULT (STDMETHODCALLTYPE IUnknown::*)(REFIID, void**);

// One row of a table: the number the contract demands next to the number the header really yields.
// The name serves only to label failures.
struct SlotCase {
    const char* operation;
    // Written by hand. This is the reference, so do not adjust it merely to match a changed
    // header.
    int expected;
    // Worked out by SlotOf from a pointer to the member, so it follows the header without an
    // engine object having to exist.
    int declared;
};

// Every slot from 0 to count - 1 is listed once, and each operation sits at
// the slot the contract gives it.
void ExpectSlotTable(const std::vector<SlotCase>& table, int count) {
    // Collects the expected numbers, not the declared ones. The set checks that the table itself
    // is complete, while the comparison in the loop checks the header against it.
    std::set<int> seen;
    for (const SlotCase& c : table) {
        // Names the operation in a failure message, which would otherwise show just two numbers.
        SCOPED_TRACE(c.operation);
        // If one slot were inserted ahead of Play, Play would be declared at 6 against an expected
        // 5, and each later row would be off by one as well. The first failing row therefore
        // points to the place of the change.
        EXPECT_EQ(c.declared, c.expected);
        // insert reports false in second when the number is already present, which catches a row
        // copied without changing its number.
        EXPECT_TRUE(seen.insert(c.expected).second) << "slot listed twice";
    }
    // Distinct numbers are counted, so a repeated row cannot hide a missing one. Together with the
    // two bounds below this rules out gaps: 70 different integers from 0 to 69 must be all of
    // them.
    EXPECT_EQ(static_cast<int>(seen.size()), count);
    // Reading the first or last element of an empty set is undefined, so an empty table has to
    // stop here. ASSERT leaves only this function, and it may be used because the function returns
    // void.
    ASSERT_FALSE(seen.empty());
    // A std::set is sorted, so the first element is the lowest slot and the last one the highest.
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), count - 1);
}

// The placeholders are listed along with the named operations because each takes up a place in the
// table. Without them, a shift inside a run such as 51 to 59 would be noticed only at Configure,
// and the count could not be checked.
TEST(ContractSlots, MediaEngineHasSeventySlotsInContractOrder) {
    // The count is stated separately from the rows. When the interface grows at its end, add the
    // row and raise the number together. A new member in the middle instead moves all the
    // operations behind it, and binaries built against the old order would call the wrong ones.
    ExpectSlotTable({
        {"HandleMessage", 0, SlotOf(&IMediaEngine::HandleMessage)},
        {"Open", 1, SlotOf(&IMediaEngine::Open)},
        {"Reserved2", 2, SlotOf(&IMediaEngine::Reserved2)},
        {"Reserved3", 3, SlotOf(&IMediaEngine::Reserved3)},
        {"Reserved4", 4, SlotOf(&IMediaEngine::Reserved4)},
        {"Play", 5, SlotOf(&IMediaEngine::Play)},
        {"Close", 6, SlotOf(&IMediaEngine::Close)},
        {"Pause", 7, SlotOf(&IMediaEngine::Pause)},
        {"GetState", 8, SlotOf(&IMediaEngine::GetState)},
        {"GetPosition", 9, SlotOf(&IMediaEngine::GetPosition)},
        {"SetPosition", 10, SlotOf(&IMediaEngine::SetPosition)},
        {"CanSeek", 11, SlotOf(&IMediaEngine::CanSeek)},
        {"SetFlag12", 12, SlotOf(&IMediaEngine::SetFlag12)},
        {"GetDuration", 13, SlotOf(&IMediaEngine::GetDuration)},
        {"Reserved14", 14, SlotOf(&IMediaEngine::Reserved14)},
        {"SetMute", 15, SlotOf(&IMediaEngine::SetMute)},
        {"GetVolume", 16, SlotOf(&IMediaEngine::GetVolume)},
        {"SetVolume", 17, SlotOf(&IMediaEngine::SetVolume)},
        {"Reserved18", 18, SlotOf(&IMediaEngine::Reserved18)},
        {"Reserved19", 19, SlotOf(&IMediaEngine::Reserved19)},
        {"Reserved20", 20, SlotOf(&IMediaEngine::Reserved20)},
        {"GetViewFrame", 21, SlotOf(&IMediaEngine::GetViewFrame)},
        {"SetAspect", 22, SlotOf(&IMediaEngine::SetAspect)},
        {"GetSoundChannel", 23, SlotOf(&IMediaEngine::GetSoundChannel)},
        {"SetSoundChannel", 24, SlotOf(&IMediaEngine::SetSoundChannel)},
        {"Reserved25", 25, SlotOf(&IMediaEngine::Reserved25)},
        {"Reserved26", 26, SlotOf(&IMediaEngine::Reserved26)},
        {"Reserved27", 27, SlotOf(&IMediaEngine::Reserved27)},
        {"Reserved28", 28, SlotOf(&IMediaEngine::Reserved28)},
        {"Reserved29", 29, SlotOf(&IMediaEngine::Reserved29)},
        {"GetVideoSize", 30, SlotOf(&IMediaEngine::GetVideoSize)},
        {"GetRate", 31, SlotOf(&IMediaEngine::GetRate)},
        {"GetSnapshot", 32, SlotOf(&IMediaEngine::GetSnapshot)},
        {"GetBufferPercent", 33, SlotOf(&IMediaEngine::GetBufferPercent)},
        {"Reserved34", 34, SlotOf(&IMediaEngine::Reserved34)},
        {"Reserved35", 35, SlotOf(&IMediaEngine::Reserved35)},
        {"Reserved36", 36, SlotOf(&IMediaEngine::Reserved36)},
        {"GetMediaInfo", 37, SlotOf(&IMediaEngine::GetMediaInfo)},
        {"Reserved38", 38, SlotOf(&IMediaEngine::Reserved38)},
        {"Reserved39", 39, SlotOf(&IMediaEngine::Reserved39)},
        {"Reserved40", 40, SlotOf(&IMediaEngine::Reserved40)},
        {"SetVideoWindow", 41, SlotOf(&IMediaEngine::SetVideoWindow)},
        {"AttachNet", 42, SlotOf(&IMediaEngine::AttachNet)},
        {"Reserved43", 43, SlotOf(&IMediaEngine::Reserved43)},
        {"Reserved44", 44, SlotOf(&IMediaEngine::Reserved44)},
        {"SetEventSink", 45, SlotOf(&IMediaEngine::SetEventSink)},
        {"RefreshAfterSeek", 46, SlotOf(&IMediaEngine::RefreshAfterSeek)},
        {"Reserved47", 47, SlotOf(&IMediaEngine::Reserved47)},
        {"SelectAudioStream", 48, SlotOf(&IMediaEngine::SelectAudioStream)},
        {"Reserved49", 49, SlotOf(&IMediaEngine::Reserved49)},
        {"QueryFeature", 50, SlotOf(&IMediaEngine::QueryFeature)},
        {"Reserved51", 51, SlotOf(&IMediaEngine::Reserved51)},
        {"Reserved52", 52, SlotOf(&IMediaEngine::Reserved52)},
        {"Reserved53", 53, SlotOf(&IMediaEngine::Reserved53)},
        {"Reserved54", 54, SlotOf(&IMediaEngine::Reserved54)},
        {"Reserved55", 55, SlotOf(&IMediaEngine::Reserved55)},
        {"Reserved56", 56, SlotOf(&IMediaEngine::Reserved56)},
        {"Reserved57", 57, SlotOf(&IMediaEngine::Reserved57)},
        {"Reserved58", 58, SlotOf(&IMediaEngine::Reserved58)},
        {"Reserved59", 59, SlotOf(&IMediaEngine::Reserved59)},
        {"Configure", 60, SlotOf(&IMediaEngine::Configure)},
        {"EnableEnhance", 61, SlotOf(&IMediaEngine::EnableEnhance)},
        {"Reserved62", 62, SlotOf(&IMediaEngine::Reserved62)},
        {"Reserved63", 63, SlotOf(&IMediaEngine::Reserved63)},
        {"Reserved64", 64, SlotOf(&IMediaEngine::Reserved64)},
        {"GetSourceKind", 65, SlotOf(&IMediaEngine::GetSourceKind)},
        {"Reserved66", 66, SlotOf(&IMediaEngine::Reserved66)},
        {"Reserved67", 67, SlotOf(&IMediaEngine::Reserved67)},
        {"IsEnhanceOn", 68, SlotOf(&IMediaEngine::IsEnhanceOn)},
        {"Init3D", 69, SlotOf(&IMediaEngine::Init3D)},
    }, 70);
}

// Unlike the media engine, this interface starts with two placeholders, so the first named
// operation sits at 2. An interface that loses them would have all its operations two places too
// low.
TEST(ContractSlots, NetEngineHasFortyFourSlotsInContractOrder) {
    // The last row is 43, so the count is 44. The calls in the network engine tests use these same
    // numbers, and a deliberate change of order has to be made in both places.
    ExpectSlotTable({
        {"Reserved0", 0, SlotOf(&INetEngine::Reserved0)},
        {"Reserved1", 1, SlotOf(&INetEngine::Reserved1)},
        {"TaskOpening", 2, SlotOf(&INetEngine::TaskOpening)},
        {"Reserved3", 3, SlotOf(&INetEngine::Reserved3)},
        {"Reserved4", 4, SlotOf(&INetEngine::Reserved4)},
        {"SetTaskPaused", 5, SlotOf(&INetEngine::SetTaskPaused)},
        {"Reserved6", 6, SlotOf(&INetEngine::Reserved6)},
        {"Reserved7", 7, SlotOf(&INetEngine::Reserved7)},
        {"QueryCloudStatus", 8, SlotOf(&INetEngine::QueryCloudStatus)},
        {"Start", 9, SlotOf(&INetEngine::Start)},
        {"AddTask", 10, SlotOf(&INetEngine::AddTask)},
        {"Reserved11", 11, SlotOf(&INetEngine::Reserved11)},
        {"Reserved12", 12, SlotOf(&INetEngine::Reserved12)},
        {"Reserved13", 13, SlotOf(&INetEngine::Reserved13)},
        {"GetEngineFlags", 14, SlotOf(&INetEngine::GetEngineFlags)},
        {"Reserved15", 15, SlotOf(&INetEngine::Reserved15)},
        {"Reserved16", 16, SlotOf(&INetEngine::Reserved16)},
        {"Reserved17", 17, SlotOf(&INetEngine::Reserved17)},
        {"StopTask", 18, SlotOf(&INetEngine::StopTask)},
        {"SetPlayingTask", 19, SlotOf(&INetEngine::SetPlayingTask)},
        {"Reserved20", 20, SlotOf(&INetEngine::Reserved20)},
        {"Reserved21", 21, SlotOf(&INetEngine::Reserved21)},
        {"Reserved22", 22, SlotOf(&INetEngine::Reserved22)},
        {"Reserved23", 23, SlotOf(&INetEngine::Reserved23)},
        {"Reserved24", 24, SlotOf(&INetEngine::Reserved24)},
        {"GetPieceMap", 25, SlotOf(&INetEngine::GetPieceMap)},
        {"Reserved26", 26, SlotOf(&INetEngine::Reserved26)},
        {"GetTaskInfo", 27, SlotOf(&INetEngine::GetTaskInfo)},
        {"Reserved28", 28, SlotOf(&INetEngine::Reserved28)},
        {"Reserved29", 29, SlotOf(&INetEngine::Reserved29)},
        {"AddTorrentTask", 30, SlotOf(&INetEngine::AddTorrentTask)},
        {"Reserved31", 31, SlotOf(&INetEngine::Reserved31)},
        {"Reserved32", 32, SlotOf(&INetEngine::Reserved32)},
        {"Reserved33", 33, SlotOf(&INetEngine::Reserved33)},
        {"Reserved34", 34, SlotOf(&INetEngine::Reserved34)},
        {"Reserved35", 35, SlotOf(&INetEngine::Reserved35)},
        {"BufferAdQuery", 36, SlotOf(&INetEngine::BufferAdQuery)},
        {"Reserved37", 37, SlotOf(&INetEngine::Reserved37)},
        {"Reserved38", 38, SlotOf(&INetEngine::Reserved38)},
        {"AddLiveTask", 39, SlotOf(&INetEngine::AddLiveTask)},
        {"Reserved40", 40, SlotOf(&INetEngine::Reserved40)},
        {"DeleteTask", 41, SlotOf(&INetEngine::DeleteTask)},
        {"Reserved42", 42, SlotOf(&INetEngine::Reserved42)},
        {"ReportPlayRate", 43, SlotOf(&INetEngine::ReportPlayRate)},
    }, 44);
}

// A single entry at slot 0 also means that nothing stands before it: the callback has neither
// IUnknown's methods nor a virtual destructor ahead of the event. Either would move the event to a
// later slot.
TEST(ContractSlots, CallbackHasOneSlot) {
    // With one row the lowest and highest slot coincide, and both bounds compare against 0.
    ExpectSlotTable({{"OnEngineEvent", 0, SlotOf(&IVexoCallBack::OnEngineEvent)}}, 1);
}

// The four placeholders from 2 to 5 keep the body operations at 6 and 7. Removing one as unused
// would move both.
TEST(ContractSlots, HttpObjectHasEightSlotsInContractOrder) {
    // Eight rows give slots 0 to 7. As with the callback, slot 0 is already an operation, so this
    // object is not laid out as a COM interface beginning with IUnknown.
    ExpectSlotTable({
        {"Request", 0, SlotOf(&INetUtilHttp::Request)},
        {"WaitResult", 1, SlotOf(&INetUtilHttp::WaitResult)},
        {"Reserved2", 2, SlotOf(&INetUtilHttp::Reserved2)},
        {"Reserved3", 3, SlotOf(&INetUtilHttp::Reserved3)},
        {"Reserved4", 4, SlotOf(&INetUtilHttp::Reserved4)},
        {"Reserved5", 5, SlotOf(&INetUtilHttp::Reserved5)},
        {"GetBodyLength", 6, SlotOf(&INetUtilHttp::GetBodyLength)},
        {"ReadBody", 7, SlotOf(&INetUtilHttp::ReadBody)},
    }, 8);
}

// The feature interfaces start after IUnknown's three slots.
TEST(ContractSlots, FeatureInterfacesFollowIUnknown) {
    // Numbering starts again at 3 for each interface, because 0 to 2 are taken by QueryInterface,
    // AddRef and Release. The same number in different interfaces is therefore no clash.
    EXPECT_EQ(SlotOf(&IKeyFrameInfo::GetKeyFrameCount), 3);
    EXPECT_EQ(SlotOf(&IKeyFrameInfo::GetKeyFrames), 4);
    EXPECT_EQ(SlotOf(&IKeyFrameOffsets::GetKeyFrameOffsets), 3);
    // Reading and setting alternate here: mode at 3 and 4, output level at 5 and 6. Swapping a
    // pair in the header would turn a read into a write for a caller that goes by number.
    EXPECT_EQ(SlotOf(&ISoundChannel::GetChannelMode), 3);
    EXPECT_EQ(SlotOf(&ISoundChannel::SetChannelMode), 4);
    EXPECT_EQ(SlotOf(&ISoundChannel::GetOutputLevel), 5);
    EXPECT_EQ(SlotOf(&ISoundChannel::SetOutputLevel), 6);
    // The same order as for the channel mode, with the getter first and the setter directly after
    // it.
    EXPECT_EQ(SlotOf(&IImageEnhance::GetEnhance), 3);
    EXPECT_EQ(SlotOf(&IImageEnhance::SetEnhance), 4);
}

// Here the inherited slots are part of the table, so it can be checked without gaps from 0. The 21
// placeholders from 3 to 23 exist to bring SetMode3D to 24, and dropping any of them would move
// it.
TEST(ContractSlots, Stereo3DSetsItsModeInSlot24) {
    // The first three rows name IUnknown's own members, since a derived interface's table begins
    // with those of its base. QueryInterface needs the cast to choose one overload, because the
    // address of an overloaded member is ambiguous without a target type.
    ExpectSlotTable({
        {"QueryInterface", 0, SlotOf(static_cast<QueryInterfaceMember>(&IUnknown::QueryInterface))},
        {"AddRef", 1, SlotOf(&IUnknown::AddRef)},
        {"Release", 2, SlotOf(&IUnknown::Release)},
        {"Reserved3", 3, SlotOf(&IStereo3D::Reserved3)},
        {"Reserved4", 4, SlotOf(&IStereo3D::Reserved4)},
        {"Reserved5", 5, SlotOf(&IStereo3D::Reserved5)},
        {"Reserved6", 6, SlotOf(&IStereo3D::Reserved6)},
        {"Reserved7", 7, SlotOf(&IStereo3D::Reserved7)},
        {"Reserved8", 8, SlotOf(&IStereo3D::Reserved8)},
        {"Reserved9", 9, SlotOf(&IStereo3D::Reserved9)},
        {"Reserved10", 10, SlotOf(&IStereo3D::Reserved10)},
        {"Reserved11", 11, SlotOf(&IStereo3D::Reserved11)},
        {"Reserved12", 12, SlotOf(&IStereo3D::Reserved12)},
        {"Reserved13", 13, SlotOf(&IStereo3D::Reserved13)},
        {"Reserved14", 14, SlotOf(&IStereo3D::Reserved14)},
        {"Reserved15", 15, SlotOf(&IStereo3D::Reserved15)},
        {"Reserved16", 16, SlotOf(&IStereo3D::Reserved16)},
        {"Reserved17", 17, SlotOf(&IStereo3D::Reserved17)},
        {"Reserved18", 18, SlotOf(&IStereo3D::Reserved18)},
        {"Reserved19", 19, SlotOf(&IStereo3D::Reserved19)},
        {"Reserved20", 20, SlotOf(&IStereo3D::Reserved20)},
        {"Reserved21", 21, SlotOf(&IStereo3D::Reserved21)},
        {"Reserved22", 22, SlotOf(&IStereo3D::Reserved22)},
        {"Reserved23", 23, SlotOf(&IStereo3D::Reserved23)},
        {"SetMode3D", 24, SlotOf(&IStereo3D::SetMode3D)},
    }, 25);
}

}  // namespace
