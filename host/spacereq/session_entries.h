#pragma once
// The multi-model session structure as the space-request application sees it (HM081, HM201):
// entries with a name, a model and a placement under parent entries, their types and their link
// records; where a session model is stored; the instance grouping of HM062; and the row property
// writer of HM099. Each routine enters the host journal under its own name.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

extern "C" {

// ---- HM081. The current entry; the parent of an entry (0 when none).
int dmzrgh(int* entry, int* ier);
int dmzsgp(const int* entry, int* parent, int* ier);
// An entry's model, name (8), placement (12 reals) and one further 8-byte value.
int dmzrgr(const int* entry, int* model, char* name, double* placement, double* extra, int* ier, std::size_t name_len);
// The child after previous (0: the first); end 1 when there is none.
int dmzsgf(const int* parent, const int* previous, int* child, int* end, int* ier);
int dmzrg2(const int* entry, int* type, int* ier);
// Where a session model is stored: its part ($COID), model ($COMPID), environment (8), table (18).
int dmzrpi(const int* model, char* coid, char* compid, char* env, char* table, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t env_len, std::size_t table_len);
// ---- HM201. The link record of an entry: nine texts (8, 8, 8, 27, 27, 8, 8, 8, 18) and an integer;
// an entry without a link gives blanks with "00000000" as its second text.
int dmxrln(const int* entry, char* v1, char* v2, char* v3, char* v4, char* v5, char* v6, char* v7, char* v8,
           char* v9, int* number, int* ier, std::size_t l1, std::size_t l2, std::size_t l3, std::size_t l4,
           std::size_t l5, std::size_t l6, std::size_t l7, std::size_t l8, std::size_t l9);
// ---- HM062. Takes the instance identifiers (8 bytes each) of the entries listed.
int csbxgrp(const int* instances, int* entries, int* types, int* ier);
// ---- HM099. Prepares the update of n named columns (18 characters each; values 512 each) of the
// row (coid, compid) of the table of the environment, written by PDHOSTIF's GDWPRT.
int gduppr(const int* n, const char* names, const char* values, const char* env, const char* table,
           const char* coid, const char* compid, int* ier, std::size_t names_len, std::size_t values_len,
           std::size_t env_len, std::size_t table_len, std::size_t coid_len, std::size_t compid_len);

}  // extern "C"

namespace host::spacereq {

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
};
// Adds an entry (handles count from 1, in order of adding); children are walked in that order.
int add_entry(const SessionEntry& e);
void set_current_entry(int entry);
// Where a model of the session is stored (identifiers 8, environment 8, table 18).
void set_model_place(int model, const std::string& coid, const std::string& compid, const std::string& env,
                     const std::string& table);
// The instance identifiers csbxgrp was last given.
const std::vector<std::string>& grouped_instances();
// Forgets the entries, the places and the grouping.
void reset_entries();

}  // namespace host::spacereq
