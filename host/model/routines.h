#pragma once
// Host routines on models and elements, in the host calling convention (host/callconv.h): every
// argument by reference, character fields blank padded with their lengths last, the error number
// before the lengths, a result of 1 on failure. A failing routine posts a host error (the numbers
// are in model.h) and leaves the model as it was.
//
// `n` is a slot of the model table (1 to 16). Elements are numbered from 1; walks take the
// previous element (0 to start) and give the next one, with `end` 1 when there is none.
#include <cstddef>

extern "C" {

// ---- Models --------------------------------------------------------------------------------------
// Resolves a library name (44) for the file type "MODEL" to its DD name (8); info receives 0.
int gifddn(const char* ftype, const char* lib, char* ddn, int* info, int* ier, std::size_t ftype_len,
           std::size_t lib_len, std::size_t ddn_len);
// Reads a model (80) of a library into a slot and makes it current; the slot is untouched on
// failure (kUnknownLibrary, kNoSuchModel, kDamagedModel).
int gimrea(const int* n, const char* ddn, const char* name, const int* a, const int* b, int* ier,
           std::size_t ddn_len, std::size_t name_len);
// ier 0 when the model exists in the library: its element count, data words, date (yyyyddd) and
// time (hhmmss) of writing.
int gimdat(const char* ddn, const char* name, int* elements, int* words, int* date, int* time,
           int* ier, std::size_t ddn_len, std::size_t name_len);
// Writes the model of a slot into a library under a name; the file is replaced only when the new
// one is complete.
int gimwri(const int* n, const char* ddn, const char* name, const int* a, const int* b, int* ier,
           std::size_t ddn_len, std::size_t name_len);
// Makes the model of a slot the current one (kBadSlot when the slot is empty).
int giuchg(const int* n, int* ier);
// Creates an empty model in a slot (a master workspace, tolerances from the dimension).
int gimcrd(const int* n, const double* dimension, const double* unit, const int* a, const int* b,
           const int* c, int* ier);
// Closes the model of a slot.
int gimdel(const int* n, int* ier);
// Tolerances: curve, point, infinity, sag, distance.
int girtol(const int* n, double* curve, double* point, double* infinity, double* sag,
           double* distance, int* ier);
int gictol(const int* n, const double* curve, const double* point, const double* infinity,
           const double* sag, const double* distance, int* ier);
// Model dimension and unit factor (millimetres per unit).
int gicsdm(const int* n, const double* dimension, int* ier);
int girsdm(const int* n, double* dimension, int* ier);
int giruni(const int* n, double* unit, int* ier);
int gicuni(const int* n, const double* unit, int* ier);
// The factor that turns a length keyed in millimetres into one of the current model (HM203).
int lecetd(double* factor);
// The frame of the model (view 0) or the window of a view.
int girvif(const int* n, const int* view, double* xmin, double* xmax, double* ymin, double* ymax,
           int* ier);
// The screen record: two integers, the display mode, a scale and four 3-vectors.
int giwscr(const int* n, const int* a, const int* b, const int* mode, const float* scale,
           const float* v1, const float* v2, const float* v3, const float* v4, int* ier);
int gicwwf(const int* n, const int* a, int* ier);

// The command bracket: code 0 opens a command of a routine (8) that changes the current model
// (kBadSlot without one), 1 marks it done, 2 closes it; kBadValue for any other code.
int giuace(const int* code, const char* routine, int* ier, std::size_t routine_len);
// The colour mode of a model's logical colours (0: none); the colour that a logical colour takes in
// a group under a mode (the colour is left as it is when the model assigns it none).
int girmcm(const int* n, int* mode, int* ier);
int girmco(const int* n, const int* group, const int* mode, int* colour, int* ier);

// The reference of an element of the current model (this store's references are the element
// numbers). Where a block of a reference lies in the current model's data area (data_area() in
// model.h): index counts its first word from 1, size its words. Block 2 is the element's data
// block, 158 its property block (set_property_block in model.h); 1 when found, 0 when the
// reference or the block does not exist (no host error). Code 8556 asks instead whether the
// element carries product-data descriptors: 1 when it carries none, else 0. Reference 0 with
// block 140 or 142 finds a block of the current model as a whole (model_blocks.h): index 1.
// Block 36 is the element's library block (set_element_block in model.h).
inline constexpr int kDataBlock = 2, kLibraryBlock = 36, kPropertyBlock = 158, kProductDescriptors = 8556;
inline constexpr int kModelRecordBlock = 140, kModelLinksBlock = 142;
// Block 31 of a skin holds its orientation value, a 4-byte real (set_element_block); a skin made
// without one has none.
inline constexpr int kSkinOrientationBlock = 31;
// Block 32: the isoparametric references of a record on a surface (set_element_block in model.h).
inline constexpr int kIsoparametricBlock = 32;
int giucnz(const int* elem, int* ref, int* ier);
int adres1(const int* ref, const int* code, int* index, int* size);
// Removes the element's product-data descriptor of a type (none there: nothing to do); 1726 when
// the element carries no descriptors at all.
int gizddeo(const int* elem, const int* type, int* ier);

// ---- Elements ------------------------------------------------------------------------------------
// An element of the current model: its reference, type and form; the fourth item the extent of
// its curve data (curve_data_extent in curve_data.h), 0 for an element without any.
int giucnv(const int* elem, int* ref, int* type, int* form, int* fourth, int* ier);
// The element named under an attribute code (count must be 1; len characters of name, at most
// 16 count), or, for code 0, one whose identifier is the name; kNoSuchResource with the name
// when none is.
int girad1(const int* count, const int* code, const int* len, const char* name, int* ref, int* ier,
           std::size_t name_len);
// The type and subtype (form) of the element of a reference.
int giuuty(const int* ref, int* type, int* subtype, int* ier);
// The identifier the host keeps for the element of a reference, its length in len (at most the
// field's; len is left as it is when there is none).
int lecide(const int* ref, int* len, char* identifier, std::size_t identifier_len);
int girtps(const int* n, const int* elem, int* type, int* form, int* ier);
// The data block: its length in 8-byte words, and its first len words (big-endian host words).
int girsiz(const int* n, const int* elem, int* words, int* ier);
int girmat(const int* n, const int* elem, const int* len, void* buf, int* ier);
// Attributes: show and pick (1 or 0), colour, a word this store keeps 0, line width (thickness)
// and line type; layer (0-255); the setters refuse values out of range with kBadValue.
int girvis(const int* n, const int* elem, int* show, int* pick, int* colour, int* reserved,
           int* width, int* line_type, int* ier);
int girlay(const int* n, const int* elem, int* layer, int* ier);
int giclay(const int* n, const int* elem, const int* layer, int* ier);
int giccol(const int* n, const int* elem, const int* colour, int* ier);
// The colour of an element drawn for the user's eye only (a working vector, say): as giccol.
int giucol(const int* n, const int* elem, const int* colour, int* ier);
int gictxt(const int* n, const int* elem, const int* line_type, int* ier);
int gicthk(const int* n, const int* elem, const int* thickness, int* ier);
int gicsho(const int* n, const int* elem, const int* show, int* ier);
int gicpck(const int* n, const int* elem, const int* pick, int* ier);
// The same, through the call journal.
int gicpic(const int* n, const int* elem, const int* pick, int* ier);
int gieras(const int* n, const int* elem, int* ier);
// Creation: drafting point (x, y), space point; drafting and space lines between two points, a
// flag per end (1 the line ends there, 0 it runs on to the model's infinity length).
// kOutsideDimension for a coordinate beyond the model dimension, kBadValue for equal points
// (5101, the line cannot be made, for the drafting line).
int gidpt(const int* n, const double* p, int* elem, int* ier);
int giwpt(const int* n, const double* p, int* elem, int* ier);
int gcdln(const int* n, const double* p1, const int* f1, const double* p2, const int* f2, int* elem,
          int* ier);
int gcwln(const int* n, const double* p1, const int* f1, const double* p2, const int* f2, int* elem,
          int* ier);

// Circles and ellipses, drafting (centre x, y) and space (a plane of nine reals: origin, first
// and second axis as the columns of three rows; a centre x, y, z). Angles in degrees, a full turn
// 0 to 360; those of a space element are measured from the plane's first axis, an ellipse's start
// and end are its parameters. kOutsideDimension for a centre beyond the model dimension, kBadValue
// for a radius or semi-axis that is not above 0 or a value that is not a number.
int gidcir(const int* n, const double* centre, const double* radius, const double* start,
           const double* end, int* elem, int* ier);
int giwcir(const int* n, const double* plane, const double* centre, const double* radius,
           const double* start, const double* end, int* elem, int* ier);
int gidell(const int* n, const double* centre, const double* major, const double* minor,
           const double* angle, const double* start, const double* end, int* elem, int* ier);
int giwell(const int* n, const double* plane, const double* centre, const double* major,
           const double* minor, const double* angle, const double* start, const double* end,
           int* elem, int* ier);
// A drafting shape through count points (x, y): open 0 a closed outline (form 1), 1 an open one
// (form 3); flag is not read. kBadValue for fewer than two points or a value that is not a number.
int gidsha(const int* n, const int* open, const int* flag, const int* count, const double* points,
           int* elem, int* ier);
// Drafting and space curves from a curve record (8-byte slots, 16-bit integers in the machine's
// order): slot 0 holds 1 and the piece count, slots 1 and 2 the parameter range, slot 3 the piece
// count; then per piece a slot with its length L in slots and its order n, the n coefficients of
// x, then of y (and of z), and two (three) slots not read; L is 2n + 3 (3n + 4). kBadValue for a
// record that does not hold together, kOutsideDimension for a piece starting beyond the model.
int gidcrv(const int* n, const void* record, int* elem, int* ier);
int giwcrv(const int* n, const void* record, int* elem, int* ier);

// Temporary mode of the current model (1 on, 0 off): elements made meanwhile are temporary.
int gictmm(const int* mode, int* ier);

// Composite curves: the number of member curves; the members in order (at most count).
int gsntcc(const int* n, const int* cc, int* count, int* ier);
int gsctcc(const int* n, const int* cc, const int* count, int* members, int* ier);

// Annotations: the annotation type of a text, dimension or dimension set (1 to 7 and 11 to 17
// dimensions, 9 a text); the members of a dimension set one after the other (0 to start, end 1
// after the last).
int gyratp(const int* n, const int* elem, int* type, int* ier);
int gyssee(const int* n, const int* set, int* member, int* end, int* ier);

// Texts and dimensions. The edit of one of them is opened and closed around its changes (one edit
// at a time; kBadValue for a second open or a close of another). Whether a text follows the
// view's rotation (1) or not (0). A dimension's value format (1 a numeric value, 0 none) and its
// numeric value, read and written (kBadValue for a dimension without one).
int gygaiv(const int* n, const int* elem, int* ier);
int gygaev(const int* n, const int* elem, int* ier);
int gyrotv(const int* n, const int* elem, int* follows, int* ier);
int gyrdvf(const int* n, const int* elem, int* format, int* ier);
int gyrdvl(const int* n, const int* elem, double* value, int* ier);
int gymdvn(const int* n, const int* elem, const double* value, int* ier);
// The current-state parameters of one text or dimension, read and written as gyrcpn and gymcpn
// do those of the model.
int gyrepn(const int* n, const int* elem, const char* name, const int* size, const int* count, void* values,
           int* nread, int* ier, std::size_t name_len);
int gympar(const int* n, const int* elem, const char* name, const int* size, const int* count,
           const void* values, int* ier, std::size_t name_len);

// Arrows: the tail and head points, scale, head type, link mode and position mode of an arrow
// element (kWrongKind for any other element); the display mode, symbol angle and symbol length of
// the model's arrows (the first argument is not used).
int girnaw(const int* n, const int* elem, double* tail, double* head, double* scale, int* head_type,
           int* link, int* position, int* ier);
int ginrgc(const int* n, const int* a, int* display, double* angle, double* length, int* ier);

// ---- Structure -----------------------------------------------------------------------------------
// Workspaces: kind 1 the master, 2 a detail.
int gisfws(const int* n, int* ws, int* kind, int* end, int* ier);
int giswsp(const int* n, int* ws, int* kind, int* end, int* ier);
int gicmas(const int* n, int* ier);
int gicdet(const int* n, const int* ws, int* ier);
// Whether a detail workspace is stored outside the model (1) or in it (0); loading a detail
// stored outside (kDetailNotLoadable when it cannot be).
int girext(const int* n, const int* ws, int* outside, int* ier);
int gicext(const int* n, const int* ws, int* ier);
// The current state: workspace, 1 when it is the master (else 2), draft, the view twice (the
// second as the current view), the current layer.
int gircur(const int* n, int* ws, int* master, int* draft, int* vref, int* view, int* layer,
           int* ier);
// The nine current standard graphic values; the stand-in keeps only the ninth, the standard
// colour (that of new elements), and answers 0 for the others.
int girsgs(const int* n, int* values, int* ier);
// Drafts: the current one (the first when none is current); making one current.
int gircdr(const int* n, int* draft, int* ier);
int gicdrf(const int* n, const int* draft, int* ier);
// Views of a draft. A view's values: its draft, workspace and layer filter, then its background
// plane, set, scale, mirror flag, angle (degrees), origin (2), window (4: xmin, xmax, ymax, ymin as
// the view was given them) and view flag.
// gisvi1 walks the views of a plane in a draft (0: any) after `previous` (0: from the first); end 1
// when there is none further.
int gisvi1(const int* n, const int* bplane, const int* draft, const int* previous, int* view, int* end,
           int* ier);
int girvie(const int* n, const int* view, int* draft, int* ws, int* filter, int* bplane, int* set,
           double* scale, int* mirror, double* angle, double* origin, double* window, int* flag,
           int* ier);
int gicvie(const int* n, const int* view, int* ier);
// Background planes; the elements on one (the members of a dimension set are not among them: they
// are reached through the set); the detail state of the current one; the workspace kind of a plane
// and the set of the first view that shows it.
int girbpl(const int* n, int* bplane, int* ier);
int gicbpl(const int* n, const int* bplane, int* ier);
int gisbpl(const int* n, int* bplane, int* end, int* ier);
int girdtl(const int* n, const int* view, int* words, int* ier);
int giselb(const int* n, const int* bplane, int* elem, int* end, int* ier);
// Given a drafting element in place of a plane, girsbw answers for the plane it lies on and
// gives that plane in place of the set.
int girsbw(const int* n, const int* bplane, int* kind, int* set, int* ier);
// A new background plane (origin, first and second axis) in the current workspace, made current,
// and a view of it in the current draft (0 when the model has no draft); out receives 0.
int gcdbpl(const int* n, const double* origin, const double* xaxis, const double* yaxis, const int* a,
           int* bplane, int* view, int* out, int* ier);
// A view's placement set anew (the values girvie gives from the scale on); the view of a
// background plane (third argument 1: a new view of it, placed as that one); the detail state of a view's plane and its
// second value; the origin and two axes of a background plane.
int gicdvi(const int* n, const int* view, const double* scale, const int* mirror, const double* angle,
           const double* origin, const double* window, const int* flag, int* ier);
int gidvie(const int* n, const int* bplane, const int* a, int* view, int* ier);
int gicdtl(const int* n, const int* view, const int* state, const int* value, int* ier);
// The frame display state of a view, 1 shown or 0 hidden: the new one kept, the previous one
// handed back in its place (0 while none was kept). girdtl's third word follows the kept state
// (1 shown, 2 hidden) until gicdtl writes the detail words again.
int gicdts(const int* n, const int* view, int* state, int* ier);
int gcrbpl(const int* n, const int* bplane, double* origin, double* u, double* v, int* ier);
// A point and two vectors (such as a plane's origin and axes) in the system of a geometric set;
// the sets of this store have the model's own system, so they stay as they are. Set 0 is none;
// kNoSuchElement or kWrongKind for an element that is not a set.
int girdas(const int* n, const int* set, double* origin, double* u, double* v, int* ier);
// Restores a view: it becomes the current view again; view 0 gives back a model that had none.
int givras(const int* n, const int* view, int* ier);
// The current axis system (0: the model's own); the dimension standard (16 characters).
int gicaxm(const int* n, const int* axis, int* ier);
int gylinm(const int* n, const char* name, int* ier, std::size_t name_len);
// Patterns. The pattern of a shape: kind (1, 2 scalable, 3 colour, 4, 5 cell) and pattern, both 0
// for a shape without one; giving a shape a pattern (mode 0 hatching, 1 colour) with size 1 and
// unit values 1; the size and two unit values of a shape's scalable pattern (kNoPatternData when
// it has none). The host patterns of the current model: a walk with their kinds, the colour of
// one, the one of a name (16).
int girpsh(const int* n, const int* shape, int* kind, int* pattern, int* ier);
int gicpsh(const int* n, const int* shape, const int* pattern, const int* mode, int* ier);
int girpgd(const int* n, const int* shape, double* size, double* units, int* ier);
int gicpgd(const int* n, const int* shape, const double* size, const double* units, int* ier);
int gispat(const int* pattern, int* next, int* type, int* end, int* ier);
int girpac(const int* pattern, int* colour, int* ier);
// The spacing and colour of a host pattern of dots (the third and fifth values are not used); a
// shape's hatching definition in 8-byte cells of big-endian words: cell 0 the number of line
// families (BE32 at 0), then per family its segment count and colour (BE32 at 0 and 4), a cell
// not used and four reals a segment. *cells gives the room of buf and receives the size.
int girpad(const int* pattern, double* spacing, double* unused, int* colour, int* unused2, int* ier);
int girvpa(const int* n, const int* shape, int* cells, void* buf, int* ier);
int girpan(const char* name, int* pattern, int* ier, std::size_t name_len);
// Dittos: a drafting ditto's detail and transformation t (6 reals: (x, y) goes to
// (t0 x + t2 y + t4, t1 x + t3 y + t5)); a space ditto's detail and placement (12 reals by columns);
// the dittos of a detail as a new host list of element numbers (freed by the caller with gusend).
int girddi(const int* n, const int* ditto, int* detail, double* t, int* ier);
int girwdi(const int* n, const int* ditto, int* detail, double* placement, int* ier);
int girocc(const int* n, const int* detail, int* stack, int* ier);
// Geometric sets of the current workspace and their elements: the space elements made while the
// set was current and the drafting elements of the planes made while it was current, members of
// dimension sets left to their set as on a plane. A detail without sets gives itself as its one
// set, of the elements outside any set; symbols.
int gisset(const int* n, int* set, int* end, int* ier);
int gisels(const int* n, const int* set, int* elem, int* end, int* ier);
int gissym(const int* n, int* sym, int* end, int* ier);
// The same walk over the model's sections and its NC tools. The sections service is the site's:
// only where it has one (host::model::set_sections_service) can GISSEC be bound from kSectionsModule.
int gissec(const int* n, int* section, int* end, int* ier);
int gistoo(const int* n, int* tool, int* end, int* ier);
// The library-origin record of an element (host::model::set_library_origin): its kind, two names
// (8 each) and the origin text (44), blank-padded; kind 0 and blanks for an element without one.
int glrdat(const int* n, const int* elem, int* kind, char* name1, char* name2, char* origin, int* ier,
           std::size_t name1_len, std::size_t name2_len, std::size_t origin_len);
// The external elements of a detail workspace of the current model: its elements that carry a
// library block (kind 36), in element order, as a new host list of element numbers (handle 0 and
// count 0 when there are none) that the caller frees with gusend.
int dmgexd(const int* detail, int* list, int* count, int* ier);
// The detail graph of a detail workspace of the current model (dtladet), or of the whole current
// model (dtlamdl), handed over as two new dynamic tables addressed from the bases given: the
// details (altes kind 2, one detail a word; a detail's graph starts with the detail itself, the
// model's lists every workspace in element order), and the relations (records of three 32-bit
// words: the workspace holding a ditto, the ditto's detail, the ditto), one per ditto reached.
// Each descriptor gets the table's handle, its index from the base and its count (handle 0 and
// count 0 for an empty table). The caller frees both with detes.
int dtladet(const int* detail, const void* list_base, const void* relation_base, int* list, int* relations,
            int* ier);
int dtlamdl(const void* list_base, const void* relation_base, int* list, int* relations, int* ier);
// The name of a workspace, draft, set, symbol, host pattern or layer filter (16 characters at
// most, blank padded) and its length without trailing blanks; 0 for an element without a name.
// An element given an identifier (gicide) gives that.
int giride(const int* n, const int* elem, int* length, char* ident, int* ier, std::size_t ident_len);
// Gives an element an identifier of length characters (0 to 80, kBadValue beyond), which giride
// then gives in place of its name; length 0 leaves it blank.
int gicide(const int* n, const int* elem, const int* length, const char* ident, int* ier, std::size_t ident_len);
// Details and dittos made: a space or drafting detail of a name (namelen characters), made the
// current workspace (the second argument of giwdet and the two further outputs of giddet are not
// used), a drafting detail with a background plane in its XY plane made current; the origin of
// the current drafting detail, given as an axis system along (1, 0), (0, 1);
// a space ditto of a detail placed by scale and a matrix of 12 reals by columns (the images of X,
// Y and Z, then the translation); a drafting ditto of a detail mirrored (1 in its X axis, 2 in its Y
// axis, 0 not), turned by an angle in degrees and scaled about its origin, placed at a point.
int giwdet(const int* n, const int* a, const int* namelen, const char* name, int* detail, int* ier,
           std::size_t name_len);
int giddet(const int* n, const int* namelen, const char* name, int* detail, int* a, int* b, int* ier,
           std::size_t name_len);
int gcdaxi(const int* n, const double* origin, const double* xaxis, const double* yaxis, const int* a,
           int* out, int* ier);
int gcwdis(const int* n, const int* detail, const double* scale, const double* matrix, int* ditto, int* ier);
int gcddi1(const int* n, const int* detail, const double* scale, const int* mirror, const double* angle,
           const double* point, int* ditto, int* ier);
// A drafting shape bounded by paths of drafting elements (lines, circles, ellipses and shapes),
// count[k] elements for path k, the elements of all paths one after the other: each path's
// elements are chained end to end within the tolerance into one closed polygon (arcs by chords
// within the model's curve tolerance); the first path is the outline, the others its holes. A
// path that does not close, or an element of another kind, is refused (kBadValue).
int gidshu(const int* n, const int* paths, const int* counts, const int* elems, const double* tolerance,
           int* shape, int* ier);
// Layer filters: the filter of a view or a drafting ditto (0: the general filter) as a kind and
// 256 mask bytes (no filter: kind 1, every byte 1); writing a named filter from 256 visibilities;
// making a filter current in general (view 0) or for a view.
int gircfi(const int* n, const int* view, int* kind, unsigned char* mask, int* ier);
int giwfil(const int* n, const int* namelen, const char* name, const int* visible, int* filter,
           int* ier, std::size_t name_len);
int gicfil(const int* n, const int* filter, const int* a, const int* view, int* ier);
// The layer filter element of a view or a drafting ditto (0: the general filter), 0 when it has
// none; a filter's kind and its 256 layer visibilities (1 shown, 0 hidden).
int gircf1(const int* n, const int* elem, int* filter, int* ier);
int girfil(const int* n, const int* filter, int* kind, int* visible, int* ier);

// Explosion. A drafting ditto is replaced by copies of its detail's drafting elements placed by
// its transformation, on the ditto's background plane with their own attributes; stack receives
// a new host list of the new elements (4-byte element numbers, freed by the caller with gusend),
// the members of a dimension set left to the set's copy as on a plane.
// A symbol occurrence is replaced in the same way by the elements of its symbol's detail. Points,
// lines, circles, ellipses, line strings, shapes (with a pattern record of their own), dittos,
// symbol occurrences, texts and dimensions (with their sets and parameters) are placed; a detail
// holding another kind is refused (kWrongKind, I1 the element, I2 its type) with the model as it
// was, as is a transformation that would distort a circle or an ellipse (kBadValue) or place a
// point beyond the model dimension (kOutsideDimension). An occurrence of a symbol without a detail
// is erased and replaced by nothing.
int gidxdi(const int* n, const int* ditto, int* stack, int* ier);
int gidxsy(const int* n, const int* occurrence, int* ier);
// The drafting elements of the background plane of view `from` copied unchanged onto the plane of
// view `to` (in that plane's workspace), so that each view shows the drawing on a plane of its own.
// Nothing is copied when both views show the same plane.
int gidvvw(const int* n, const int* from, const int* to, int* ier);

// Symbol occurrences and symbols: an occurrence's symbol and its two-dimensional transformation t
// (six reals, as a drafting ditto's); a new drafting detail named by the first `length` characters
// of name (16 at most) holding copies of a symbol's drafting elements, on a plane and in a set of
// its own.
int girdsy(const int* n, const int* occurrence, int* symbol, double* t, int* ier);
int gidcsd(const int* n, const int* symbol, const int* length, const char* name, int* detail, int* ier,
           std::size_t name_len);
// Symbols. The description record of a symbol, 20 integers: 1 its drafting detail (0: none), 2 the
// number of its occurrences, 3 the number of its elements, 19 of its texts and 20 of its dimensions
// and dimension sets; the others 0. The table of its occurrences: a new dynamic table of 32-bit
// element numbers (altes kind 2, at index from base; one element at least) that the caller frees
// with detes, and their count. (host::model::kSymbolDescription gives the record's length.)
int sydnb(const int* n, const int* symbol, int* desc, int* ier);
int sdoalo(const int* n, const int* symbol, const void* base, int* count, int* index, int* table, int* ier);
// Current-state parameters by name (8): size code 4 integers, 8 doubles, 10 + n texts of n
// characters. Reading gives at most count values and how many were read; kNoParameter when the
// parameter is not set, kBadValue when it has another size code.
int gyrcpn(const int* n, const char* name, const int* size, const int* count, void* values,
           int* nread, int* ier, std::size_t name_len);
int gymcpn(const int* n, const char* name, const int* size, const int* count, const void* values,
           int* ier, std::size_t name_len);

// ---- Annotation texts, dimensions, leaders and geometric tolerances ------------------------------
// A text (98:1) or dimension (98:2) is made from the model's current-state parameters, which it
// keeps as its own, and holds its drawn components: texts (one per line or value), extension
// lines, dimension lines, symbols (arrow heads) with their segments, frames, masks, further
// geometric components, and the parent elements it measures. Component points are drafting
// coordinates; six doubles (x1, y1, x2, y2, x3, y3) whose point type says what they are: 1 a line
// from the first to the second point, 2 an arc from the first (start) to the second (end)
// counter-clockwise about the third (centre), 3 a curve held as the annotation's curve doubles.
// Indexes count from 1; an index beyond the count is refused with kBadValue, an element that is not
// an annotation of the kind asked for with kWrongKind.

// Host resources by name (16): kind 1 text frames ("FRM_RECT"), 2 numeric formats ("NUM.DIMM",
// "ANGLEDEC"), 3 graphisms (fonts), 4 tolerance formats ("TOL_NUM2"). gyrxfd gives the number
// (out receives the kind), kNoSuchResource when there is none. gyrpnm and gyrpn1 give the name of
// a graphism by its number (the first argument is not read). gyrpin succeeds when a graphism of
// the name exists; gyrpds gives its description: reals[5] (the fifth the spacing factor), ints[2]
// (1 and the spacing rule: 1 the fifth real, 2 by font code), its font code (8, blank padded) and
// that code's length without blanks.
int gyrxfd(const int* n, const char* name, const int* kind, int* out, int* number, int* ier,
           std::size_t name_len);
int gyrpnm(const int* selector, const int* number, char* name, int* ier, std::size_t name_len);
int gyrpn1(const int* selector, const int* number, char* name, int* ier, std::size_t name_len);
int gyrpin(const char* name, const int* kind, int* ier, std::size_t name_len);
int gyrpds(const char* name, const int* kind, double* reals, int* ints, char* font, int* font_len,
           int* ier, std::size_t name_len, std::size_t font_size);

// Texts. gycttc makes a text of one line at a position: text kind (1 plain, 2 a text that carries a
// leader), dir[1] the writing direction (5 horizontal, 4 vertical), the rotation in degrees; the
// anchor ("SPTACT", 1 to 9 down the columns), height ("IAFHAU"), graphism ("UGRPRG"), mirror
// ("UMIRUL") and line spacing ("UHAULI") come from the current state. A line holds 132 characters
// at most, a text 254 lines (kBadValue beyond). gymaxc sets a line: sel = (0, 11, 1, 1) replaces
// the value text of a dimension; (0, k, line, 1) with any other k sets that line of a text, adding
// it when it is the line after the last (position and the next argument are not read).
int gycttc(const int* n, const int* kind, const int* dir, const int* a, const double* rotation,
           const int* b, const double* position, const double* c, const int* d, const int* length,
           const char* text, int* elem, int* ier, std::size_t text_len);
int gymaxc(const int* n, const int* elem, const int* sel, const int* position, const int* a,
           const int* length, const char* text, int* ier, std::size_t text_len);
// The text data of one line of a text: graphism (16), height, character width, slant (radians),
// scoring (0 none, 2 underline, 4 overline) with its first and last character (1-based), fit flag
// (1 normal, 2 fitted), a second flag, frame (16, "FRM_RECT" or blanks) and three line
// thicknesses. kNoSuchResource for an unknown graphism, kBadValue for a height not above 0.
int gymaxd(const int* n, const int* elem, const int* line, const char* graphism, const double* height,
           const double* width, const double* slant, const int* scoring, const int* first,
           const int* last, const int* fit, const int* flag, const char* frame, const int* thickness,
           int* ier, std::size_t graphism_len, std::size_t frame_len);
int gyraxd(const int* n, const int* elem, const int* line, char* graphism, double* height,
           double* width, double* slant, int* scoring, int* first, int* last, int* fit, int* flag,
           char* frame, int* thickness, int* ier, std::size_t graphism_len, std::size_t frame_len);
// The graphism (16) and reference character height of text string sel[3] of line sel[2] of a text
// (sel[0] and sel[1] are not read); a and b receive the line and string; width the character width.
int gyraxg(const int* n, const int* elem, const int* sel, int* a, int* b, char* graphism,
           double* height, double* width, int* ier, std::size_t graphism_len);
// The number of lines of a text (a and b are not read).
int gynaxi(const int* n, const int* elem, const int* a, const int* b, int* lines, int* ier);
// The number of strings of a line of a text or dimension (a and b are not read); the height,
// character width, slant and spacing of string `item` of a line; the kind of text part `part` of a
// dimension (2 a text, 0 past its last part) and its number of strings.
int gynaix(const int* n, const int* elem, const int* a, const int* b, const int* line, int* count,
           int* ier);
int gyraxr(const int* n, const int* elem, const int* line, const int* item, double* values,
           int* ier);
int gyxdvx(const int* n, const int* dim, const int* part, int* kind, int* strings, int* ier);
// The font tables: the number of a graphism's font by its name (16), and the character width and
// height of a font by its number (kNoSuchResource for an unknown one).
int tculsg(const char* name, int* font, int* ier, std::size_t name_len);
int cgqcfo(const int* font, double* width, double* height, int* ier);
// A dimension's value definition: its text's graphism (16) and reference character height and the
// value scale; format receives the value format, a and b 0 (part is not read). gymdvd writes the
// graphism, height and scale back (part, format, a and b are not read); kNoSuchResource for an
// unknown graphism, kBadValue for a height or scale not above 0.
int gyrdvd(const int* n, const int* elem, const int* part, int* format, char* graphism, int* a, int* b,
           double* scale, double* height, int* ier, std::size_t graphism_len);
int gymdvd(const int* n, const int* elem, const int* part, const int* format, const char* graphism,
           const int* a, const int* b, const double* scale, const double* height, int* ier,
           std::size_t graphism_len);
// A text's kind set (1 or 2); the anchor point it was made at; its enclosing box as four points
// (xmin, ymin), (xmax, ymax), (xmax, ymin), (xmin, ymax) (the first two are its corners); moving a
// text and all its components by an offset, or with mode 1 its first line's anchor to a position;
// a drafting point (a view's identification text) likewise.
int gymtyp(const int* n, const int* elem, const int* kind, const int* a, int* ier);
int gyrptx(const int* n, const int* elem, double* point, int* ier);
int gygenc(const int* n, const int* elem, double* box, int* ier);
int gymtpo(const int* n, const int* elem, const int* mode, const double* offset, int* ier);

// Associated texts of an element (a space point): giwtxt adds one (graphism of 8, two direction
// vectors, colour, rotation in degrees, character size 1 to 4, the text); girntx counts them;
// girtex gives text i with its position (the element's point, z included; a and b receive 0);
// girtxt its attributes (dirs the two vectors, a and b 0, display 1).
int giwtxt(const int* n, const int* elem, const char* graphism, const double* dir1, const double* dir2,
           const int* colour, const double* rotation, const int* size, const int* length,
           const char* text, int* ier, std::size_t graphism_len, std::size_t text_len);
int girntx(const int* n, const int* elem, int* count, int* ier);
int girtex(const int* n, const int* elem, const int* i, int* length, char* text, double* position,
           int* a, int* b, int* ier, std::size_t text_len);
int girtxt(const int* n, const int* elem, const int* i, double* dirs, char* graphism, int* colour,
           double* rotation, int* a, int* size, int* b, int* display, int* ier,
           std::size_t graphism_len);

// Reading an annotation's components (inside gygaiv ... gygaev or not): the counts; one extension
// line (a, b, c receive 0); one dimension line (comp_type 1 the measuring line, 2 a line beyond
// an arrow, 3 the text's shoulder); one symbol (type: 1 open, 2 closed, 5 oblique, 6 origin, 7
// dot, 3 user; v = vertex angle, implant angle in radians, x, y of its tip) and its segments; a
// frame and its segments (the text it surrounds as a 1-based text index); a mask and its segments;
// a further component; the curve doubles.
int gyganl(const int* n, const int* elem, int* texts, int* ext_lines, int* dim_lines, int* symbols,
           int* frames, int* comps, int* masks, int* curve_doubles, int* ier);
int gygalg(const int* n, const int* elem, const int* i, int* a, int* b, int* colour, int* c,
           int* pnt_type, double* d, int* ier);
int gygadk(const int* n, const int* elem, const int* i, int* comp_type, int* a, int* colour, int* b,
           int* pnt_type, double* d, int* ier);
int gygayi(const int* n, const int* elem, const int* i, int* symbol_type, double* thickness,
           int* outline_colour, int* interior_colour, int* contour, double* v, int* segments,
           int* comp_type, int* comp_num, int* ier);
int gygayg(const int* n, const int* elem, const int* i, const int* j, int* pnt_type, double* d, int* ier);
int gygafi(const int* n, const int* elem, const int* i, int* frame_type, double* thickness,
           int* contour_colour, int* interior_colour, int* texture, int* segments, int* text, int* ier);
int gygafg(const int* n, const int* elem, const int* i, const int* j, int* pnt_type, double* d, int* ier);
int gygami(const int* n, const int* elem, const int* i, int* mask_type, int* segments, int* text, int* ier);
int gygamg(const int* n, const int* elem, const int* i, const int* j, int* pnt_type, double* d, int* ier);
int gygagg(const int* n, const int* elem, const int* i, int* comp_type, double* thickness, int* colour,
           int* texture, int* pnt_type, double* d, int* ier);
int gygddc(const int* n, const int* elem, const int* count, int* a, int* b, int* c, double* d, int* ier);
// Text i of an annotation: kind (1, 2 plain texts, 7 a dimension's value), character count, bytes
// (up to text_len), font code (8), point type (1: refs[0..1] is the box centre; refs[2..3] the
// anchor), geometry (box length, character height, slant in radians, spacing, rotation in degrees),
// ints (font spacing, horizontal mirror, vertical mirror, writing direction: 2 mirrored), more
// (scoring, first, last, fit), colour, and a (0).
int gygaxg(const int* n, const int* elem, const int* i, int* kind, int* count, char* text, char* font,
           int* pnt_type, double* refs, double* geometry, int* ints, int* more, int* colour, int* a,
           int* ier, std::size_t text_len, std::size_t font_len);
// The parents a dimension measures: the count (a to d receive 0); up to five elements and their
// types (the rest 0).
int gynanl(const int* n, const int* elem, int* a, int* b, int* c, int* d, int* parents, int* ier);
int gyxapa(const int* n, const int* elem, int* parents, int* types, int* ier);

// Dimensions, made from drafting geometry and the current state (arrows "SCHOA2", "SSYLO1";
// extension line gap and overshoot "SPELRB", "SDEPLR"; text height "UGEHAU", graphism "UGRAPH" or
// "UNMGEC", gap "SPLCLB"; precision "UVAPRE"). Each gives the new dimension; kWrongKind for a
// parent of another kind, kBadValue for geometry that measures nothing. gycdbe: a distance between
// two drafting points, kind (4, k): k 3 horizontal, 4 vertical, 5 along the angle (degrees); the
// dimension line through p (x, y). gycdln: the length of a drafting line, its dimension line
// through p. gycdrc: the radius of a drafting circle towards p; gycddc: its diameter towards p.
// gycdac: the angle of an arc, its dimension arc through p. gycdal: the angle between two lines
// from the arc point q1 to q2 (sweep 2 counter-clockwise, 1 clockwise), radius through p.
int gycdbe(const int* n, const int* major, const int* kind, const int* a, const double* angle,
           const int* b, const double* p, const double* c, const int* d, const int* point1,
           const int* point2, const double* foot1, const double* foot2, int* dim, int* ier);
int gycdln(const int* n, const int* a, const int* b, const double* p, const double* c, const int* d,
           const int* line, const int* e, const int* f, const int* g, int* dim, int* ier);
int gycdrc(const int* n, const int* a, const double* p, const double* centre, const int* circle,
           int* dim, int* ier);
int gycddc(const int* n, const int* a, const double* p, const int* circle, int* dim, int* ier);
int gycdac(const int* n, const int* a, const int* b, const double* p, const double* c, const int* d,
           const int* arc, int* dim, int* ier);
int gycdal(const int* n, const int* a, const int* b, const double* p, const double* c, const int* d,
           const int* line1, const int* line2, const double* q1, const double* q2, const int* sweep,
           int* dim, int* ier);
// Completes a new dimension (its text frame and masks); moving its value text to a point (x, y;
// mode is not read); blanking its text (mode is not read); adding text before (position 1) or after
// (2) the value; the graphism (16) and height of the value text (the second ones and the rest are
// not read).
int gydapa(const int* n, const int* dim, int* ier);
int gymdvp(const int* n, const int* dim, const int* mode, const double* point, int* ier);
int gybmte(const int* n, const int* dim, const int* mode, int* ier);
int gyadwc(const int* n, const int* dim, const int* a, const int* position, const int* length,
           const char* text, int* ier, std::size_t text_len);
int gymdva(const int* n, const int* dim, const int* a, const int* b, const int* c,
           const char* graphism, const char* graphism2, const double* height, const double* height2,
           const int* l1, const char* unit1, const int* l2, const char* unit2, int* ier,
           std::size_t graphism_len, std::size_t graphism2_len, std::size_t unit1_len,
           std::size_t unit2_len);

// Leaders: a text becomes a leader text (annotation type 15) through count points (x, y), the
// first at the text, the last the arrow point (side and the rest are not read); leader receives
// the text. gymayn gives its arrow point an open arrow (arrow 1) or none (0); the rest is not read.
int gyatlp(const int* n, const int* text, const int* count, const double* points, const int* side,
           const int* a, const int* b, int* leader, int* ier);
int gymayn(const int* n, const int* text, const double* point, const int* arrow, const int* a,
           const double* b, const double* c, int* ier);
// Geometric tolerance symbols (annotation 98:2, type 13): made at a point (x, y), turned by an
// angle in degrees, with its first symbol code in row 1; further symbol codes and values (value
// kind 1 or 2, modifier kind 1 none or 2 with a code 30 to 33) are added to a row (1 or 2).
int gyctgn(const int* n, const int* a, const int* b, const double* angle, const int* c,
           const double* point, const double* d, const int* e, const int* code, int* symbol, int* ier);
int gyatgs(const int* n, const int* symbol, const int* code, int* ier);
int gyatgt(const int* n, const int* symbol, const int* row, const int* value_kind, const int* length,
           const char* text, const int* modifier_kind, const int* modifier, int* ier,
           std::size_t text_len);
int gyatgr(const int* n, const int* symbol, const int* row, const int* length, const char* text,
           const int* modifier_kind, const int* modifier, int* ier, std::size_t text_len);

// ---- Volumes -------------------------------------------------------------------------------------
// The next element after previous (0 to start) of the current workspace whose type is one of the
// count types (the words beside them are not read); end 1 when there is none.
int gisetl(const int* n, const int* count, const int* types, const int* words, const int* previous, int* elem,
           int* end, int* ier);
// The element's state: 1 when it is shown; the second word is 0.
int girvi3(const int* n, const int* elem, int* state, int* second, int* ier);
// A new host list of one word per candidate of the list (4-byte items), in order: not 0 to
// measure it. This store measures every candidate.
int csbuivl(const int* n, const int* candidates, int* selection, int* ier);
// The box (minimum, maximum corner) of a space ditto's shown points and lines, through its
// shown dittos, in the coordinates of the workspace it lies in; kWrongKind when it holds none.
// For another element its own box, as gcwbox gives it.
int girenc(const int* n, const int* ditto, double* min, double* max, int* ier);
// The box of a space point, bounded space line, polyhedral solid (types 16, 17, 64), face or skin
// (their bounded boundary lines) in its workspace's coordinates (the mode is not read); kWrongKind
// for any other element.
int gcwbox(const int* n, const int* elem, const int* mode, double* min, double* max, int* ier);
// result = then after first, placements of 12 reals by columns (linear part, then translation).
int gumat4(const double* first, const double* then, double* result);
// The box enclosing the image of a box under a placement.
int gsbtbx(const int* n, const double* min, const double* max, const double* placement, double* out_min,
           double* out_max, int* ier);

// ---- Writing a model to a foreign file -----------------------------------------------------------
// gidelt deletes an element as gieras does; with element 0 it ends the model's temporary mode, the
// first step of the preparation before a writer of another format runs. giok checks that the
// model's words hold together (kModelBroken, with what is wrong), gimtas packs it (this store has
// nothing to pack).
int gidelt(const int* n, const int* elem, int* ier);
int giok(const int* n, int* ier);
int gimtas(const int* n, int* ier);
// The model's two free-space figures (its storage words, then its index entries).
int gimpla(const int* n, int* free1, int* free2, int* ier);
// Writes the model of a slot as a VRML 2.0 text file named by the first `length` characters of
// name (blanks at its ends dropped). An existing file is replaced only with overwrite 1 (else
// kFileKept) and only once the new one is complete; kFileNotWritten with the reason otherwise.
int vr1wri(const int* n, const int* overwrite, const int* length, const char* name, int* ier,
           std::size_t name_len);
}  // extern "C"

// girtps with the element's origin as well: code 1 for an element the pick itself made (held
// temporary, as the picks make their elements), else 0.
int girtps(const int* n, const int* elem, int* type, int* form, int* code, int* ier);
