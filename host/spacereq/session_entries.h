#pragma once
// The multi-model session structure as the space-request application sees it (HM081, HM201):
// entries with a name, a model and a placement under parent entries, their types and their link
// records; where a session model is stored; the instance grouping of HM062; and the row property
// writer of HM099. Each routine enters the host journal under its own name.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" {

// ---- HM081. The current entry (ier 16720 when there is none); the parent of an entry (0 when none).
int dmzrgh(int* entry, int* ier);
int dmzsgp(const int* entry, int* parent, int* ier);
// An entry's model, name (8), placement (12 reals) and one further 8-byte value.
int dmzrgr(const int* entry, int* model, char* name, double* placement, double* extra, int* ier, std::size_t name_len);
// The child after previous (0: the first); end 1 when there is none.
int dmzsgf(const int* parent, const int* previous, int* child, int* end, int* ier);
int dmzrg2(const int* entry, int* type, int* ier);
// The entry after previous in the whole structure (0: the first); end 1 when there is none.
int dmzsgr(const int* previous, int* next, int* end, int* ier);
// The model of an entry after previous (0: the first); end 1 when there is none.
int dmzsmo(const int* entry, const int* previous, int* model, int* end, int* ier);
// Where a session model is stored: its part ($COID), model ($COMPID), environment (8), table (18).
int dmzrpi(const int* model, char* coid, char* compid, char* env, char* table, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t env_len, std::size_t table_len);
// ---- HM201. The link record of an entry: nine texts (8, 8, 8, 27, 27, 8, 8, 8, 18) and an integer;
// an entry without a link gives blanks with "00000000" as its second text.
int dmxrln(const int* entry, char* v1, char* v2, char* v3, char* v4, char* v5, char* v6, char* v7, char* v8,
           char* v9, int* number, int* ier, std::size_t l1, std::size_t l2, std::size_t l3, std::size_t l4,
           std::size_t l5, std::size_t l6, std::size_t l7, std::size_t l8, std::size_t l9);
// The entries related to an entry: their number and a new stack of their 4-byte handles.
int dmzsgl(const int* entry, int* count, int* stack, int* ier);
// The entry holding a model (0 when none); flag comes back 0 when none holds it, else unchanged.
int dmzrgm(const int* model, int* entry, int* flag, int* ier);
// As dmzsgr: the entry after previous (0: the first); end 1 when there is none.
int dmzsg2(const int* previous, int* next, int* end, int* ier);
// Attaches a model to an entry (after its models); detaches one from it (16301 when it has not).
int dmzcmo(const int* entry, const int* model, int* ier);
int dmzdmo(const int* entry, const int* model, int* ier);
// Marks an entry as written; removes an entry's relation.
int dmzmg2(const int* entry, int* ier);
int dmzdpg(const int* entry, int* ier);
// ---- HM201. The session entry of a source and a flag: 1 when it is a usable entry.
int dmxrga(const int* source, int* entry, int* flag, int* ier);
// ---- HM062. Takes the instance identifiers (8 bytes each) of the entries listed.
int csbxgrp(const int* instances, int* entries, int* types, int* ier);
// ---- HM062. Takes the three parallel result stacks (8-byte instances, names, parts) of a
// discipline query of several disciplines; the stacks stay the caller's.
int csbxprt(const int* instances, const int* names, const int* parts, int* ier);
// ---- HM099. Prepares the update of n named columns (18 characters each; values 512 each) of the
// row (coid, compid) of the table of the environment, written by PDHOSTIF's GDWPRT.
int gduppr(const int* n, const char* names, const char* values, const char* env, const char* table,
           const char* coid, const char* compid, int* ier, std::size_t names_len, std::size_t values_len,
           std::size_t env_len, std::size_t table_len, std::size_t coid_len, std::size_t compid_len);

// ---- HM099. The extension-row writer: the instance row of a link in the $EXT table of the
// current environment. values: six 8-character values (instance, "*", holder, placed part, kind,
// user); names: two 27-character names (holder's and placed object's table); mode 1 writes the
// row (replacing one of the same identifiers), 4 rewrites its placement, 3 deletes it. The
// placement is that of the session entry that the link's number names; with the matrix word -1
// it goes into C_MAT01 to C_MAT12.
int dmbuex(const char* link, const char* link8, const char* values, const char* names, const char* table,
           const int* zero, const std::int16_t* matrix_word, const char* matrix_text, const int* number,
           const int* mode, void* pair, int* ier, std::size_t link_len, std::size_t link8_len, std::size_t values_len,
           std::size_t names_len, std::size_t table_len, std::size_t matrix_text_len);

// ---- HM099. The link rows of a type from the row (coid, compid) of the table of the environment,
// read by position (from 1): the one at the position with its name and target table (the two
// halves of its qualified name), target identifiers, its own identifiers, two further values
// (blank) and its text. position comes back as the next one when another follows, 0 when this
// was the last, -1 when there is none at the position. gddere deletes the link row (coid, compid).
int gdqcre(const char* env, const char* table, const char* coid, const char* compid, const char* type, char* name,
           char* target_table, char* target_coid, char* target_compid, char* own_coid, char* own_compid, char* v1,
           char* v2, char* text, int* position, int* ier, std::size_t env_len, std::size_t table_len,
           std::size_t coid_len, std::size_t compid_len, std::size_t type_len, std::size_t name_len,
           std::size_t target_table_len, std::size_t target_coid_len, std::size_t target_compid_len,
           std::size_t own_coid_len, std::size_t own_compid_len, std::size_t v1_len, std::size_t v2_len,
           std::size_t text_len);
int gddere(const char* env, const char* coid, const char* compid, int* ier, std::size_t env_len,
           std::size_t coid_len, std::size_t compid_len);

}  // extern "C"

namespace host::spacereq {

// dmzrgh's answer when the session has no current entry.
inline constexpr int kNoCurrentEntry = 16720;

struct Link {
    std::array<std::string, 9> texts;  // as dmxrln gives them, cut or padded to their widths
    int number = 0;
};
struct SessionEntry {
    int parent = 0;
    std::string name;
    int model = 0;
    std::array<double, 12> placement{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    int type = 0;
    Link link;  // no link when its second text is "00000000"
    std::vector<int> related;
    std::vector<int> more_models;  // after model, as dmzsmo walks them
};
// Adds an entry (handles count from 1, in order of adding); children are walked in that order. A
// link number left 0 becomes the entry's own handle.
int add_entry(const SessionEntry& e);
void set_current_entry(int entry);
// Where a model of the session is stored (identifiers 8, environment 8, table 18).
void set_model_place(int model, const std::string& coid, const std::string& compid, const std::string& env,
                     const std::string& table);
// The entries marked (dmzmg2) and removed (dmzdpg), in order.
const std::vector<int>& marked_entries();
const std::vector<int>& removed_entries();
// The instance identifiers csbxgrp was last given.
const std::vector<std::string>& grouped_instances();
// The instances csbxprt was handed last, in their order.
const std::vector<std::string>& printed_instances();
// An entry as it stands now (nullptr for a handle that names none).
const SessionEntry* entry(int handle);
// Forgets the entries, the places and the grouping.
void reset_entries();

}  // namespace host::spacereq
