#pragma once
// Temporary models: a copy of a host model to work on, written back on demand and deleted; and
// where a model object stands in a visu object.
#include <cstddef>

extern "C" {

// A copy of the model (a host model number) in a free number. The size record (a flag and two
// sizes) is taken as given: the copy holds what the model holds.
int tempcre(const int* model, const int* sizes, int* temporary, int* ier);
// Mode 1 writes the temporary back over the model it was made from; mode 0 only checks it.
int tempupd(const int* temporary, const int* mode, int* ier);
// Deletes a temporary model; a model that is not one is refused.
int tempdel(const int* temporary, int* ier);

// The model object in the visu object: state -1 when the visu object does not show it, else 1
// when a host model shows the visu object and 0 when none does; its link object and overlay
// number (-1 not loaded); overlay count 0 when it is the active model, 1 when it is an overlay.
int mdlomap(const int* visu, const int* model_object, int* state, int* link, int* overlay_count, int* overlay,
            int* ier);

}  // extern "C"

namespace host::mmsession {

namespace err {
inline constexpr int kNotTemporary = 9800;  // I1 the model number
}

// The temporary models not deleted yet.
int open_temporaries();
void reset_temporaries();

}  // namespace host::mmsession
