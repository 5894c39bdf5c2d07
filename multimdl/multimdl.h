#pragma once
// MULTIMDL, the multi-model session: its entry routines in the host calling convention. Model
// numbers are host model numbers; visu, model and link objects are elements of the meta model.
// A placement is 12 doubles: nine rotation terms, then three translation terms.
#include <cstddef>
#include <cstdint>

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

// ---- model-object creation, links and changes
// Creates a model object in its zone object (the container) with its placement; a drawing flag
// of 0 marks it as no drawing.
int mdlocre(const int* container, const int* drawing, const double* placement, int* model_object, int* ier);
// Links a model object to a visu object, not loaded; the value is not read.
int mdlolnk(const int* visu, const int* model_object, const int* value, int* ier);
// Takes a model object out of one visu object (0: of every one that shows it); a mode of 0 or
// above also deletes it when nothing else uses it.
int mdlodel(const int* visu, const int* model_object, const int* mode, int* ier);
// Changes what a visu object shows by a model object: the action is one integer or the record 6,
// action, activation code and three values (-2 swap with the active model, -1 replace it and clear
// the visu object, 0 replace and drop it, 1 replace and keep it, 2 add as an overlay, 3 replace and
// delete it). With the image flag the windows, with the axis flag the axis system follow the new
// active model. shown comes back 1 when a host model shows the visu object.
int mdlochg(const int* visu, const int* model_object, const int* value, const int* action, const int* image_flag,
            const int* axis_flag, int* shown, int* ier);
// Around a drawing operation on the current model: mode 0 takes its overlays off (flag 1 when it
// has any), mode 1 with that flag puts them back; another mode does nothing.
int ovlgel(const int* mode, int* flag, int* ier);

// ---- export by file type: 0 when a writer was called (its error number, if any, in ier), 1 when
// the model could not be prepared, the type word (8) is not ".dxf", ".dwg" or ".wrl" (20001) or
// the exchange module is not there (4). The file name (length characters) is passed on as 1024.
int mdlwrx(const int* model, const int* overwrite, const char* type, const int* length, const char* name,
           int* ier, std::size_t type_len, std::size_t name_len);
// ---- part access programs
// Runs the part access program for a reference (its length decreased by 1 when it ends in a NUL)
// and puts the part file's path into the part buffer, which it allocates as a dynamic table from
// the origin: descriptor (1) its handle, (2) its offset from the origin, (3) its size, (4) the
// length of its text. 0 done (ier 0 or a warning 1020 to 1029), 1 failed.
int mpapre(int* ref_len, char* reference, const char* origin, int* desc, int* ier, std::size_t ref_size,
           std::size_t origin_size);
// The part file's path into the part buffer (enlarged when needed); position receives the place of
// the reference's last "/". ier 2 no "HOME" (or one longer than 255 characters), 3 no "/" early
// enough or a last part that climbs out of the part folder, 4 the buffer not enlarged.
int prtname(char* reference, const int* ref_len, const char* origin, int* desc, int* position, int* ier,
            std::size_t ref_size, std::size_t origin_size);
// Removes the file whose path (ended by a NUL) is in the buffer; the length is not read.
int mpadel(const int* length, const char* buffer, int* ier, std::size_t buffer_size);
// Mode 0 writes length bytes as 2 x length hexadecimal characters; any other mode reads length
// characters, two a byte, into length / 2 bytes. Gives 0.
int codedec(const int* mode, const int* length, const void* input, void* output);
// Every character of the set in the buffer becomes itself plus shift, or with shift 0 the first
// character of the replacement.
int chdecal(const char* set, const int* set_len, char* buffer, const int* buffer_len, const char* replacement,
            const int* shift, std::size_t set_size, std::size_t buffer_size, std::size_t replacement_size);
// ---- model names: an object's new identifier from its own, an owner's (0: none) and a proposed
// body of length characters (0: none); LOSNAME marks it lost. 0 done, 1 failed.
int mdlname(const int* object, const int* owner, const int* length, const char* name, int* result_len,
            char* result, int* ier, std::size_t name_size, std::size_t result_size);
int losname(const int* object, const int* owner, const int* length, const char* name, int* result_len,
            char* result, int* ier, std::size_t name_size, std::size_t result_size);
// ---- axis systems: the kept axis of a model, made from an axis in work-area coordinates and the
// model object's placement (fixed flag 0 or 1), read (mode 2: the kept axis, else the current
// one; 12 doubles, fixed 1 for a fixed axis) and removed, the axis it kept made current again.
int mdlsxa(const int* model, const double* placement, const double* axis, const int* fixed, int* ier);
int mdlsxa2(const int* model, const double* placement, const double* axis, const int* fixed, int* new_axis,
            int* ier);
int mdlaxs(const int* model, const int* mode, int* found, double* axis, int* fixed, int* ier);
int mdlaxn(const int* model, int* removed, int* reset, int* ier);
// ---- model references: a storage method (4 characters), a reference length and its text. 0 done,
// 1 failed.
// Writes a model (its zone object, 0: the model of the number) through a reference; a copy method
// ("FILX", "USEX") leaves its origin as it was.
int mrefwri(const int* zone, const int* number, const char* method, const int* ref_len, const char* reference,
            const int* option, int* ier, std::size_t method_len, std::size_t ref_size);
// Allocates a zone object's model memory with two memory values.
int mrefext(const int* zone, const int* first, const int* second, int* ier);
// The zone object of a reference; memory: mode (0 default, 1 read-only, 2 the two values after it).
int mrefcre(const char* method, const int* ref_len, const char* reference, const int* reuse, const int* memory,
            const int* buffer, int* zone, int* ier, std::size_t method_len, std::size_t ref_size);
int mrefadr(const int* number, const int* zone, int* zone_out, int* number_out, int* current, int* loaded,
            int* ier);
// Removes the product-data descriptors of a model element; gives 0.
int gizdeno(const int* element, int* ier);
// ---- work area: the visu object of the work area (made when missing), and a model read from its
// reference into it. Kind: -1, 0, 1, 3 replace the active model, 2 adds an overlay, 4 as 2 without
// loading at once; options: the memory mode (0 default, 1 read-only, 2 and 6 with values after it).
int mwkacre(int* visu, int* ier);
int mwkains(int* model_var, const char* method, int* ref_len, char* reference, const int* reuse, const int* options,
            const double* placement, const int* draw_flag, const int* kind, const int* image, int* visu,
            int* model_object, int* ier, std::size_t method_len, std::size_t ref_size);
// ---- the multi-model API: 0 done, 1 failed (a failure the host withdraws gives 0).
// Reads a model from its reference into the work area (as MWKAINS takes it) and gives its model
// object and identifier (80 characters; the parameter is its length). The model variable is read
// again afterwards. In a rolled-out session a refused read restores the session.
int g7mrea(int* model_var, const char* method, int* ref_len, char* reference, const int* reuse, const int* options,
           const double* placement, const int* draw_flag, const int* kind, const int* image, int* model_object,
           int* ident_param, char* ident, int* ier, std::size_t method_len, std::size_t ref_size,
           std::size_t ident_size);
// Writes a model (its zone object, 0: the model of the number) through a reference.
int g7mwri(const int* number, const int* zone, const char* method, const int* ref_len, const char* reference,
           const int* option, int* ier, std::size_t method_len, std::size_t ref_size);
// Swaps the model object in as the active model of the visu object that shows the model number;
// nothing to do when it already is.
int g7mswa(const int* number, const int* model_object, const int* image, const int* axis, int* ier);
// Makes the model current (G7MACT) or active (G7MTACT), then calls routine (model number, ier).
int g7mact(const int* model, int (*routine)(const int*, int*), int* ier);
int g7mtact(const int* model, int (*routine)(const int*, int*), int* ier);
// Deletes a temporary model.
int g7mtdel(const int* model, int* ier);
// Runs routine (model number, zone object, area, status, ier) on the zone object's model, loaded
// from its reference when needed: mode(1) 1 only consults it; 0 and 2 to 5 work on a temporary copy
// (sizes from mode(2) and mode(3)) written back after, which mode 5 keeps and records in the area
// under "JTMP". Status bit 1 keeps a loaded model allocated, bit 2 skips the write-back.
int g7madr(const int* zone, const int* mode,
           int (*routine)(const int*, const int*, const std::int64_t*, int*, int*),
           const std::int64_t* area, int* ier);
// ---- session queries and axes in work-area coordinates: found 1 and the overlay index (0: the
// model itself) of the first loaded model with the DD name (8) and title (80); a model's axis
// system replaced or read through its active model object's placement.
int g7mtst(const int* model, const char* ddn, const char* title, int* found, int* index, int* ier,
           std::size_t ddn_len, std::size_t title_len);
// Mode 1: an element to its identifier in the session (number, model object of its overlay or 0,
// 0, workspace number); mode 2 back; other modes do nothing.
int g7mele(const int* model, const int* mode, int* element, int* identifier, int* ier);
int g7mcax(const int* model, const double* axis, const int* fixed, int* new_axis, int* ier);
int g7mrax(const int* model, double* axis, int* fixed, int* ier);
// ---- update state: a zone object's origin description replaced by a reference (no frame: 1 at
// the first failing call); its update record (253) written with state 1 when the origin is newer
// than the model, 2 when its reference is kept, 3 when lost. A zone object 0 is the current
// model's.
int g7mrorg(const int* zone, const int* unused, const char* method, const int* ref_len, const char* reference,
            int* ier, std::size_t method_len, std::size_t ref_size);
int g7mupd(const int* zone, int* ier);
// Reads again from their origins the session's models whose origin is newer, and brings the work
// area's models back when any was.
int g7mupt(int* ier);
int g7mupo(const int* zone, const char* method, const int* ref_len, const char* reference, int* ier,
           std::size_t method_len, std::size_t ref_size);
}  // extern "C"
