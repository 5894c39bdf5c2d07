#pragma once
// SIMPLIFY: the state of the command (blocks `sknmac` and `sknma0`), its steps and the helpers
// they share. The command keeps no named work area: its state lives here and in the fields of its
// dialogue SKNCUR.
#include <cstddef>
#include <cstdint>

namespace skinf::simplify {

inline constexpr int kPointWorkRecords = 100000;

// The command state block; `skin` stays first (the block goes to the surface computation as the
// skin).
struct Sknmac {
    std::int32_t skin;
    std::int32_t vectorElem, faceCount, goodFaceBase, draftFaceStack, skinFaceStack, draftColBase, curvColBase,
        curvFaceStack, draftColIndex, draftColHandle, refSurface, fitMode, dirLineElem, resultSurface, goodFaceIndex,
        curvColIndex, curvColHandle, goodFaceHandle, draftFaceCount, curvFaceCount, panel1Shown, panel2Shown, oldElem1,
        oldElem2, panel3Shown, backCount, oldElem3, oldElem4, autoRefSurface, autoRefPlane;
    std::int32_t pointWorkDesc[3];  // points stored, base index, handle of the grown storage
    std::int32_t pointWorkCapacity, panel2Built, endFlag, noDraftTest, singleSample, noCurvTest, autoRefMode, refFlag2,
        refFlag3;
    double pt0[3];
};
// The marker list of the last computation.
struct Sknma0 {
    std::int32_t markerStack, markerCount;
};

Sknmac& sknmac() noexcept;
Sknma0& sknma0() noexcept;
// The first storage of the point table: kPointWorkRecords records of three reals.
double* point_work() noexcept;
// The point table where it stands now: the first storage, or the grown one in host storage.
double* point_table(const Sknmac& s) noexcept;

// Field helpers of the command: the id of a field by key (significant length len), a real read
// (with presence) and written.
int field_id(const char* key, int len, int& id, int* ier);
int read_real(int id, double& value, int* ier);
int write_real(int id, double value, int* ier);
// Highlights a field and refreshes it.
int mark_field(const char* key, int len, int id, int* ier);
// Shows (1) or hides (0) a panel.
int show_panel(const char* name, int visible, int* ier);

// What the analysis holds: the coloured faces given back their colours (restore_colours), the
// host's conversion applied to each retained face (release_retained), the class stacks and tables
// freed (free_analysis); release_analysis does the first and the last.
int restore_colours(const Sknmac& s, int* ier);
int release_retained(const Sknmac& s, int* ier);
void free_analysis(Sknmac& s);
int release_analysis(Sknmac& s, int* ier);
// Erases an element word when set, with the error action off; the word becomes 0.
void erase_word(std::int32_t& elem);
// The markers of the last computation erased and their list freed.
void drop_markers();
// Whether the switch VAREF stands on MANUAL.
bool manual_reference();

}  // namespace skinf::simplify

extern "C" {
// Start steps and panels.
int sknint();
int sknini();
int skntnt();
int sknpnl();
int skndma();
int sknvec(const double* point, const double* direction, int* vector, int* ier);
// Face analysis, reference surface, computation.
int skndec();
int sknaut();
int sknori(const int* surface, int* ier);
int sknsur();
int sknres();
// Back-out, end and clean-up.
int skntno();
int sknend();
int sknbak();
// Value checks of the fields.
int sknmca(const char* key, const int* len, int* ier, std::size_t key_len);
int sknmva();
int sknmvx();
int sknmvy();
int sknmvz();
int skntli();
int skntlb();
int skntng();
int sknbdg();
// The draft direction.
int sknmve();
int sknrmp(const int* vector, int* ier);
int skndev();
int skvect();
int skninv();
}  // extern "C"
