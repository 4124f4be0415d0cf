/*
 * Adds a task to the XML task list on disk. MakeTaskListRecord reduces the engine's information to
 * a record, and AddTaskToList loads the file, looks for the hash, appends the task and saves. The
 * mutex is held from before the load until after the save, so others that take the same mutex
 * cannot change the file in between. Nothing reaches the disk before the save, so an earlier
 * failure leaves the file as it was.
 */
#include "controller/links/task_list.h"

#include "platform/text.h"
#include "services/xml/xml_doc.h"
#include "services/xml/xml_node_list.h"

#include <algorithm>

namespace vexo {

namespace {

constexpr unsigned int kProgressComplete = 1000;  // TaskInfo::progressPermille

// Owns one wait on a mutex: released when the holder goes.
class MutexHold {
public:
    // Any other result, such as a time-out, leaves mutex_ null, so the destructor releases only a
    // mutex this thread really owns.
    explicit MutexHold(HANDLE mutex, DWORD waitMs) {
        const DWORD result = ::WaitForSingleObject(mutex, waitMs);
        // An abandoned mutex is ours now; the file is read as it is.
        if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) mutex_ = mutex;
    }
    // A copy would release one wait twice.
    MutexHold(const MutexHold&) = delete;
    MutexHold& operator=(const MutexHold&) = delete;
    ~MutexHold() {
        if (mutex_) ::ReleaseMutex(mutex_);
    }
    bool held() const { return mutex_ != nullptr; }

private:
    HANDLE mutex_ = nullptr;
};

bool Listed(CXmlNode& tasks, const std::wstring& hash) {
    CXmlNodeList children;
    if (!tasks.GetChildNodes(children)) return false;
    // Both sides are lowered, so a hash written in another case still counts as the same task.
    const std::wstring wanted = LowerCase(hash);
    const int32_t count = children.GetLength();
    for (int32_t i = 0; i < count; ++i) {
        CXmlNode child;
        if (children.GetItem(i, child) && LowerCase(child.GetAttribute(L"hash")) == wanted) return true;
    }
    return false;
}

// A skipped attribute counts as success, which lets optional and required ones share a single &&
// chain.
bool SetIf(CXmlNode& node, bool condition, const wchar_t* name, const std::wstring& value) {
    return !condition || node.SetAttribute(name, value);
}

bool FillTask(CXmlNode& task, const TaskListRecord& r) {
    const std::wstring one = L"1";
    // The chain stops at the first attribute that fails. Default values are left out rather than
    // written, so a single-file task has no "type" and an unknown size no "totalsize".
    return SetIf(task, r.kind != kTaskKindSingleFile, L"type", std::to_wstring(r.kind)) &&
           task.SetAttribute(L"hash", ToWide(r.hash)) &&
           task.SetAttribute(L"file", std::to_wstring(r.fileCount)) &&
           SetIf(task, r.noSave, L"nosave", one) &&
           SetIf(task, r.totalSize != 0, L"totalsize", std::to_wstring(r.totalSize)) &&
           SetIf(task, r.downloadedSize != 0, L"downsize", std::to_wstring(r.downloadedSize)) &&
           SetIf(task, !r.pageAddress.empty(), L"ref", r.pageAddress) &&
           SetIf(task, !r.name.empty(), L"name", r.name) &&
           SetIf(task, r.shared, L"share", one) &&
           SetIf(task, r.kind == kTaskKindFolder, L"fold", one);
}

bool FillFile(CXmlNode& file, const TaskListRecord& r) {
    return file.SetAttribute(L"type", L"1") &&
           SetIf(file, !r.name.empty(), L"name", r.name) &&
           SetIf(file, !r.name.empty(), L"title", r.name) &&
           SetIf(file, r.totalSize != 0, L"size", std::to_wstring(r.totalSize)) &&
           SetIf(file, r.complete, L"over", L"1") &&
           file.SetAttribute(L"rate", L"-1");  // no rate is known to the plug-in
}

}  // namespace

std::wstring TaskListPath(const std::wstring& dataFolder) {
    // No separator is added, so dataFolder must end with a backslash: "C:\Data\" gives
    // "C:\Data\Playlist\Vexohash.xml".
    return dataFolder + L"Playlist\\Vexohash.xml";
}

TaskListRecord MakeTaskListRecord(const TaskInfo& info, const std::string& hash,
                                  const std::wstring& pageAddress, const std::wstring& displayName) {
    TaskListRecord r;
    r.kind = info.kind;
    r.hash = hash;
    // A count of 0 is recorded as 1.
    r.fileCount = std::max(info.fileCount, 1u);
    r.noSave = info.noSave != 0;
    r.shared = info.shared != 0;
    r.totalSize = info.totalSize;
    r.downloadedSize = info.downloadedSize;
    // Either sign is enough: a progress of 999 with 700 of 700 bytes is complete. The test for a
    // total of 0 keeps 0 of 0 bytes from passing as a finished download.
    r.complete = info.progressPermille >= kProgressComplete ||
                 (info.totalSize != 0 && info.totalSize == info.downloadedSize);
    r.pageAddress = pageAddress;
    r.name = displayName;
    return r;
}

bool AddTaskToList(const std::wstring& dataFolder, const TaskListRecord& record,
                   HANDLE taskDataMutex) {
    // Tested before the wait, so a record with a malformed hash never takes the mutex.
    if (record.hash.size() != static_cast<size_t>(kTaskHashLength)) return false;
    MutexHold hold(taskDataMutex, kTaskListWaitMs);
    if (!hold.held()) return false;

    CXmlDoc doc;
    CXmlNode tasks;
    // The "tasks" element must already be in the file; without it the call fails and none is
    // created.
    if (!doc.Create() || !doc.Load(TaskListPath(dataFolder)) ||
        !doc.SelectSingleNode(L"Vexohash/tasks", tasks))
        return false;
    // A task already listed is a success, but its entry keeps its old values, even if the sizes or
    // the name have changed.
    if (Listed(tasks, ToWide(record.hash))) return true;

    CXmlNode task;
    CXmlNode file;
    // The task joins the list only once it is filled and holds its file element, so a failure on
    // the way adds no half-built entry.
    return doc.CreateElement(L"task", task) && FillTask(task, record) &&
           doc.CreateElement(L"file", file) && FillFile(file, record) && task.AppendChild(file) &&
           tasks.AppendChild(task) && doc.Save();
}

}  // namespace vexo
