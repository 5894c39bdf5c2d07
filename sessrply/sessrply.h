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
