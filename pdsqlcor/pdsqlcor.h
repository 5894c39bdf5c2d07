#pragma once
// PDSQLCOR, the data-management session and statement core: its entry routines in the host
// calling convention. `DBCA` arguments are error pairs (pdsql::ErrorPair). The executors give
// 0 (done), 1 (failed: the error pair says why) or 2 (no row).
#include <cstddef>

extern "C" {

// ---- statement executor
int dmexec(const char* text, void* dbca, std::size_t text_len);
int dmexc(const char* text, void* dbca, std::size_t text_len);
int dmexe2(const char* text, void* dbca, std::size_t text_len);
int dmexon(const int* mode);
int dmexqu(int* mode, char* name, std::size_t name_len);
int dmsysi(char* identifier, std::size_t identifier_len);
int dmcsta(char* environment, char* table, std::size_t environment_len, std::size_t table_len);
void dmfini();
void dmbxec();

// ---- labels and command streams
int dmlabw(const char* kind, const char* name, void* area, const int* length, void* dbca, std::size_t kind_len,
           std::size_t name_len, std::size_t area_len);
int dmlabd(const char* name, void* dbca, std::size_t name_len);
int dmxdec(const char* stream, void* dbca, std::size_t stream_len);
int dmxfet(const char* stream, void* dbca, std::size_t stream_len);
int dmxeye(const char* stream, void* dbca, std::size_t stream_len);
int dmxexe(const char* stream, void* dbca, std::size_t stream_len);
int dmxclo(const char* stream, void* dbca, std::size_t stream_len);

}  // extern "C"
