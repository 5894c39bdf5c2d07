#pragma once
// PLNTEXTR, the drawing-extraction callbacks of the plant disciplines: U user, R raceway, P
// piping, H HVAC, E equipment, C conveyor (and B ship). Every argument by reference, ier last;
// each callback gives true exactly when ier is non-zero at return.
#include <cstddef>

extern "C" {

// Error context pairs: open (family "RTEXTERR") and close (family and modes back) on the
// caller's saved family (8) and 25 mode words.
int rtiuerr(const int* model, char* family, int* modes, int* ier, std::size_t family_len);
int rtzuerr(const int* model, char* family, int* modes, int* ier, std::size_t family_len);
int rtirerr(const int* model, char* family, int* modes, int* ier, std::size_t family_len);
int rtzrerr(const int* model, char* family, int* modes, int* ier, std::size_t family_len);
int rtiperr(const int* model, char* family, int* modes, int* ier, std::size_t family_len);
int rtzperr(const int* model, char* family, int* modes, int* ier, std::size_t family_len);
int rtiherr(const int* model, char* family, int* modes, int* ier, std::size_t family_len);
int rtzherr(const int* model, char* family, int* modes, int* ier, std::size_t family_len);
int rtieerr(const int* model, char* family, int* modes, int* ier, std::size_t family_len);
int rtzeerr(const int* model, char* family, int* modes, int* ier, std::size_t family_len);
int rticerr(const int* model, char* family, int* modes, int* ier, std::size_t family_len);
int rtzcerr(const int* model, char* family, int* modes, int* ier, std::size_t family_len);
int rtiberr(const int* model, char* family, int* modes, int* ier, std::size_t family_len);
int rtzberr(const int* model, char* family, int* modes, int* ier, std::size_t family_len);

// Registration: owner is handed to the framework's setup reader.
int rtauuin(const int* model, const int* owner, int* ier);
int rtaurin(const int* model, const int* owner, int* ier);
int rtaupin(const int* model, const int* owner, int* ier);
int rtauhin(const int* model, const int* owner, int* ier);
int rtauein(const int* model, const int* owner, int* ier);
int rtaucin(const int* model, const int* owner, int* ier);

// Reset; the second argument is not used.
int rtauurz(const int* model, const int* second, int* ier);
int rtaurrz(const int* model, const int* second, int* ier);
int rtauprz(const int* model, const int* second, int* ier);
int rtauhrz(const int* model, const int* second, int* ier);
int rtauerz(const int* model, const int* second, int* ier);
int rtaucrz(const int* model, const int* second, int* ier);

// Read-back: out := in, and the work area is checked when in is not 0.
int rtaurde(const int* model, const int* second, const int* in, int* out, int* ier);
int rtaupde(const int* model, const int* second, const int* in, int* out, int* ier);
int rtauhde(const int* model, const int* second, const int* in, int* out, int* ier);
int rtauede(const int* model, const int* second, const int* in, int* out, int* ier);
int rtaucde(const int* model, const int* second, const int* in, int* out, int* ier);

// Callbacks that raceway, HVAC and conveyor answer without work.
int rtaurcl(const int* model, const int* second, const int* first, const int* other, int* ier);
int rtauhcl(const int* model, const int* second, const int* first, const int* other, int* ier);
int rtauccl(const int* model, const int* second, const int* first, const int* other, int* ier);
int rtaurif(const int* model, const int* second, const int* input, int* output, int* ier);
// Pairs of groups of drawn elements that meet at junctions; ready 0 runs the collection start
// and end steps around the work.
int rtaupef(const int* model, const int* ready, const int* inlist, int* out1, int* out2, int* ier);
int rtaueef(const int* model, const int* ready, const int* inlist, int* out1, int* out2, int* ier);
// The order of pairs of drawn elements of connected piping or equipment objects.
int rtaupif(const int* model, const int* second, const int* inlist, int* outlist, int* ier);
int rtaueif(const int* model, const int* second, const int* inlist, int* outlist, int* ier);
int rtauhif(const int* model, const int* second, const int* input, int* output, int* ier);
int rtaucif(const int* model, const int* second, const int* input, int* output, int* ier);
int rtaurha(const int* model, const int* second, const int* input, int* output, int* ier);
int rtauhha(const int* model, const int* second, const int* input, int* output, int* ier);
int rtaucha(const int* model, const int* second, const int* input, int* output, int* ier);
int rtauref(const int* model, const int* first, const int* second, int* third, int* fourth, int* ier);
int rtauhef(const int* model, const int* first, const int* second, int* third, int* fourth, int* ier);
int rtaucef(const int* model, const int* first, const int* second, int* third, int* fourth, int* ier);

}  // extern "C"

extern "C" {
// A yes-or-no extraction setting of a view (0: the current one, written back) by selector 1, 2,
// 3, 4 or 11: values receives a new list of one 4-byte value, or 0 when none is set.
int rtbstup(const int* model, int* view, const int* selector, const int* spare, int* list1, int* list2, int* list3,
            int* values, int* ier);
}  // extern "C"

extern "C" {
// The largest outside diameter among the pipe sizes of a pipe segment, piping part, nozzle or
// pipe (type 8); 31234 for another type or an object the tables give no sizes for.
int rtobsiz(const int* model, const int* object, const char* type, double* size, int* ier, std::size_t type_len);
}  // extern "C"

extern "C" {
// Collection of a view's elements: inlist the framework's element entries, outlist a new list of
// the elements to add (0 when the discipline is not active).
int rtaurce(const int* model, const int* second, const int* inlist, int* outlist, int* ier);
int rtaupce(const int* model, const int* second, const int* inlist, int* outlist, int* ier);
int rtauhce(const int* model, const int* second, const int* inlist, int* outlist, int* ier);
int rtauece(const int* model, const int* second, const int* inlist, int* outlist, int* ier);
int rtaucce(const int* model, const int* second, const int* inlist, int* outlist, int* ier);
}  // extern "C"

extern "C" {
// Whether a compact piping object (type 8: "SEGMNTBE", "SEGMNTMI", a part or a nozzle) is in the
// region a view shows between its cut and keep solids (0: none); clipped away, every member's
// drawn list is emptied and shown is 0.
int rtcpclp(const int* model, const int* object, const char* type, const int* members, const int* cutsolid,
            const int* keepsolid, int* shown, int* ier, std::size_t type_len);
}  // extern "C"

extern "C" {
// 3D content of a view: inlist the collection's element entries, outlist a new list of
// replacement pairs (0 when none was made); the work area's object list is built anew.
int rtauu3d(const int* model, const int* view, const int* inlist, int* outlist, int* ier);
int rtaur3d(const int* model, const int* view, const int* inlist, int* outlist, int* ier);
int rtauh3d(const int* model, const int* view, const int* inlist, int* outlist, int* ier);
int rtaue3d(const int* model, const int* view, const int* inlist, int* outlist, int* ier);
int rtauc3d(const int* model, const int* view, const int* inlist, int* outlist, int* ier);
int rtaup3d(const int* model, const int* view, const int* inlist, int* outlist, int* ier);
}  // extern "C"

extern "C" {
// The entries of inlist whose clipping piping and equipment do themselves, as a new list.
int rtaupcl(const int* model, const int* second, const int* inlist, int* outlist, int* ier);
int rtauecl(const int* model, const int* second, const int* inlist, int* outlist, int* ier);
}  // extern "C"

extern "C" {
// Start (work area written anew with the stack's objects) and end of a collection; the piping
// and equipment pairs are internal, called by their EF callbacks.
int rtaurpi(const int* model, const int* stack, int* ier);
int rtaurpz(const int* model, int* ier);
int rtaucpi(const int* model, const int* stack, int* ier);
int rtaucpz(const int* model, int* ier);
int rtauppi(const int* model, const int* stack, int* ier);
int rtauppz(const int* model, int* ier);
int rtauepi(const int* model, const int* stack, int* ier);
int rtauepz(const int* model, int* ier);
}  // extern "C"

extern "C" {
// The centre lines of one object for its type, drawn through the framework; patstk is the
// discipline's pattern list word, members the object's member list.
int rtobjcl(const int* model, const int* obj, const char* objtype, int* patstk, const int* members, int* ier,
            std::size_t objtype_len);
// Moves the ends p1, p2 (2D) of a centre line as the type's settings say, with f1 and f2 the
// size factors of the ends.
int rtextca(const int* model, const char* objtype, const double* f1, const double* f2, double* p1, double* p2,
            int* ier, std::size_t objtype_len);
}  // extern "C"

extern "C" {
// 2D content of a view: inlist the projected pieces, grvlist the framework's graphic
// replacements (0: none), outlist a new list of piece entries (0 when none was made).
int rtauu2d(const int* model, const int* view, const int* inlist, const int* grvlist, int* outlist, int* ier);
int rtaur2d(const int* model, const int* view, const int* inlist, const int* grvlist, int* outlist, int* ier);
int rtauh2d(const int* model, const int* view, const int* inlist, const int* grvlist, int* outlist, int* ier);
int rtaue2d(const int* model, const int* view, const int* inlist, const int* grvlist, int* outlist, int* ier);
int rtauc2d(const int* model, const int* view, const int* inlist, const int* grvlist, int* outlist, int* ier);
int rtaup2d(const int* model, const int* view, const int* inlist, const int* grvlist, int* outlist, int* ier);
}  // extern "C"

extern "C" {
// The standard table of the piping parts among the object records (a new list of standard
// records), and its building from a list of 40-character standard names.
int rtstdrd(const int* model, const int* objects, int* table, int* ier);
int rtendtb(const int* model, const int* names, int* table, int* ier);
// The dimensions of an end (40-character end, rating and size codes) from an ends table, and
// the symbol (40) of an end of a part symbol for a view class from an end-symbol table.
int rtedmfi(const int* ends, const char* end, const char* rating, const char* size, double* diameter,
            double* thickness, double* offset, int* ier, std::size_t end_len, std::size_t rating_len,
            std::size_t size_len);
int rtesmfi(const int* symbols, const char* symname, const char* end, const int* cls, char* symbol, int* ier,
            std::size_t symname_len, std::size_t end_len, std::size_t symbol_len);
}  // extern "C"

extern "C" {
// Draws one connector symbol (40) of a piping object at a point along an axis; disk and
// cylinder elements are appended to elements (a list made when 0).
int rtcongr(const int* model, const int* object, const char* type, const double* point, const double* axis,
            const char* symbol, const double* size, const double* thickness, const int* symlist, int* elements,
            int* ier, std::size_t type_len, std::size_t symbol_len);
}  // extern "C"

extern "C" {
// The connector marks of one piping object in a 3D view; stdtab is the call's standard table,
// built here while it is 0.
int rtcnctr(const int* model, const int* object, const char* type, const double* viewdir, const double* tolerance,
            const int* members, const int* groups, const int* symlist, int* stdtab, int* ier, std::size_t type_len);
}  // extern "C"

extern "C" {
// The tangent marks of a single-line pipe bend, added to its first drawn member.
// Clips a straight segment's or a pipe's cylinders and centre lines along their axis against
// the cut and keep solids (0 for none), with pipe-end and pipe-break symbols where they cut;
// shown 0 when nothing of the object stays drawn.
int rtaxclp(const int* model, const int* object, const char* type, const int* members, const int* cutsolid,
            const int* keepsolid, const int* symbols, int* shown, int* ier, std::size_t type_len);
// The flow symbol of a pipe segment in a plan view, at most one per pipe line (lines: the view's
// served lines, created on first use) unless the symbol list already marks the segment.
int rtflusy(const int* model, const int* view, const int* object, const char* type, int* last, int* lines,
            const int* symlist, int* ier, std::size_t type_len);
// Replaces the straight and circular primitives of a single-line piping object's members by
// halos around their centrelines as seen along the view (direction a unit vector, scale the
// view's).
int rtphalo(const int* model, const int* object, const char* type, const int* patstk, const double* direction,
            const double* scale, int* members, int* ier, std::size_t type_len);
// Cleans up the rings of the view's double-line bends in the members' 2D piece lists (aux1):
// lines and arcs around each tangent point are erased, shortened or kept.
int rtbnd2d(const int* model, const int* objstk, const double* direction, const int* spare, const double* tolerance,
            int* ier);
int rtbndin(const int* model, const int* object, const char* type, const double* direction, const double* tolerance,
            const int* members, int* ier, std::size_t type_len);
}  // extern "C"

extern "C" {
// The ship discipline's lifecycle callbacks: registration (request handed to the framework's
// setup reader), collection start and end, reset, read-back, clipping selection (entries whose
// object type is not clipped by the framework) and those answered without work.
int rtaubin(const int* model, const int* request, int* ier);
int rtaubpi(const int* model, const int* stack, int* ier);
int rtaubpz(const int* model, int* ier);
int rtaubrz(const int* model, const int* second, int* ier);
int rtaubde(const int* model, const int* second, const int* in, int* out, int* ier);
int rtaubcl(const int* model, const int* second, const int* inlist, int* outlist, int* ier);
// The graphic replacement of the ship parts of a view: replacement pairs in outlist.
int rtaubge(const int* model, const int* view, const int* inlist, int* outlist, int* ier);
// The 3D drawing content of the ship parts of a view: replacement pairs in outlist, the object
// and symbol lists left in the work area for the 2D callback and the reset.
int rtaub3d(const int* model, const int* view, const int* inlist, int* outlist, int* ier);
// The ship 2D content of a view, and its reference lines (a new list of 4-byte elements, 0 when none).
int rtaub2d(const int* model, const int* view, const int* inlist, const int* grvlist, int* outlist, int* ier);
int rtbrefl(const int* model, const int* view, const int* plane, const int* objstk, int* lines, int* ier);
int rtaubif(const int* model, const int* second, const int* input, int* output, int* ier);
int rtaubha(const int* model, const int* second, const int* input, int* output, int* ier);
int rtaubef(const int* model, const int* first, const int* second, int* third, int* fourth, int* ier);
// The ship element collection: the framework's entries completed with the elements of the graphic
// groups of the extracted ship objects, each group switched on and given the drawing's value; the
// changes are recorded in the work area for the reset.
int rtaubce(const int* model, const int* second, const int* inlist, int* outlist, int* ier);
}  // extern "C"
