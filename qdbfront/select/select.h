#pragma once
// The selection commands of the command language: SELECT3 extracts the stored components a force
// list names, SELECT2 selects instances by traversing the relations of the stored structure; both
// write what they select into the command's output streams. Host calling convention: character
// sizes after the other arguments, a result of 1 on failure.
#include <cstddef>

#include "host/dbdriver/dbca.h"

using std::size_t;

extern "C" {

// ---- SELECT3 ------------------------------------------------------------------------------------
int gspse3(int* rc);
int gspsek(int* more, int* ier);
int gspsak(char* coid, int* more, int* ier, size_t coid_len);
int gspsec(int* ier);
int gspses(int* ier);
int gspzlf(int* ier);
int gspvvs(int* ier);
int gspsac(const char* id, int* rc, size_t id_len);
int gspslf(int* rc);
int gspsed(int* rc);

// ---- Long fields of the selected rows ----------------------------------------------------------
int gspelg(const int* iglob, const char* cxnloc, const char* cdes83, char* sqldar, size_t cxnloc_len,
           size_t cdes83_len);
int gspelh();

// ---- SELECT2 ------------------------------------------------------------------------------------
int gspse2(int* irc);
int orordd(const int* n, int* ier);
int ororst(int* ier);
int orplno(int* ier);
int ortrsj(const int* extract, int* ier);
int ortrse(const int* extract, int* ier);
int orplye(const int* extract, int* ier);
int ortral(const int* extract, int* ier);
int orpcal(const int* extract, int* ier);
int ortrda(const int* denybl, const int* sublst, const int* proclf, const int* extrct, const int* idglob, int* ier);
int ortrdi(const int* n, int* ier);
int ordbca(const int* n, const int* ncol, const int* len, int* ier);
int orddca(const int* n, int* ier, qdb::Dbca* dbca);

}  // extern "C"
