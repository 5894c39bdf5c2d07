#pragma once
// The toolkit's tables: the label table `dmclab` and the list-stream identifiers `dmcwds`.
#include "host/endian.h"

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
// The slot (1-based) of a label name, compared over all 19 characters; 0 when none.
int find_label(const char* name);

}  // namespace pdstream
