// The shared task list: what a task the plug-in adds looks like, and when
// the file is left as it was.
#include "controller/links/task_list.h"

#include "platform/handle.h"
#include "platform/text.h"
#include "services/xml/dispatch_answer.h"
#include "services/xml/dispatch_call.h"
#include "services/xml/xml_doc.h"
#include "services/xml/xml_node_list.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace vexo {
namespace {

using Attributes = std::map<std::wstring, std::wstring>;

// Forty characters, and not in kListFile, so adding it takes the list from one task to two.
const std::string kHash = "0123456789ABCDEF0123456789ABCDEF01234567";
const std::string kListed = "FEDCBA9876543210FEDCBA9876543210FEDCBA98";
// One task is listed from the start, so a test can tell a task added behind it from a list written
// anew.
const std::string kListFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<Vexohash><tasks><task hash=\"fedcba9876543210fedcba9876543210fedcba98\" file=\"1\" "
    "lastplay=\"12\"><file type=\"1\" rate=\"-1\"/></task></tasks></Vexohash>\r\n";

// Every attribute of a node, read through the DOM's attribute map.
Attributes AttributesOf(const CXmlNode& node) {
    // An attribute map that can't be read gives an empty result, which then fails the comparison
    // in the test instead of stopping it here.
    Attributes out;
    Variant map;
    if (FAILED(GetProperty(node.Object(), L"attributes", map.get())) || map.type() != VT_DISPATCH)
        return out;
    IDispatch* attributes = map.ref().pdispVal;
    Variant length;
    GetProperty(attributes, L"length", length.get());
    // The type check sits in the loop condition: if the length could not be read, the variant
    // isn't VT_I4, its value isn't used and the loop runs zero times.
    for (LONG i = 0; length.type() == VT_I4 && i < length.ref().lVal; ++i) {
        Variant item;
        // Both flags are passed so that the call works whether the object exposes item as a method
        // or as a property with an argument.
        if (FAILED(InvokeByName(attributes, L"item", DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                {IntArg(i)}, item.get())) ||
            item.type() != VT_DISPATCH)
            continue;
        // Declared inside the loop, so a read that fails can't leave the previous attribute's name
        // or text in place.
        Variant name;
        Variant value;
        GetProperty(item.ref().pdispVal, L"nodeName", name.get());
        GetProperty(item.ref().pdispVal, L"text", value.get());
        out[AnswerString(name)] = AnswerString(value);
    }
    return out;
}

// Text for failure messages: pairs come out sorted by name, as the map keeps them, for example
// file="1" hash="..." and so on, in UTF-8 for the narrow test output.
std::string Describe(const Attributes& attributes) {
    std::string text;
    for (const auto& [name, value] : attributes)
        text += ToBytes(name, CP_UTF8) + "=\"" + ToBytes(value, CP_UTF8) + "\" ";
    return text;
}

// A data folder whose Playlist holds the task list the desktop player made.
class TaskListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder has to exist before the file can be written into it.
        ASSERT_TRUE(::CreateDirectoryW(data_.File(L"Playlist").c_str(), nullptr));
        ASSERT_TRUE(test::WriteFileBytes(ListPath(), kListFile));
        // Unnamed, so no other process can meet it, and created without an owner: if the test's
        // thread held it from the start, a MutexHolder would wait for it forever.
        mutex_.reset(::CreateMutexW(nullptr, FALSE, nullptr));
        ASSERT_TRUE(mutex_);
    }

    // AddTaskToList is given the folder with its closing backslash here, and the test with the
    // bare folder passes it the same way.
    std::wstring DataFolder() const { return data_.path() + L"\\"; }
    std::wstring ListPath() const { return data_.File(L"Playlist\\Vexohash.xml"); }

    // The children of "tasks" as the file now holds them.
    std::vector<CXmlNode> Tasks() {
        // A file that can't be loaded and a list without tasks both come back empty, so callers
        // check for an exact count; an item that can't be fetched also makes that count fall
        // short.
        std::vector<CXmlNode> tasks;
        CXmlDoc doc;
        CXmlNode list;
        CXmlNodeList children;
        if (!doc.Create() || !doc.Load(ListPath()) || !doc.SelectSingleNode(L"Vexohash/tasks", list) ||
            !list.SelectNodes(L"task", children))
            return tasks;
        for (int32_t i = 0; i < children.GetLength(); ++i) {
            CXmlNode task;
            if (children.GetItem(i, task)) tasks.push_back(task);
        }
        return tasks;
    }

    test::TempDir data_;
    UniqueHandle mutex_;
};

TaskInfo Info(unsigned char kind, unsigned int files, unsigned long long total,
              unsigned long long downloaded) {
    // Value-initialised, so fields not set here, such as noSave, shared and progressPermille, are
    // zero until a case sets them.
    TaskInfo info{};
    info.kind = kind;
    info.fileCount = files;
    info.totalSize = total;
    info.downloadedSize = downloaded;
    return info;
}

TEST_F(TaskListTest, ATaskIsWrittenWithTheAttributesItsInformationCallsFor) {
    // One row: the inputs of MakeTaskListRecord, then the full attribute sets expected on the new
    // task node and on its single file node.
    struct Case {
        const char* label;
        TaskInfo info;
        std::wstring page;
        std::wstring name;
        Attributes task;
        Attributes file;
    };
    // Expected in the upper case the record was given; only the comparison with listed hashes
    // ignores case, not what is written.
    const std::wstring hash = ToWide(kHash);
    TaskInfo flagged = Info(kTaskKindFolder, 3, 1000, 400);
    flagged.noSave = 1;
    flagged.shared = 1;
    // One byte short by the counts (5999 of 6000) but at 1000 permille: the file node must still
    // get over="1", while downsize stays 5999.
    TaskInfo finished = Info(kTaskKindSingleFile, 1, 6000, 5999);
    finished.progressPermille = 1000;
    // The rows also fix what is left out: no type on the task for a single file, no totalsize or
    // downsize when it is zero, no ref without a page, no name or title when the name is empty. A
    // count of zero files is written as file="1".
    const Case cases[] = {
        {"single file, nothing known", Info(kTaskKindSingleFile, 1, 0, 0), L"", L"clip.avi",
         {{L"hash", hash}, {L"file", L"1"}, {L"name", L"clip.avi"}},
         {{L"type", L"1"}, {L"name", L"clip.avi"}, {L"title", L"clip.avi"}, {L"rate", L"-1"}}},
        {"folder, not saved, shared", flagged, L"http://127.0.0.1/page.html", L"合集",
         {{L"type", L"1"}, {L"hash", hash}, {L"file", L"3"}, {L"nosave", L"1"},
          {L"totalsize", L"1000"}, {L"downsize", L"400"}, {L"ref", L"http://127.0.0.1/page.html"},
          {L"name", L"合集"}, {L"share", L"1"}, {L"fold", L"1"}},
         {{L"type", L"1"}, {L"name", L"合集"}, {L"title", L"合集"}, {L"size", L"1000"},
          {L"rate", L"-1"}}},
        {"another kind, all downloaded", Info(2, 1, 5000000000ull, 5000000000ull), L"", L"a.mkv",
         {{L"type", L"2"}, {L"hash", hash}, {L"file", L"1"}, {L"totalsize", L"5000000000"},
          {L"downsize", L"5000000000"}, {L"name", L"a.mkv"}},
         {{L"type", L"1"}, {L"name", L"a.mkv"}, {L"title", L"a.mkv"}, {L"size", L"5000000000"},
          {L"over", L"1"}, {L"rate", L"-1"}}},
        {"complete by the engine's word", finished, L"", L"",
         {{L"hash", hash}, {L"file", L"1"}, {L"totalsize", L"6000"}, {L"downsize", L"5999"}},
         {{L"type", L"1"}, {L"size", L"6000"}, {L"over", L"1"}, {L"rate", L"-1"}}},
        {"no files counted", Info(kTaskKindSingleFile, 0, 0, 7), L"", L"x",
         {{L"hash", hash}, {L"file", L"1"}, {L"downsize", L"7"}, {L"name", L"x"}},
         {{L"type", L"1"}, {L"name", L"x"}, {L"title", L"x"}, {L"rate", L"-1"}}},
    };
    for (const Case& c : cases) {
        // The list is put back for each case because all of them use the same hash: otherwise the
        // second case would find the first one's task, add nothing and be compared with its
        // attributes.
        ASSERT_TRUE(test::WriteFileBytes(ListPath(), kListFile));
        const TaskListRecord record = MakeTaskListRecord(c.info, kHash, c.page, c.name);
        ASSERT_TRUE(AddTaskToList(DataFolder(), record, mutex_.get())) << c.label;

        std::vector<CXmlNode> tasks = Tasks();
        ASSERT_EQ(tasks.size(), 2u) << c.label;
        // The task listed before stays first and the new one follows it, which is why the checks
        // below look at index 1.
        EXPECT_EQ(tasks[0].GetAttribute(L"hash"), L"fedcba9876543210fedcba9876543210fedcba98") << c.label;
        const Attributes task = AttributesOf(tasks[1]);
        // Whole maps are compared, so an attribute too many fails just as a missing or different
        // one does.
        EXPECT_EQ(task, c.task) << c.label << ": " << Describe(task);
        CXmlNodeList files;
        ASSERT_TRUE(tasks[1].SelectNodes(L"file", files));
        ASSERT_EQ(files.GetLength(), 1) << c.label;
        CXmlNode file;
        ASSERT_TRUE(files.GetItem(0, file));
        const Attributes fileAttributes = AttributesOf(file);
        EXPECT_EQ(fileAttributes, c.file) << c.label << ": " << Describe(fileAttributes);
    }
}

TEST_F(TaskListTest, ATaskListedAlreadyIsNotAddedAgain) {
    // The raw bytes are compared, not the parsed tasks, so saving the same content in another
    // layout would fail too.
    const std::string before = test::ReadFileBytes(ListPath());
    // Listed in lower case; the engine gives the hash in upper case.
    const TaskListRecord record = MakeTaskListRecord(Info(0, 1, 10, 0), kListed, L"", L"again");
    // A task found in the list counts as success: true means the task is listed, not that this
    // call wrote it.
    EXPECT_TRUE(AddTaskToList(DataFolder(), record, mutex_.get()));
    EXPECT_EQ(test::ReadFileBytes(ListPath()), before);

    // The same again for a task this code wrote itself: the first call changes the file, the
    // second must find that entry and leave the bytes as they are.
    const TaskListRecord fresh = MakeTaskListRecord(Info(0, 1, 10, 0), kHash, L"", L"new");
    ASSERT_TRUE(AddTaskToList(DataFolder(), fresh, mutex_.get()));
    const std::string once = test::ReadFileBytes(ListPath());
    EXPECT_TRUE(AddTaskToList(DataFolder(), fresh, mutex_.get()));
    EXPECT_EQ(test::ReadFileBytes(ListPath()), once);
    EXPECT_EQ(Tasks().size(), 2u);
}

TEST_F(TaskListTest, AFileThatIsNotATaskListIsLeftAlone) {
    const struct {
        const char* label;
        std::string text;
    } cases[] = {
        {"malformed", "<?xml version=\"1.0\"?><Vexohash><tasks><task hash=\"x\">"},
        {"no tasks", "<?xml version=\"1.0\"?><Vexohash/>"},
        {"another root", "<?xml version=\"1.0\"?><Other><tasks/></Other>"},
        {"empty", ""},
    };
    // A record that could be listed, so the file's content alone is what makes each call fail.
    const TaskListRecord record = MakeTaskListRecord(Info(0, 1, 10, 0), kHash, L"", L"a");
    for (const auto& c : cases) {
        ASSERT_TRUE(test::WriteFileBytes(ListPath(), c.text));
        EXPECT_FALSE(AddTaskToList(DataFolder(), record, mutex_.get())) << c.label;
        EXPECT_EQ(test::ReadFileBytes(ListPath()), c.text) << c.label;
    }
}

TEST_F(TaskListTest, AMissingFileIsNotMade) {
    // SetUp has made the file, so it's deleted to leave a Playlist folder without a list.
    ASSERT_TRUE(::DeleteFileW(ListPath().c_str()));
    const TaskListRecord record = MakeTaskListRecord(Info(0, 1, 10, 0), kHash, L"", L"a");
    EXPECT_FALSE(AddTaskToList(DataFolder(), record, mutex_.get()));
    EXPECT_FALSE(test::FileExists(ListPath()));

    test::TempDir bare;  // no Playlist folder at all
    EXPECT_FALSE(AddTaskToList(bare.path() + L"\\", record, mutex_.get()));
    EXPECT_FALSE(test::FileExists(bare.File(L"Playlist")));
}

TEST_F(TaskListTest, ARecordWithoutATaskHashIsNotListed) {
    const std::string before = test::ReadFileBytes(ListPath());
    // Lengths 0, 39 and 41, one to either side of the 40 that a task hash has; the record is still
    // made, and it is AddTaskToList that refuses it.
    for (const std::string& hash : {std::string(), kHash.substr(1), kHash + "0"}) {
        const TaskListRecord record = MakeTaskListRecord(Info(0, 1, 10, 0), hash, L"", L"a");
        EXPECT_FALSE(AddTaskToList(DataFolder(), record, mutex_.get())) << hash;
    }
    EXPECT_EQ(test::ReadFileBytes(ListPath()), before);
}

// Another holder of the task-data mutex: a thread of this test, since a
// mutex is its owning thread's to take again.
class MutexHolder {
public:
    // The constructor may return before the thread owns the mutex, so a test calls WaitHeld before
    // relying on it. The thread that takes the mutex also releases it, as Windows requires.
    explicit MutexHolder(HANDLE mutex)
        : held_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          release_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          thread_([this, mutex] {
              ::WaitForSingleObject(mutex, INFINITE);
              ::SetEvent(held_.get());
              ::WaitForSingleObject(release_.get(), INFINITE);
              ::ReleaseMutex(mutex);
          }) {}
    // Covers a test that leaves early on a failed ASSERT: destroying a std::thread that is still
    // joinable would end the process.
    ~MutexHolder() { Release(); }
    // Bounded to ten seconds, so a mutex that is not obtained fails the test here.
    bool WaitHeld() { return ::WaitForSingleObject(held_.get(), 10000) == WAIT_OBJECT_0; }
    void Release() {
        ::SetEvent(release_.get());
        // Once joined, the thread has released the mutex, so the caller can count on that when
        // Release returns. The check allows the destructor to call it a second time.
        if (thread_.joinable()) thread_.join();
    }

private:
    // The events are declared before the thread because members are initialised in this order, and
    // the thread uses both as soon as it starts.
    UniqueHandle held_;
    UniqueHandle release_;
    std::thread thread_;
};

// Whether another thread could take the mutex right now.
bool FreeForOthers(HANDLE mutex) {
    DWORD result = WAIT_FAILED;
    // Asked from a new thread because a wait by the owner succeeds at once and would hide a mutex
    // still held. The join comes before result is read.
    std::thread([&] {
        result = ::WaitForSingleObject(mutex, 0);
        // An abandoned mutex is owned after the wait too and must be released, yet the function
        // reports it as not free, since its last owner ended without letting go.
        if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) ::ReleaseMutex(mutex);
    }).join();
    return result == WAIT_OBJECT_0;
}

TEST_F(TaskListTest, AMutexHeldElsewhereSkipsTheUpdate) {
    const std::string before = test::ReadFileBytes(ListPath());
    const TaskListRecord record = MakeTaskListRecord(Info(0, 1, 10, 0), kHash, L"", L"a");
    MutexHolder other(mutex_.get());
    ASSERT_TRUE(other.WaitHeld());
    EXPECT_FALSE(AddTaskToList(DataFolder(), record, mutex_.get()));
    EXPECT_EQ(test::ReadFileBytes(ListPath()), before);

    other.Release();
    // The same record goes in once the mutex is free, so the refusal above was due to the holder
    // and not to the record.
    EXPECT_TRUE(AddTaskToList(DataFolder(), record, mutex_.get()));
    EXPECT_EQ(Tasks().size(), 2u);
    EXPECT_TRUE(FreeForOthers(mutex_.get())) << "the update let go of the mutex";
}

TEST_F(TaskListTest, AMutexLeftByAnEndedHolderIsTaken) {
    // The thread ends while owning the mutex, so the next wait returns WAIT_ABANDONED, which still
    // grants ownership; the update has to accept that result as well as WAIT_OBJECT_0.
    std::thread([this] { ::WaitForSingleObject(mutex_.get(), INFINITE); }).join();
    const TaskListRecord record = MakeTaskListRecord(Info(0, 1, 10, 0), kHash, L"", L"a");
    EXPECT_TRUE(AddTaskToList(DataFolder(), record, mutex_.get()));
    EXPECT_EQ(Tasks().size(), 2u);
    EXPECT_TRUE(FreeForOthers(mutex_.get()));
}

}  // namespace
}  // namespace vexo
