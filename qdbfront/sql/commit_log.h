#pragma once
// The diagnostics that DBEXEC runs after each COMMIT and ROLLBACK (verb "COMMIT  " or "ROLLBACK").
#include <cstddef>

extern "C" {

// A failed commit or rollback: its error number and the SQLCODE of its SQLCA copy, into the log
// file of the home directory and on the standard output.
int holblabe(const int* err, const int* sqlcode, const char* verb, std::size_t verb_len);
// The consistency check that the site asks for through the runtime declaration VLKQLMA.HOLVERN.
int holbler(const char* verb, std::size_t verb_len);

}  // extern "C"
