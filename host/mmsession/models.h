#pragma once
// The models of the multi-model session (HM022, HM101, HM139, HM102, HM129, HM158, HM226): for
// each host model number its model element in the meta model (record 401, the number as its
// sixth integer), the model object loaded as its active model and those loaded as its overlays.
// A number whose model was deleted from the table holds nothing loaded. Nothing is drawn.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

extern "C" {

// Model descriptor areas: an 8-byte handle.
int mdabeg(std::int64_t* area, int* ier);
int mdaend(std::int64_t* area, int* ier);
int guemda(const std::int64_t* area, const int* reserved, const int* code);
// Attaches a count of warnings (with the area) to a model element; of a zone object, keeps the
// area as its description item numbered by the count (references.h).
int mdmdef(const int* model, const int* count, const std::int64_t* area, int* ier);
// Posts a warning code with the pending error's parameters for later.
int mdlwput(const int* code, int* ier);

// The host's largest model: its index entries and data words, then two zeros.
int ldmxini(int* first, int* second, int* third, int* fourth, int* ier);
// Creates the active model, of the sizes given (third to fifth arguments), in the current number
// (the work model's); the model object is the sixth.
int mdlcre(const int* kind, const int* mode, const int* number, const int* fourth, const int* fifth,
           const int* model_object, int* ier);
// mdlact loads a model object as the active model of a number: its zone's model memory, or what the
// zone's origin holds, comes into the number (which then is that memory); a damaged origin fails and
// changes nothing. mdlovl records it as the number's next overlay, giving the overlay element and
// number. 0 done, 1 failed, 2 done with a warning in ier.
int mdlact(const int* number, const int* model_object, const int* flag, const int* value, int* ier);
int mdlovl(const int* number, const int* model_object, int* overlay, int* overlay_number, int* ier);
int mdlmov(const int* overlay, const double* placement, int* ier);
// Drops a model element (the whole model), an overlay element, or (negated model element) every
// overlay of a model.
int mdldrp(const int* model, int* ier);
// Frees the model memory of a zone object (its record 401).
int mdldal(const int* zone, int* ier);
int mdlqry(const int* number, const int* reserved, int* model, int* missing, int* ier);
int ldm4cur(int* model, int* missing, int* ier);
int ldm4dno(const int* model, const int* n, int* overlay, int* end, int* ier);
int mdlvis(const int* model, const int* mode, const int* visualisation, int* ier);
// The visu object that shows a model number (0 for none), and back: flag 1 and the number when the
// visu object is shown in a host model.
int mdlwa(const int* number, int* visu, int* ier);
int mdlaw(const int* visu, int* flag, int* number, int* ier);
// The light-loading mode (0: off).
int mdlight(int* mode, const int* reserved);
int ldm1sta(const int* state);
int ldmbeg(const int* mode);
// The assembly check: answer 1 when the session holds an assembly.
int ldmasm(const int* mode, int* answer, int* ier);

}  // extern "C"

namespace host::mmsession {

struct Loaded {
    int element = 0;       // the model element
    int active = 0;        // its active model object
    int visualisation = 0;
    int warnings = 0;      // the count mdmdef attached
    struct Overlay {
        int element = 0, model_object = 0, visualisation = 0;
        std::optional<std::array<double, 12>> moved;  // the last placement mdlmov gave
    };
    std::vector<Overlay> overlays;
};
// What is loaded for a host model number.
std::optional<Loaded> loaded(int number);
// The active model of a model object made in a number, as mdlcre makes it in the current one.
int create_active(int number, int model_object, int* ier);
// The next mdlact or mdlovl loads and gives result 2 with this warning code.
void warn_next_load(int code);
// Warnings posted with mdlwput, oldest first; descriptor areas open.
std::vector<int> posted_warnings();
int open_descriptor_areas();

inline constexpr int kMaxOverlays = 64;
inline constexpr int kModelElementType = 41;

}  // namespace host::mmsession
