#pragma once
// The toolkit's tables: the label table `dmclab` and the list-stream identifiers `dmcwds`.
#include <string_view>

#include "host/endian.h"

namespace qdb {
struct Dbca;
}

namespace pdstream {

inline constexpr int kLabelName = 19, kLabelKind = 57;

struct Slot {
    host::be_i32 handle;  // host dynamic table of the label's storage, 0 for none
    char name[kLabelName];
    char kind[kLabelKind];
};
static_assert(sizeof(Slot) == 80);

struct LabelTable {
    Slot slot[200];
    char list_stream[kLabelName];  // the current list-stream label
};
static_assert(sizeof(LabelTable) == 16019);

struct Wds {
    char entry[2][100][59];
};
static_assert(sizeof(Wds) == 11800);

// The attribute data area that DMGADA copied (`dmcada`): the 8-byte word its memory is
// addressed from, the handle of that memory, the index of its first word and its size in bytes.
struct Dmcada {
    unsigned char base[8];
    int handle, index, size;
};
// Lies in host storage, so that the host's arrays can be addressed from its base word.
Dmcada& dmcada();

LabelTable& label_table();
Wds& wds();
// The slot (1-based) of a label name, compared over all 19 characters; 0 when none. With
// trace_each every comparison is a trace line.
int find_label(const char* name, bool trace_each = false);
// The one-byte area in host storage that the toolkit's dynamic tables are addressed from.
unsigned char* storage_base();
// ier = code with the 19-character label name as its one text parameter; gives 1.
int fail_named(int code, const char* name, int* ier);
// A failed front-end call on a label: its area dumped under the routine's name when the dump
// switch is on, the area's code in ier with the label name attached; gives 1.
int front_end_error(const qdb::Dbca& ca, const char* name, int* ier, std::string_view routine,
                    std::string_view title = "<OUT: DBCA GLOBALE>;");
// The memory the front end binds to a label: its first byte and its length; a failure as
// front_end_error gives it.
int label_memory(const char* name, unsigned char*& at, int& length, int* ier, std::string_view routine);

}  // namespace pdstream
