#pragma once
// The host's session recorder as the capture module reaches it: its switches, its parameters, the
// area it keeps over an abend, its CPU time and session items; and the display resets made after
// a model is loaded for a replay. Every routine passes through the call journal.
#include <cstddef>
#include <string>
#include <vector>

namespace host::recorder {

struct State {
    bool capturing = false, replaying = false, library = false, trace = false, ended = false;
    int status = 0;  // recorder status value: 0 none, 1 manual, 2 auto, 4 batch, 128 ratrap
    int roll = 0;
    int cpu_time = 0;
    std::string items[3] = {std::string(8, ' '), std::string(8, ' '), std::string(8, ' ')};
    std::vector<int> params;     // NBRINT, MEATIM, STDEVI, flag words, status word
    std::vector<char> kept;      // the area left over an abend
};

State& state();
void reset();

}  // namespace host::recorder

extern "C" {
int mrcicm();
int mrcirm();
int mrcscm();
int mrcsrm();
int mrcpon();
int mrcpof();
int mrceos();
int mrcton();
int mrctof();
// NBRINT, MEATIM, STDEVI, `nflags` flag words, a status word.
int mrcpar(const int* nbrint, const int* meatim, const int* stdevi, const int* flags,
           const int* nflags, int* status);
int mrcsto(const void* area, const int* len);
// Hands back the area kept (at most len bytes); len gets the bytes given.
int mrcres(void* area, int* len);
int mrcqrol(int* roll);
int rdctim(int* result, int* ier);
// Information item 1 or 2 of the session, `len` bytes.
int rdcinf(const int* item, const int* len, void* data, int* ier);
// 0 with ier 0 when the dd name is assigned; ier 1 otherwise.
int ddntes(const char* dd, int* ier, std::size_t dd_len);

int rdcbth();
int inipol();
int actfon();
int inivis();
int visens();
int visnet();
int msgaff(const int* value);
int wspnam();
}
