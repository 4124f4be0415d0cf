// The task list "Playlist\Vexohash.xml" of the data folder, which the
// plug-in shares with the desktop player: root "Vexohash", child "tasks",
// one element per task. The plug-in only ever adds a "task" to a file the
// desktop player made; the machine-wide task-data mutex guards the file.
#pragma once

#include "controller/engine_interfaces.h"

#include <windows.h>

#include <string>

namespace vexo {

// How long an update waits for the task-data mutex before it gives up.
constexpr DWORD kTaskListWaitMs = 5000;

// dataFolder (ending with a backslash) + "Playlist\Vexohash.xml".
std::wstring TaskListPath(const std::wstring& dataFolder);

// One task as the plug-in lists it. The desktop player's own fields
// ("lastplay", "URL") are never set by the plug-in and so not carried.
struct TaskListRecord {
    int kind = kTaskKindSingleFile;       // "type" when not 0; "fold" when kTaskKindFolder
    std::string hash;                     // "hash", 40 characters
    unsigned int fileCount = 1;           // "file"
    bool noSave = false;                  // "nosave"
    bool shared = false;                  // "share"
    unsigned long long totalSize = 0;     // "totalsize"; the file's "size"
    unsigned long long downloadedSize = 0;  // "downsize"
    bool complete = false;                // the file's "over"
    std::wstring pageAddress;             // "ref"
    std::wstring name;                    // "name"; the file's "name" and "title"
};

// The record of a task from the engine's information about it. A task is
// complete when the engine says so (progress 1000) or when its sizes are
// known and equal; an engine that counts no files still has the one.
TaskListRecord MakeTaskListRecord(const TaskInfo& info, const std::string& hash,
                                  const std::wstring& pageAddress, const std::wstring& displayName);

// Takes the task-data mutex (kTaskListWaitMs at most), loads the file, adds
// the task unless a task of the same hash (in any case) is listed, saves
// and releases the mutex. True when the file lists the task afterwards; it
// is written only when the task was added. False, the file untouched, when
// the mutex is not obtained, the record has no 40-character hash, or the
// file is missing, does not load or has no "Vexohash/tasks".
bool AddTaskToList(const std::wstring& dataFolder, const TaskListRecord& record,
                   HANDLE taskDataMutex);

}  // namespace vexo
