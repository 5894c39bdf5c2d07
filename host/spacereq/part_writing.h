#pragma once
// What the space-request application asks of the host when a session model becomes a stored part:
// the active model (HM128 ldmqmo), the part's own row (HM314: gdaprt, gdapr1) and the stored part
// put in the session in the model's place (HM275: gdrpam, gdrpao). Each routine enters the host
// journal under its own name.
#include <cstddef>
#include <string>
#include <vector>

extern "C" {

// ---- HM128. Mode 1: a flag (1 when the active model is one the session structure may hold, else
// 0) and the active model.
int ldmqmo(const int* mode, int* flag, int* model, int* ier);
// ---- HM314. Writes the part's own row (coid, compid) into the table of the environment, its name
// as S_PART_NUMBER; gdaprt with a value from the model's description (70), gdapr1 with a placement
// (12 reals). The environment and table must be plain names (16410 otherwise).
int gdaprt(const int* wa, const char* coid, const char* compid, const char* env, const char* table,
           const char* description, const char* name, int* ier, std::size_t coid_len, std::size_t compid_len,
           std::size_t env_len, std::size_t table_len, std::size_t description_len, std::size_t name_len);
int gdapr1(const int* wa, const char* coid, const char* compid, const char* env, const char* table,
           const double* placement, const char* name, int* ier, std::size_t coid_len, std::size_t compid_len,
           std::size_t env_len, std::size_t table_len, std::size_t name_len);
// ---- HM275. Puts the stored object (coid, compid, env, table) in the session in place of the
// model: the model's number (when above 0) then names a new host model. gdrpao takes a mode and
// a work field more.
int gdrpam(const int* wa, const char* coid, const char* compid, const char* env, const char* table, const int* one,
           const char* name, int* model, int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t env_len,
           std::size_t table_len, std::size_t name_len);
int gdrpao(const int* wa, const char* coid, const char* compid, const char* env, const char* table, const int* one,
           const char* name, const int* mode, int* work, int* model, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t env_len, std::size_t table_len, std::size_t name_len);

}  // extern "C"

namespace host::spacereq {

// The active model ldmqmo gives, and its flag.
void set_active_model(int model, int flag);
// One call of the part-writing services, as it was given (texts at their full widths).
struct PartWrite {
    std::string routine, coid, compid, env, table, name;
    int model = 0;  // the model word passed (gdrpam, gdrpao)
    std::vector<double> placement;  // gdapr1
};
const std::vector<PartWrite>& part_writes();
// Forgets the active model and the calls.
void reset_part_writing();

}  // namespace host::spacereq
