#pragma once
// The host's session recorder as the capture module reaches it: its switches, its parameters, the
// area it keeps over an abend, its CPU time and session items; and the display resets made after
// a model is loaded for a replay. Every routine passes through the call journal.
#include <cstddef>
#include <string>
#include <string_view>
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
    bool ratrap_replay = false;  // switched into replay by mrcv1ir
};

// What the version, screen and machine queries answer.
struct Environment {
    std::string version1 = "VELKA V2R1", version2, version3;
    std::string screen_a = "3D  ", screen_b = " ", screen_c = "COL", screen_d = "1280",
                screen_e = "V01     ";
    std::string machine_type = "X86 ";
    int os_code = 5;
    std::string machine_text, machine_further;
};

State& state();
Environment& environment();
void reset();

// Lines written to a numbered output unit go to the file connected to it (appended), or to
// standard output when none is.
void connect_unit(int unit, std::string path);
void write_unit(int unit, std::string_view line);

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
// Two status words: 1 while capturing and 2 while replaying, then the recorder status value.
int mrcsts(int* words);
// Switches the recorder into replay in RATRAP mode.
int mrcv1ir();
int rdctim(int* result, int* ier);
// Information item 1 or 2 of the session, `len` bytes.
int rdcinf(const int* item, const int* len, void* data, int* ier);
// 0 with ier 0 when the dd name is assigned; ier 1 otherwise.
int mntver(char* v1, char* v2, char* v3, int* ier, std::size_t v1_len, std::size_t v2_len,
           std::size_t v3_len);
// Screen texts A to E (4, 1, 3, 4 and 8 characters).
int mntsco(char* a, char* b, char* c, char* d, char* e, int* ier, std::size_t a_len,
           std::size_t b_len, std::size_t c_len, std::size_t d_len, std::size_t e_len);
int mntmac(char* type, int* os_code, char* text, char* further, int* ier, std::size_t type_len,
           std::size_t text_len, std::size_t further_len);
// The data-set name (44) and disposition (6) of the file a dd name is assigned to.
int dsnamb(const char* dd, char* dsname, char* disposition, int* ier, std::size_t dd_len,
           std::size_t dsname_len, std::size_t disposition_len);
int ddntes(const char* dd, int* ier, std::size_t dd_len);

// Three 8-character texts (layout, date, time of writing) and two of 20 (element and word counts)
// of a model in a library.
int gimver(const char* dd, const char* name, char* layout, char* date, char* time, char* elements,
           char* words, int* ier, std::size_t dd_len, std::size_t name_len, std::size_t layout_len,
           std::size_t date_len, std::size_t time_len, std::size_t elements_len,
           std::size_t words_len);

int rdcbth();
int inipol();
int actfon();
int inivis();
int visens();
int visnet();
int msgaff(const int* value);
int wspnam();
}
