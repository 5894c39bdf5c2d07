#pragma once
// MULTIMDL, the multi-model session: its entry routines in the host calling convention. Model
// numbers are host model numbers; visu, model and link objects are elements of the meta model.
// A placement is 12 doubles: nine rotation terms, then three translation terms.
#include <cstddef>

extern "C" {

// ---- hooks: do nothing and give 0
int ldm1e();
int ldm1i();
int ldm1o();

// ---- events
// Posts an event (8 characters) for a model number and an object to the site's event routine.
int popevt(const char* event, const int* number, const int* object, int* ier, std::size_t event_len);
// Phase 0 posts the swap before, 1 the swap after to every module registered for swaps; called
// gives the number reached. Another phase posts nothing.
int evtswpx(const int* phase, const int* number, const int* overlay, const double* placement, const int* value,
            int* called, int* ier);
// The daemon's call for one registered module (8 characters).
int swpdem(const char* module, const int* value, int* reached, int* ier, std::size_t module_len);

// ---- model objects: 0 done, 1 failed, 2 done with a warning in ier (MDLBORN, MDLINST)
int mdlborn(const int* number, const int* visu, const int* kill_mode, const int* model_object,
            const int* activation, const int* value, int* ier);
int mdlkill(const int* visu, const int* variable, const int* overlay, const int* mode, int* ier);
int mdlkchk(const int* model_object, int* usage, int* ier);
int mdlinst(const int* number, const int* visu, const int* model_object, int* ier);
int mdlflag(const int* index, const int* mode, int* value);

// ---- export by file type: 0 when a writer was called (its error number, if any, in ier), 1 when
// the model could not be prepared, the type word (8) is not ".dxf", ".dwg" or ".wrl" (20001) or
// the exchange module is not there (4). The file name (length characters) is passed on as 1024.
int mdlwrx(const int* model, const int* overwrite, const char* type, const int* length, const char* name,
           int* ier, std::size_t type_len, std::size_t name_len);
}  // extern "C"
