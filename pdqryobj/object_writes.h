#pragma once
// The object writer behind the write entries: a part row of the master table and, by the mode,
// an object row of the object table, found by their significant columns or made anew.
#include <cstddef>
#include <string_view>

#include "pdsqlcor/areas.h"

namespace pdqry {

inline constexpr std::size_t kColumnLen = 18, kTextLen = 512, kPlaceLen = 263;

// Mode 1: a model, detail or document row; 2: a row of any other table; 3: the part alone.
struct ObjectWrite {
    int mode;
    std::string_view kind;  // 8 characters
    int nmas, nobj;
    const char* names;   // nmas + nobj names of 18 characters, master columns first
    const char* texts;   // as many SQL literals of 512 characters
    const char* env;     // 8
    const char* master;  // 18
    const char* object;  // 18
    const char* store;   // 8
    const char* place;   // 263
};

// What the write did: flags (1) a new part, (2) a new object, (3) object columns written, (4) part
// columns written; the object's COID and COMPID. False on success, true with ier on failure;
// a failure leaves none of the rows this call inserted.
int write_object(const ObjectWrite& w, int* flags, char* coid, char* compid, pdsql::ErrorPair& pair, int* ier);

// The last object write, until the routine that completes it takes it.
struct PendingWrite {
    bool pending = false;
    char kind[8];
    char env[8];
    char object[18];
    char coid[8];
    char compid[8];
};
PendingWrite& pending_write();

// Tells the partner process that an object was written (what: 1 a model, 2 a document); a partner
// that cannot be reached is told nothing.
void notify_partner(int what, const char* coid, const char* compid);

// The last model write's table and kind, for the long-field write that follows it.
void keep_last_write(std::string_view table, std::string_view kind);
// The backup flag of model writes (the previous data record stays), and the identifier of the
// record the last model write kept.
void set_model_backup(bool on);
bool model_backup();
void keep_backup_id(const char* id);

}  // namespace pdqry
