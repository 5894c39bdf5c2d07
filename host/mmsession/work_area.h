#pragma once
// The host's services around reading a model into the work area (HM022, HM129): the read-only
// loading state, the visu object a host model shows, the last load warning and the relations of a
// model brought back from its storage.
extern "C" {

// The loading state of read-only models: 1 loaded when first needed, 2 loaded at once.
int ldmxrom(int* state);
// The visu object that host model number shows: state 1 with it, 0 (visu 0) when it shows none.
int mdlam(const int* number, int* visu, int* state, int* ier);
// The warning last posted with mdlwput (0 for none).
int mdlwget(int* warning);
// Restores the relations a model object's model kept in its storage.
int rstrel(const int* model_object, int* ier);

}  // extern "C"

namespace host::mmsession {
// The state ldmxrom gives from now on.
void set_read_only_loading(int state);
}  // namespace host::mmsession
