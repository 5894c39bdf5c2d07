#pragma once
// User programs that a site hangs on a workspace: found for a workspace's record, told words and
// data, then run at a named entry point. Nothing is run here: each run is recorded with what the
// programs were told, so that a caller's hand-over can be seen.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host::user_programs {

// A program hung on the workspace of a record.
void add(int workspace, std::string name);
// One run: the program, the entry point, the words and the data it was told.
struct Run {
    std::string program, entry;
    std::vector<int> words;
    std::vector<std::uint8_t> data;
};
const std::vector<Run>& runs();
// Forgets the programs, the runs and what was told (tests).
void reset();

}  // namespace host::user_programs

extern "C" {

// A new host list (4-byte entries, the caller frees it) of the programs of a workspace's record;
// it may be empty.
int uaplid(const int* workspace, int* list, int* ier);
// Tells the programs of a list the workspace and the detail; one word; count bytes of data.
int uapwdc(const int* list, const int* workspace, const int* detail, int* ier);
int uapwdj(const int* list, const int* word, int* ier);
int uapwdx(const int* list, const void* data, const int* count, int* ier);
// Runs the programs of a list at an entry point (len characters of entry).
int uapexe(const int* list, const char* entry, const int* len, int* ier, std::size_t entry_len);

}  // extern "C"
