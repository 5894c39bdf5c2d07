#pragma once
// SESSRPLY, session capture and replay for the host's session recorder: its entry routines in the
// host calling convention (true on failure, ier last, character lengths appended), and the
// module's one-line routines over the recorder.
#include <cstddef>

extern "C" {

// ---- recorder control entries and small services
int rdrtim(int* result, int* ier);
int rdrpwd(char* text, std::size_t text_len);
int rdrsav(int* flag);
int rdrmsg(const char* text, std::size_t text_len);
int rdrint();
// Calls `entry` of the load `name` in `library` through the host's call by name, with 14 (RDRCAL)
// or 8 (RDRCA1) argument words.
int rdrcal(const char* name, int* ier, const char* library, const char* entry, void* a1, void* a2,
           void* a3, void* a4, void* a5, void* a6, void* a7, void* a8, void* a9, void* a10,
           void* a11, void* a12, void* a13, void* a14, std::size_t name_len,
           std::size_t library_len, std::size_t entry_len);
int rdrca1(const char* name, int* ier, const char* library, const char* entry, void* a1, void* a2,
           void* a3, void* a4, void* a5, void* a6, void* a7, void* a8, std::size_t name_len,
           std::size_t library_len, std::size_t entry_len);

// ---- internal: the recorder's switches, one place each
void rdcicm();
void rdcirm();
void rdcscm();
void rdcsrm();
void rdcpon();
void rdcpof();
void rdceos();
void rdcton();
void rdctof();
void rdcpar(const int* nbrint, const int* meatim, const int* stdevi, const int* flags,
            const int* nflags, int* status);
void rdcsto(const void* area, const int* len);
void rdcres(void* area, int* len);
// ---- internal: the environment description
// The eight 20-character hardware and software lines (characters 149 to 160 untouched).
int rdccdh(char* description, int* count, int* ier, std::size_t description_len);
// Lines 3 to 7 of it, for the HWSW record.
int rdrhse(char* lines, int* count, int* ier, std::size_t line_len);
// The configuration data: 0 and the two sizes, version, level, product and project file texts.
int rdrcda(int* ints, char* version, char* level, char* product, char* project, int* ier,
           std::size_t version_len, std::size_t level_len, std::size_t product_len,
           std::size_t project_len);
// The external-reference lines: kind 0 the capture model's (4), else the replay's own (2, or 4
// with a replay model). count gives the room and gets the lines filled.
int rdrexr(const int* kind, const char* model, char* lines, int* count, int* ier,
           std::size_t model_len, std::size_t line_len);

// Sets the recorder's trace switch from the trace file, once in the module's life.
void rdrtrc();
// Resets the host display after a model has been loaded for a replay.
void rdrvim();

}

extern "C" {

// ---- capture start, restart and stop
int rdcain(const char* ddname, const char* recnam, const int* options, const char* ddnmdl,
           const char* mdlnam, int* ier, std::size_t ddname_len, std::size_t recnam_len,
           std::size_t ddnmdl_len, std::size_t mdlnam_len);
int rdcare(int* ier);
int rdcast(const int* keep, int* ier);
// Copies one item (a model) between libraries.
int rdrcop(const char* from_dd, const char* from_item, const char* to_dd, const char* to_item,
           int* ier, std::size_t from_dd_len, std::size_t from_item_len, std::size_t to_dd_len,
           std::size_t to_item_len);

// ---- interactions
int rdrcin2(const void* buffer, const int* len, int* ier);
int rdrdat(void* buffer, int* len, int* len2, int* ier);
int rdrdat2(void* buffer, int* len, int* ier);
// The model address an interaction carries (0 for none); notes a "RECORD" command.
void rdrcui(const void* buffer, int* address);

// ---- replay and modify start
int rdrein(const char* ddname, const char* recnam, const char* repnam, const char* ddnmdl,
           const char* mdlnam, const int* nstrep, const int* meatim, const int* stdevi,
           const int* nbrint, int* ier, std::size_t ddname_len, std::size_t recnam_len,
           std::size_t repnam_len, std::size_t ddnmdl_len, std::size_t mdlnam_len);
int rdmoin(const char* ddname, const char* recnam, const char* modnam, const int* nstmod,
           const int* meatim, const int* stdevi, const int* nbrint, int* ier,
           std::size_t ddname_len, std::size_t recnam_len, std::size_t modnam_len);
int rdrere(const int* nstrep, const int* meatim, const int* stdevi, const int* nbrint, int* ier);
int rdrrin(int* ier);

// ---- end of replay
int rdrclo(int* ier);
int rdrest(int* ier);
int rdrpro(const char* text, const int* v1, const int* v2, const int* v3, std::size_t text_len);
int rdrpdb(const int* op, char* lines, int* count, int* status, std::size_t line_len);

// ---- abend and process information
int rdrabn(const int* kind, const char* code, std::size_t code_len);
int rdpist(const int* w1, const int* w2, const int* w9, const char* t1, const char* l1,
           const char* t2, const char* l2, const char* l3, const char* l4, const int* w14,
           const int* w16, const int* w18, const char* t3, const char* chain, const int* w19,
           const char* bytes, const int* w20, const int* w22, const char* t4, const int* w24,
           const int* w25, int* ier, std::size_t t1_len, std::size_t l1_len, std::size_t t2_len,
           std::size_t l2_len, std::size_t l3_len, std::size_t l4_len, std::size_t t3_len,
           std::size_t chain_len, std::size_t bytes_len, std::size_t t4_len);
int rdpire(int* w1, int* w2, int* w9, char* t1, char* l1, char* t2, char* l2, char* l3, char* l4,
           int* w14, int* w16, int* w18, char* t3, char* chain, int* w19, char* bytes, int* w20,
           int* w22, char* t4, int* w24, int* w25, int* mode, int* abend, int* result, int* state,
           int* ier, std::size_t t1_len, std::size_t l1_len, std::size_t t2_len,
           std::size_t l2_len, std::size_t l3_len, std::size_t l4_len, std::size_t t3_len,
           std::size_t chain_len, std::size_t bytes_len, std::size_t t4_len);
int rdenre(int* ier);
void rdrsto();
void rdrres();
void rdcqmo(char* name, std::size_t name_len);

}
