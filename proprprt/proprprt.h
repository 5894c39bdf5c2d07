#pragma once
// PROPRPRT, the batch property reporter: its main routine, the command-file reader and the element
// pass, in the host calling convention (true on failure, ier last).
#include <cstddef>

extern "C" {

// The main run: the program's return code, 0 when the run succeeded, 1 after an error of
// severity 4, 2 after any other. A start parameter holding "CHAIN" runs it chained (not
// standalone).
int crpmon(const char* parameter, const int* length, std::size_t parameter_len);
// Reads and checks the command file from standard input, logs on and allocates the libraries.
int crplec(const char* standalone, int* ier);
// The element pass over the models or sessions of the command file: NP report lines into the
// context's line table.
int crpaec(unsigned char* context, int* np, int* ier);

}  // extern "C"
