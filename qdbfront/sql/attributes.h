#pragma once
// Attribute selection (DBSELE) and the row services of coroutine programs (DBGATD, DBGATN,
// DBGATV), in the host calling convention. Each answers a logical: 1 (true) when DBSELE failed;
// the row services always answer 0 and report in DIAG.
#include <cstddef>
#include <cstdint>

#include "host/arena/arena.h"
#include "host/dbdriver/dbca.h"

extern "C" {

// ATTNAM holds ATTNBR names of attnam_len characters; ATTIND receives one host list per attribute.
int dbsele(const char* envnam, const char* objnam, const char* attnam, const int* attnbr, const char* whercl,
           const int* whelen, const int* cmpnbr, int* cmpcnt, int* attind, qdb::Dbca* errglb, qdb::Dbca* errloc,
           std::size_t envnam_len, std::size_t objnam_len, std::size_t attnam_len, std::size_t whercl_len);
int dbgatd(int* dimatt, qdb::Dbca* diag);
int dbgatn(const int* numatt, char* nomatt, qdb::Dbca* diag, std::size_t nomatt_len);
int dbgatv(const char* nomatt, char* modval, std::int16_t* typval, std::int16_t* lonval, host::A32* adrval,
           std::int16_t* nulval, qdb::Dbca* diag, std::size_t nomatt_len, std::size_t modval_len);

}  // extern "C"
