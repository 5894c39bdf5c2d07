#pragma once
// Host services that the explode of dittos calls around the host's explode routines: display
// clean-ups and highlighting of stacks, a pick check, and the report of a user-program error.
extern "C" {
int nettoy();
int dethtc(const int* ditto, int* ier);
// The entries of one stack appended to another (host lists of the same entry size).
int dtpcut(const int* from, int* to, int* ier);
int dtcttx(const int* stack, const int* mode, int* ier);
int mbupil(const int* a, const int* b, const int* c, const int* stack, int* ier);
// A user-program error reported to the user: a line of the run's output.
int uaperf(const int* code, const int* mode);
}
