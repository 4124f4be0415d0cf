// How our media engine reads a network task while it downloads: the network
// engine library exports where the task's file lies on disk. Private to the
// stand-ins; the player never calls it.
#pragma once

// Copies the full path of the task's file into `path` (zero-terminated, at
// most `chars` characters including the terminator): "<name>.!mv" while the
// download runs, "<name>" once complete. Returns 0, or -1 for an unknown task,
// -15 when `chars` is too small.
typedef int(__cdecl* VexoNetTaskFilePathFn)(const char* taskHash, wchar_t* path, int chars);
#define VEXO_NET_TASK_FILE_PATH_EXPORT "VexoNet_TaskFilePath"

// Every task's data is split into pieces of this size (the last one shorter);
// bit i of the piece map says whether bytes [i*size, (i+1)*size) are on disk.
#define VEXO_NET_PIECE_SIZE 262144
