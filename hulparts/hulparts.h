#pragma once
// HULPARTS, the structure object model and part-data records of the ship-structure modules: its
// entry routines in the host calling convention (true on failure, ier last, character lengths
// appended). A failing routine adds its name to the ship-structure error stack.
#include <cstddef>

extern "C" {

// ---- structure object model
// The reference kind code of an element (0 when it has none): from the class of its structure
// object, or from its host type when it carries none.
int sh2icod(const int* model, const int* element, int* kind, int* ier);

// ---- grid planes and plane references
// The grid plane among the objects of a name (a stack of 4-byte handles and its count, or the name
// itself): flag 0 and the plane with its coordinate, flag 2 when none is one. The attributes of a
// plane are the groups SEQNUM and J7COTATI, each with its one attribute of that name.
int j70ayatm(const int* model, const int* count, const int* stack, double* coordinate, int* flag, int* element,
             int* ier);
int j70ayat(const int* model, const char* name, double* coordinate, int* flag, int* element, int* ier,
            std::size_t name_len);
// The plane reference of the objects of a name: kind 2 with its family (1 deck, 3 transverse,
// 5 longitudinal, one more on the negative side), 3, 1 or 41 for the special planes, else 0.
int sh2radnm(const int* model, const int* count, const int* stack, int* kind, int* family, double* coordinate,
             const int* unused, int* element, int* ier);
int sh2radn(const int* model, const char* name, int* kind, int* family, double* coordinate, const int* unused,
            int* element, int* ier, std::size_t name_len);
int j70radn(const int* model, const char* name, int* kind, int* family, double* coordinate, const int* passed,
            int* ier, std::size_t name_len);

// ---- logical links and relation traversal
// The parts attached to the same connections as a part (mode 1: link value 1, mode 2: value 0),
// holes left out and pillar sections listed as their pillar; elements and their identifiers (16).
int j70xlp1(const int* model, const int* mode, const int* part, int* identifiers, int* elements, int* count,
            int* ier);
// The one reference a part is positioned against: its name (16), the connection and the
// reference element; a blank name and 0 when it has none.
int j70xrp6(const int* model, const int* part, char* name, int* connection, int* element, int* ier,
            std::size_t name_len);
// The identifiers of every part reached through links of a mode, level by level.
int j70xlps(const int* model, const int* mode, const int* part, int* identifiers, int* count, int* ier);
// The family of a part through links of both modes (the part alone when it has none).
int j70xfam(const int* model, const int* part, int* identifiers, int* elements, int* count, int* ier);
// One 16-character identifier per element of a stack.
int j70xidc(const int* model, const int* elements, int* identifiers, int* ier);
// The pillar of a pillar section, or the member itself when it is a pillar; 0 and blank otherwise.
int gj7vpil(const int* model, const int* element, const char* cls, int* pillar, char* pillar_cls, int* ier,
            std::size_t cls_len, std::size_t pillar_cls_len);

// ---- reference-name resolution
// A 16-character reference name to its kind code and element (kind 0 when nothing carries it;
// ier 20015, no failure, when a resolver gives a kind outside its set).
int j70rad0(const int* model, const char* name, int* kind, int* element, int* ier, std::size_t name_len);
// Resolvers of one family, from the objects of the name (the "m" forms) or from the name.
int j70radpm(const int* model, const int* count, const int* stack, int* kind, int* element, int* ier);
int j70radp(const int* model, const char* name, int* kind, int* element, int* ier, std::size_t name_len);
int sh2radhm(const int* model, const int* count, const int* stack, int* kind, int* element, int* ier);
int sh2radh(const int* model, const char* name, int* kind, int* element, int* ier, std::size_t name_len);
int j70radc(const int* model, const char* name, int* kind, int* element, int* ier, std::size_t name_len);
int sh2radl(const int* model, const char* name, int* kind, int* element, int* ier, std::size_t name_len);
// The plates (at most 10) whose segments may be named as limits.
int sh2idlc(const int* unused, const int* count, const int* elements, int* ier);
int j70rabkm(const int* model, const int* count, const int* stack, int* kind, int* element, int* ier);
int j70rabk(const int* model, const char* name, int* kind, int* element, int* ier, std::size_t name_len);
int j70rascm(const int* model, const int* count, const int* stack, int* kind, int* element, int* ier);
int j70rasc(const int* model, const char* name, int* kind, int* element, int* ier, std::size_t name_len);
int j70radt(const int* model, const char* name, int* kind, int* element, int* ier, std::size_t name_len);
// A listed limit name (4), with an offset (5), from the list in the work area "J70PINIT".
int j70radl(const char* name, int* kind, int* ier, std::size_t name_len);
// The hull name (11), label 159.
int j70radh(const char* name, int* kind, int* ier, std::size_t name_len);

// ---- part-data field dictionary
// The type letter of a field (1 to 266): "A" text, "N" integer, "F" real; 100010 for another.
int j70xft(const int* field, char* type, int* ier, std::size_t type_len);
// The whole descriptor of a field with the text of its title label; the format is 16 characters.
int j70xff(const int* field, char* label, char* type, int* length, char* flag1, char* flag2, char* flag3,
           char* format, int* ier, std::size_t label_len, std::size_t type_len, std::size_t flag1_len,
           std::size_t flag2_len, std::size_t flag3_len, std::size_t format_len);
// The text of label 1 to 350 and its length (0, the text left as it was, for a blank label), from
// the settings area "J70PBLD " when the host holds one, else from the label table; 20003 for
// another number.
int j70xlt(const int* number, char* text, int* length, int* ier, std::size_t text_len);
// The same from a buffer of 350 labels of 80 characters.
int j70xlt2(const int* number, const char* buffer, char* text, int* length, int* ier, std::size_t buffer_len,
            std::size_t text_len);
// Fills a buffer of 350 labels of 80 characters from the label table.
int j70xnls(char* buffer, int* ier, std::size_t buffer_len);
// The label number of the value text (48) of a choice field, -1 when it is none of the field's;
// ier 20003 without failing for a field that is no choice field.
int j70rmod(const int* field, const char* text, int* label, int* ier, std::size_t text_len);

// ---- part-data record storage
// Records are the user data of an element under "J7ASMPV " (read also under "KEEL2   "), one
// block per record kind 1 to 57; a value pile is a host stack of 52-byte field entries, a record
// set two stacks of 4-byte words (kinds, piles). Whoever receives a pile or stack frees it.
// One record into a new pile (0 when the element has none of the kind); a damaged record sets
// 20004 without failing.
int j70xru(const int* model, const int* element, const int* kind, int* pile, int* ier);
// Writes a pile as the element's record of a kind.
int j70xwu(const int* model, const int* element, const int* kind, const int* pile, int* ier);
// Writes a record set, stopping at the first failure.
int j70xwus(const int* model, const int* element, const int* kinds, const int* piles, int* ier);
// The first record found on the element, with its kind.
int j70xrut(const int* model, const int* element, int* kind, int* pile, int* ier);
// Every record of an element, in kind order; with a reference stack the element is a sub-element
// whose placeholders are restored from the referenced elements.
int j70xrua(const int* model, const int* element, const int* references, int* count, int* kinds, int* piles,
            int* ier);
// The record set of a view (its kind-38 record) or of a part element (through its update).
int j70xrus(const int* model, const int* element, int* kinds, int* piles, int* ier);
int j70xrun(const int* model, const int* element, int* kinds, int* piles, int* ier);
// 1 when a field holds a reference name, else 0.
int j70xikk(const int* field);
// A copy of a pile whose reference fields naming a part, an assembly or a geometric element hold
// the placeholder "ID_POINT", and the stack of those elements in the same order.
int j70xtei(const int* model, const int* pile, int* replaced, int* references, int* ier);
// A copy of a pile with its placeholders replaced by the identifiers of the referenced elements.
int j70xtie(const int* model, const int* pile, const int* references, int* restored, int* ier);
// The master workspace of a model.
int j70xmas(const int* model, int* master, int* ier);

// ---- value piles
// A record index is a host stack of 4-byte big-endian record kinds; the pile stack beside it holds
// the value pile of each (0 for none) at the same position. Values are handed over native: 48
// characters, a 32-bit integer or a 64-bit real, by the field's type.
// One field of the k-th record of a kind: type 1 real, 2 integer, 3 text, 0 when absent; 20002
// (no failure) when the record is absent.
int j70xrea(const int* index, const int* piles, const int* k, const int* kind, const int* occurrence,
            const int* field, int* type, char* text, int* text_length, double* real, int* integer, int* ier,
            std::size_t text_len);
// The occurrence-th entry of a field of a pile; position 0 (the value untouched) when absent.
int j70xrn2(const int* field, const int* occurrence, const int* pile, int* position, void* value, int* ier);
// The same, failing by the host's report when the field is absent (100100 for occurrence 0).
int j70xrno(const int* field, const int* occurrence, const int* pile, void* value, int* ier);
// Records of a kind; entries of a field in the k-th record of a kind.
int j70xnud(const int* index, const int* piles, const int* kind, int* count, int* ier);
int j70xnco(const int* index, const int* piles, const int* k, const int* kind, const int* field, int* count,
            int* ier);
// Replaces a value in place; 12399 for anything not found.
int j70xmaf(const int* index, const int* piles, const int* k, const int* kind, const int* occurrence,
            const int* field, const void* value, int* ier);
// The pile of the record of a kind, 0 when none.
int j70xrpu(const int* kind, const int* index, const int* piles, int* pile, int* ier);
// Appends a part's records to the five stacks of an update list; position is the lines appended.
int j70xmo0(const int* model, const int* subtype, const int* index, const int* piles, const int* codes,
            const int* kinds, const int* pile_list, const int* st4, const int* st5, int* position, const int* unused1,
            const int* unused2, int* ier);
// Mode 1 appends the hidden name field 206; mode 2 takes it out and gives its name (16).
int j70xpui(const int* mode, const int* pile, char* name, const int* position, int* ier, std::size_t name_len);
// Frees two stacks and two stacks of piles with every pile in them.
int j70xpu2(int* stack1, int* stack2, const int* scratch, int* piles1, int* piles2, const int* unused, int* ier);
double j70xsca(const double* a, const double* b);
// The two end points (new point elements) of a part's welded edge, from its contour lines named
// by the labels of fields 132 to 135; swapped so that (p2 - p1) x (p3 - p1), p3 where the free
// edge meets the start, lies along the direction. 20002 for a line or an intersection not found.
int j70xpts(const int* model, const double* direction, const int* lines, const int* names, int* point1,
            int* point2, int* ier);
// The four contour lines of a part element (or of the five contour arguments when it is 0); 20003
// when the contour has not four lines, 20004 when a name is missing, neither a failure.
int j70xpr0(const int* model, const int* element, const int* a1, const int* a2, const int* a3, const int* a4,
            const int* a5, int* welded, int* free, int* start, int* end, int* ier);

// ---- update dispatch by part kind
// Hands a part object to the update routine of its kind (face, plate, plate or member with a
// compound web, pillar, other member) with the update list's stacks; request code 300 collects
// the part's records. The update routine gets the caller's extra word as it is, and may write it.
int j70xruu(const int* model, const int* part, const int* request, const int* flag, const int* codes,
            const int* kinds, const int* piles, const int* st4, const int* st5, int* extra, int* ier);
// Appends the associated sub-elements of a part that carry a first record of the kind (any kind
// for a filter of 0 or below) to six parallel stacks: element, type word, record kind, pile (its
// placeholders restored), second-link and first-link stack; position is the last line.
int j70xruv(const int* model, const int* part, const int* request, const int* filter, int* elements, int* types,
            int* kinds, int* piles, int* seconds, int* firsts, int* position, int* ier);
// The structure readers: a part's present definition as groups on six record lists (0, 300, the
// group key, its field entries, two element lists; a list of handle 0 is not wanted), for read
// mode 0 or 300 (another sets 20002 and reads nothing) and a group key (0: all). The plate reader:
int sh2xruv(const int* model, const int* part, const int* mode, const int* key, const int* l0, const int* l1,
            const int* l2, const int* l3, const int* l4, const int* l5, int* result, int* ier);
// The compound-web and face readers: the web plate and member, or the face's plate or member,
// with the groups and fields of the whole.
int sh2xruc(const int* model, const int* element, const int* mode, const int* key, const int* l0, const int* l1,
            const int* l2, const int* l3, const int* l4, const int* l5, int* result, int* ier);
int sh2xruf(const int* model, const int* element, const int* mode, const int* key, const int* l0, const int* l1,
            const int* l2, const int* l3, const int* l4, const int* l5, int* result, int* ier);
// The pillar reader, in its least form: with request code 300 it pushes the part's records (kind
// 34 first) onto the update list; nothing on a stack of handle 0.
int sh2xrupi(const int* model, const int* part, const int* request, const int* flag, const int* work,
             const int* codes, const int* kinds, const int* piles, const int* st4, const int* st5, int* output,
             int* ier);
// The member reader (the two work words are not read).
int sh2xrup(const int* model, const int* element, const int* mode, const int* key, const int* l0, const int* l1,
            const int* l2, const int* l3, const int* l4, const int* l5, int* result, int* word1, int* word2,
            int* ier);

// ---- 3D graphic elements of a part
// The 3D graphic elements of a part element (through its structure object's update list), or the
// element itself for a line, curve or conic; list 0 and count 0 for none.
int j70x3dg(const int* model, const int* element, int* list, int* count, int* ier);
// The graphic elements of an update list: solids, details and part representations (j70x3ge),
// surfaces (j70x3gs); every element of a kind-39 line.
int j70x3ge(const int* model, const int* codes, const int* kinds, const int* piles, const int* st4, const int* st5,
            int* count, int* list, int* ier);
int j70x3gs(const int* model, const int* codes, const int* kinds, const int* piles, const int* st4, const int* st5,
            int* count, int* list, int* ier);

// ---- part graphics
// The 3D graphic elements of a structure part (solids and surfaces its host shows), as a new list
// (0 and count 0 when none) the caller frees: the part and, for a plate, its related plate element
// (mode 1), that element's sub-plates (mode 2) or both (mode 3, which sh2x3dg asks).
int sh2x3dg(const int* model, const int* part, int* list, int* count, int* ier);
int sh2x3dg2(const int* model, const int* mode, const int* part, int* list, int* count, int* ier);
// Sets display attributes on what shows the object of a reference name: a part's 3D graphics
// (with what its covers and collars refer to when highlighting), else the element itself. The
// switches highlight, pick and show set 0 for 1 and 1 for 2 (0: untouched); colour and layer
// are set when not negative.
int j70xmae(const int* model, const char* name, const int* pick, const int* colour, const int* layer,
            const int* highlight, const int* show, int* ier, std::size_t name_len);

// The application elements of an element with a code (0: any, their host types too), on stacks
// made at the first; position is the last push.
int j70xcue(const int* model, const int* element, const int* code, int* position, int* elements, int* types,
            int* ier);
// Creates a part's sub-elements (element code 300) from record kinds, piles and link lists, each
// with its record and its links (the referenced elements, kind 1, then the link list, kind 2), and
// refreshes what shows the part; the new sub-elements on a new stack.
int j70xwsd(const int* model, const int* part, const int* codes, const int* kinds, const int* piles, const int* links,
            const int* unused, const int* count, int* subs, int* ier);
// Names a part's new sub-elements and links them (and the part, for its main record) into the
// part's link group in place of the old ones, which are erased.
int j70xipu(const int* model, const int* part, const int* old_count, const int* old_subs, const int* count,
            const int* subs, const int* kinds, const int* piles, int* ier);
// A sub-element's first record with its reference names restored, its identifier (16) and the
// record's name (16); status 2 when the record has a name field, else 1.
int j70xauf(const int* model, const int* sub, int* kind, int* pile, char* identifier, char* name, int* status,
            int* ier, std::size_t identifier_len, std::size_t name_len);
// A part picked in a view (view number 0: any): the record kind, the element and its main
// element, all 0 when the pick ends, is refused or falls on no pickable record.
int j70xgt3(const int* model, const int* pick, const int* view, int* kind, int* element, int* main, int* ier);
int j70xgt0(const int* model, const int* pick, const int* view, int* kind, int* element, int* ier);
int j70xgt2(const int* model, const int* pick, const int* view, int* element, int* ier);
int j70xgtu(const int* model, const int* pick, int* element, int* ier);

// ---- part extent fields and plane transform inverse
// The box (minimum and maximum corners) around a part element's 3D graphics; (0,0,0) twice when it
// has none. j70ienc also writes it into the part's kind-28 record (fields 103 to 109).
int j70ien2(const int* model, const int* part, double* minimum, double* maximum, int* ier);
int j70ienc(const int* model, const int* part, double* minimum, double* maximum, int* ier);
// The inverse of a plane transformation (a11, a21, a12, a22, t1, t2); ier 1, the output untouched,
// when its determinant is below 1e-06 in size. Never fails.
int j70mat2(const double* transformation, double* inverse, int* ier);

// ---- record accessors by kind
// The name (16) of a record from its kind's name field, its position in the pile and the title
// label of the kind; blank and 0 when the kind has none.
int j70xrp0(const int* kind, const int* pile, char* name, int* position, int* title, int* ier, std::size_t name_len);
int j70xrpn(const int* kind, const int* pile, char* name, int* position, int* ier, std::size_t name_len);
// A part's enclosing box (lowest x, highest x, lowest y, highest y, lowest z, highest z) from its
// kind-28 record, or computed and written when it has none.
int j70xrpe(const int* model, const int* element, double* box, int* ier);
// A part's obsolete flag (field 118 of its kind-34 record; 0 without one).
int j70xobs(const int* model, const int* element, int* flag, int* ier);
// The master workspace's kind-33 values (fields 140 and 141).
int j70xrs1(const int* model, const int* unused, int* present, int* v140, int* v141, int* ier);
// The identifier counter (field 205 of the master workspace's kind-56 record), read and written.
int j70xrlf(const int* model, int* counter, int* present, int* ier);
int j70xwlf(const int* model, const int* counter, int* ier);
// The next generated identifier "J70PUAEF" and the counter in eight columns, leading blanks as
// underscores; the counter advances.
int j70xnfi(const int* model, char* name, int* ier, std::size_t name_len);
int j70xwfi(const int* counter, char* name, int* ier, std::size_t name_len);
// Mode 1: blanks before the last non-blank character become underscores; mode 2: underscores
// become blanks.
int j70xtpn(const int* mode, const int* length, char* name, int* ier, std::size_t name_len);

// ---- record reports and dumps
// Lines of 80 characters appended to a host stack the caller made: one record, a record set, and
// the dump of a part element or sub-element followed by its record set.
int j70xtuc(const int* kind, const int* pile, const int* lines, int* ier);
int j70xtij(const int* kinds, const int* piles, const int* lines, int* ier);
int j70xd1p(const int* model, const int* element, const int* kinds, const int* piles, const int* lines, int* ier);

// ---- cross views of parts
// Whether a part shows in a view by its view record (mode 1 "BOX": where the view's plane meets
// the part's box widened by half the box thickness, 2 "ALL", 3 "NONE"); with apply 1 the part is
// shown or hidden in the view.
int j70xcvp(const int* model, const int* part, const int* view, const int* apply, int* shown, int* mode, int* ier);
// Hit 1 when the plane (origin, two axes) passes within half the thickness of a box (lowest x,
// highest x, lowest y, highest y, lowest z, highest z) or between its corners.
int j70xpbp(const double* origin, const double* axis1, const double* axis2, const double* box,
            const double* thickness, int* hit, int* ier);
// 20002 when a background plane serves more than one view of the current drawing.
int j70xcpv(const int* model, const int* plane, int* ier);
// Shows (1) or hides (0) an element, or each member of a group element, in the current view.
int j70xcli(const int* model, const int* element, const int* show, int* ier);

// ---- offset spaces and element deletion
// The space of a solid (one element joined from what the host builds) or of a skin at an offset
// distance, tried again a tolerance further out and in when the host refuses it; the duplicates
// of the element's dependants are gone on return and the element argument holds the element.
int j70dspc(const int* model, int* element, const double* distance, int* count, int* result, int* ier);
// One element built from a list (100584 when the host refuses the list).
int j70dall(const int* model, const int* elements, const double* parameter, int* result, int* ier);
// Deletes an element nothing depends on and sets the argument to 0; 0 also when it cannot be read.
int j70delt(const int* model, int* element, int* ier);

// The views that carry part data, with their identifiers (16): all of them (j70xvli, or j70xvls
// with view number 0), or the view of a number when it does.
int j70xvls(const int* model, const int* number, int* elements, int* names, int* count, int* ier);
int j70xvli(const int* model, int* elements, int* names, int* count, int* ier);
// Rebuilds the reference table entry of a view number (0: the entries of no view): the view's
// reference entries and its views with part data (type code 15); 20003 for a number above the
// number of views.
int j70xvi2(const int* model, const int* number, int* ier);
// The element of a name (16) and type code (0: any) in the view reference table, 0 when none.
int j70rvi2(const int* unused, const int* type, const char* name, int* element, int* ier, std::size_t name_len);

// ---- covers, collars and associated elements
// 3 for the subtypes 16, 17 and 18, the subtype itself otherwise.
int j70fbea(const int* code);
// What the covers and collars of a part's slots refer to: element, geometry word and name (8) in
// three parallel stacks (0 when there is none).
int j70rcov(const int* model, const int* part, int* elements, int* geometry, int* names, int* ier);
// The elements associated with an element: the members of a set, or the elements of a part's
// contour (type word 300), with their types; in mode 2 also a first-link and a second-link stack
// per element. The selection code is handed to the host's set walk.
int j70ruae(const int* model, const int* element, const int* code, const int* mode, int* elements, int* types,
            int* seconds, int* firsts, int* count, int* ier);
// The display value of a part element's subtype, and -1; a pending error in ier is reported.
int j70rcol(const int* subtype, int* value, int* second, int* ier);

// ---- record group ordering
// Moves the content of every key-1 group to the position its order number (field 230) names; each
// group keeps its stack handle. The second form moves the groups' second stacks with them.
int sh2ctri(const int* pile, const int* stack, int* ier);
int sh2ctri2(const int* pile, const int* stack, const int* second, int* ier);

// ---- face-type tests
// is_face 1 when the record's part type (field 171 of key 34, else key 21) is a face type and its
// support connection (field 235 of key 40), when it names one, is "F2CXLOCS".
int gj7tfac(const int* context, const int* pile, const int* stack, int* is_face, int* ier);
// The same for an existing part of a class: a face type with no missing link, whose support
// reference count is not 0 (mode 0), is 0 (mode 1), either (mode 2); never for another mode.
int gj7tfa1(const int* context, const int* part, const char* cls, const int* mode, int* is_face, int* ier,
            std::size_t cls_len);

// ---- edge limit type
// How a limit edge is limited: 3 a plain limit, 2 physically linked to a limit connection, 1 a
// detail in its contour group, 0 flagged by its design words; number is its "NUMBER" attribute.
int sh2ltyp(const int* model, const int* edge, int* type, int* number, int* ier);

// ---- physical links and edge offsets
// The objects around a part whose links are missing (a new stack of 4-byte handles the caller
// frees, 0 for none): a plate's unconnected limit edges (each twice), or a member's connectors
// when none has a physical link. found is 1 when there are any.
int sh2vlp(const int* model, const int* part, int* count, int* list, int* ier);
int sh2proct(const int* model, const int* part, int* found, int* ier);
// Rewrites the offsets (field 228) of the attachment groups (order numbers 2 and 4) that moved by
// more than the offset tolerance, and hands them to the support's physical links of a plate.
int sh2uoef(const int* model, const int* part, const int* support, const int* pile, const int* stack, int* ier);

// ---- welded length
// The welded length of a plate between its welded and free edges (fields 132, 133 of key-1
// entries 1 to 4, their offsets 228) across its support's extent, over the cosine of its local
// connection's angle; or the "F2LIBULG" a limiting plate (not 0) carries.
int sh2xwidl(const int* model, const int* part, const int* plate, const int* pile, const int* stack, double* welded,
             int* ier);
// A requested welded length: kept as the limiting plate's "F2LIBULG" and field 47 of its entry,
// dropped when it is the length measured, or turned into the two edges' offsets and their links'.
int sh2xwidf(const int* model, const int* part, const int* plate, const double* length, const int* pile,
             const int* stack, int* ier);

// ---- plate supports and limits
// Rebuilds a plate's support, construction plane and limits from its record, cuts its trace with
// them, settles the record's words, side mark, offsets and order, and takes its end points from
// the contour the host makes (kept for the caller when keep is 1, else erased).
int sh2mpls(const int* model, const int* pile, const int* stack, const int* keep, int* start_point, int* end_point,
            int* ier);

// ---- profile section placement
// What a profile's section is placed with, from the elements of its record's limit groups (when
// group 1 of key 34 holds field 247) or from its construction plane and stiffening type.
int sh2rppr(const int* model, const int* code, const int* pile, const int* stack, const int* list1, const int* list2,
            char* type, char* catalogue, char* reference, char* section_name, int* section_integer, int* orientation,
            double* second_vector, double* direction, int* trace, int* second, int* start, int* end, int* section,
            int* ier, std::size_t type_len, std::size_t catalogue_len, std::size_t reference_len,
            std::size_t section_name_len);

// ---- pillar records
// The record of a pillar (the part itself, or the element it bears on) written into a value pile
// with its companion stack, made when both handles are 0; count is the number of groups added.
int sh2xrup2(const int* model, const int* part, int* pile, int* stack, int* count, int* ier);
// The connections of a pillar brought in line with its record after its geometry was rebuilt:
// the new doublers of its two ends and its end points (end 1, end 2) read before the rebuild.
int sh2rcpi(const int* model, const int* pillar, const int* pile, const int* stack, const int* doublers,
            const double* ends, int* ier);
// The geometry of a pillar rebuilt from its record: the doublers of its two ends (0 for an end
// the record has no doubler for), its section, placement and the cuts of its trace.
int sh2rgpi(const int* model, const int* pillar, const int* pile, const int* stack, int* doublers, int* ier);
// The update of a pillar: its record (written when pile and stack are both 0, then the caller's),
// its geometry and its connections.
int sh2upil(const int* model, const int* part, int* pile, int* stack, int* ier);

// ---- support modification
// Exchanges the order numbers (field 230) of a record's start and end groups; 4 when either is missing.
int sh2ref(const int* pile, const int* stack, int* ier);
// The normal of a part's support at a point: the support element is replaced by the element its
// name resolves to; the point is made when its word is 0 (the caller erases it). 55555 for a
// support of a kind without a surface.
int sh2nsup(const int* model, int* support, int* point, double* normal, int* ier);
// Moves a plate and every part that depends on it (those first) onto a new support: each part's
// record is rebuilt with the new support, its contour made again and its limits moved onto it.
// Option 1 rebuilds each moved part's graphic representation. The wanted offset is not read: each
// part keeps its own offset. 55556 when a new contour has not as many sides as the part; parts
// moved before a failure stay moved.
int sh2msup(const int* model, const int* part, const int* support, const double* offset, const int* option,
            int* ier);

// ---- member end connectors
// The end connector (of the first two under "CONNECTR") nearer a point; the one at end 1 or 2 of
// the member (0 for any other end); the end (1 or 2) nearer the connector at a position.
int gj7ptco(const int* model, const int* member, const double* point, int* connector, int* ier);
int gj7exco(const int* model, const int* member, const int* end, int* connector, int* ier);
int gj7copt(const int* model, const int* member, const int* position, int* end, int* ier);
// The cut point of a member's curve at end 1 or 2 from a point near it: where the curve meets the
// element that cuts that end (the point itself when it meets none).
int gj7ptph(const int* model, const int* member, const double* point, const int* end, const int* curve,
            double* cut, int* ier);
// Two points of a member under a mode pair (given back as it came): its extremities (mode 1), or
// those moved to the cut points (mode 2), on its welded edge (sub-mode 1) or free edge (2).
int gj7rpts(const int* model, const int* member, int* mode, int* submode, double* first, double* second, int* ier);
// Where a point lies in a part's contour seen on a named plane: the position word of the area the
// contour bounds (0 when the contour has fewer than two elements).
int gj7ptin(const int* model, const int* part, const char* cls, const char* plane, const double* point, int* position,
            int* ier, std::size_t cls_len, std::size_t plane_len);

// ---- face and flange creation
// Creates (existing 0) or brings up to date the face of a stiffened web: a profile member of class
// "F2FACE" along its free edge (mode 298) or a flame-burnt plate across it (299), turned by the
// stiffening angle when new, and connected to the web.
int sh2cfac(const int* model, const char* type, const int* web, const char* plane_cls, const char* end1,
            const char* end2, const double* offset, const double* angle, const int* mode, const char* catalog,
            const char* reference, const char* section_name, const double* flange_thickness,
            const double* flange_width, const int* existing, int* face, int* ier, std::size_t type_len,
            std::size_t plane_cls_len, std::size_t end1_len, std::size_t end2_len, std::size_t catalog_len,
            std::size_t reference_len, std::size_t section_name_len);

// ---- update completion
// The side mark of a plate's construction plane in its record flipped (changed 1) when the side
// its present structure gives no longer agrees; anything but a plate is left alone.
int sh2ferm(const int* model, const int* plate, const int* pile, const int* stack, int* changed, int* ier);
// Erases the elements held in a stack of element stacks and frees the stacks.
int j70ppend(const int* model, const int* stacks, int* ier);

// ---- sketch-plate update
// A plate updated; one drawn on a sketch is updated a second time when the first update failed
// or changed its extent by more than a tenth, the outcome kept in its design words.
int sh2plsk(const int* model, const int* part, const int* unused, int* ier);
// The part update driver: the part brought back in line with what it depends on, marked
// "MODIFIED" when its centre of gravity moved. A pillar or doubler comes back as its pillar, a
// member of a compound as the compound's web, each with its class.
int sh2updt(const int* model, int* part, char* cls, int* ier, std::size_t cls_len);

// ---- limit references
// The location references (fields 62, 61) of each record given (value piles and their companion
// stacks) that name a limit of part B renamed to part A's limit at the same position, when both
// parts have as many limits.
int gj7mcor(const int* model, const int* part_a, const int* part_b, const int* piles, const int* stacks, int* ier);

// ---- connection and relation recompute
// A structure part's connections and relations brought back in line with its record (pile and
// companion stack): trace and orientation, connections, link types, a temporary construction
// plane, local connections, graphic attributes and the moved mark.
int sh2com(const int* model, const int* part, const int* pile, const int* stack, int* ier);

// ---- face contour and curved-member update
// A face of a stiffened web brought back onto the web's free edge: a profile face's trace moved
// onto it, a flame-burnt face's four limits rebuilt across it, or the face moved as a whole (by
// an offset or angle change, or onto the edge's point); its graphic attributes kept and a profile
// face's ends applied again.
int sh2updf(const int* model, const int* face, const char* cls, const double* offset_change,
            const double* angle_change, int* ier, std::size_t cls_len);
// A member's trace brought up to date from its placement (straight) or its trace curve (curved),
// its ends applied again; an end that cannot be applied again is stepped back over.
int sh2updc(const int* model, const int* member, int* ier);
// ---- deletion of structure objects
// Deletes a structure object with what hangs on it (cutouts, holes, graphic representation,
// connections, pillar data and extremities, the parts of its compound, blocking local-connection
// links); the part word is set to 0 when it was deleted as the web of a compound. Always
// succeeds: a failure is reported and left in ier.
int sh2del(const int* model, int* part, const char* cls, int* ier, std::size_t cls_len);
// Deletes a part with its slave objects (unless keep_slaves is not 0) in a safe order, what
// derives from each, and the part; the part word is given back as it came.
int sh2delm(const int* model, int* part, const char* cls, const int* keep_slaves, int* ier, std::size_t cls_len);
// Erases one element of a part's graphic representation (types 17 and 18; others are left).
int sh2degp(const int* model, const int* element, int* ier);

// ---- graphic attributes and material
// Gives a target the graphic attributes of a source, element by element over the 3D graphic of
// a structure part; representations of different sizes are left as they are.
int sh2cagr(const int* model, const int* source, const int* target, int* ier);
// Gives a member the material of a material class from its type's catalogue.
int sh2wmat(const int* model, const int* member, const char* material_class, int* ier, std::size_t class_len);

// ---- face part regeneration
// A face brought back in line with its web: a member face through sh2updf2, any other through
// sh2updfa with no shift, offset or angle change.
int sh2updf1(const int* model, const int* face, const char* cls, int* ier, std::size_t cls_len);
// A face regenerated from its present definition: supports, welded edges, the edge offsets moved by
// a shift s, an offset change o0 to o1 and an angle change a0 to a1 (radians), then a plate face's
// construction plane, contour and limit edges or a member face's connections and ends. Anything but
// a face is left alone. 110111 when the face would come within 0.01 of its web.
int sh2updfa(const int* model, const int* face, const char* cls, const double* shift, const double* offset0,
             const double* offset1, const double* angle0, const double* angle1, int* ier, std::size_t cls_len);
// The welded- and free-edge offsets of a member face from its section height and angle, then its
// connections and ends.
int sh2updf2(const int* model, const int* face, const char* cls, int* ier, std::size_t cls_len);

// ---- link transfer and linear member generation
// Hands a part's compound-face links, slave plate links and contained objects over to the part
// that takes its place; the old links are deleted.
int sh2mlnk(const int* model, const int* part, const int* new_part, const int* unused, int* ier);
// A linear member between two points, along a support when one is given (0 for none), placed and
// oriented against a direction, with its reversal asked for when the flag is 1. 27 when an end is
// not a point.
int sh2glin(const int* model, const int* context, const double* direction, const int* support, const int* start,
            const int* end, const int* placement, const int* reversal, int* member, int* ier);
// The member-reversal step: nothing is reversed; a pending error is reported.
int sh2minv(const int* model, const int* member, int* ier);

// ---- level counterparts and link listing
// A new object of a class with its 16-character name.
int f2wlev(const int* model, char* name, const char* cls, int* object, int* ier, std::size_t name_len,
           std::size_t cls_len);
// The object of the same class and sequence number among the instances of the current level model
// (0 when none).
int f2rlevj(const int* model, const int* object, int* counterpart, int* ier);
// The parts linked to a part through its logical links (a new stack of 4-byte handles, 0 when
// none) and their 16-character identifiers (a new stack, 0 when none); the caller frees both.
// Mode 1 lists the parts that are slaves of the links, mode 2 the others, mode 3 both; another mode
// keeps the choice of the previous call (both at first).
int gj7xlp1(const int* model, const int* mode, const int* part, const int* unused, int* stack, int* identifiers,
            int* ier);
// ---- linear part creation
// A member made from a decoded definition (pile, companion stack and its two element-stack
// lists): its section placed, laid straight or along a curve, linked to its construction plane and
// connectors, and its name written into the definition. The context word goes to the section
// placement unchanged.
int sh2clin(const int* model, const int* context, const int* pile, const int* stack, const int* list1,
            const int* list2, int* member, int* ier);
// The welded-edge connections and the sweep reference of a member made along a second guide.
int sh2cswc(const int* model, const int* member, const int* pile, const int* stack, int* ier);

// ---- compound part creation
// A compound web made, or one named in the definition brought up to date: its web (a member or
// a plate by the production mode), its face, their filing and links.
int sh2comp(const int* model, const int* context, const int* pile, const int* stack, const int* list1,
            const int* list2, int* compound, int* ier);
// ---- cutouts, holes and collars
// A cutout of class "F2UNSHOL" cut into a part from a contour (a stack of planar curves): its
// cutting body, representation, limits and twelve placement values; limits gives the stack that
// the limit making hands back (0 when none; the caller frees it). A part held as a free part gets
// no cutout.
int gj7aup(const int* model, const int* part, const char* cls, const int* contour, int* cutout, int* limits,
           int* ier, std::size_t cls_len);
// An existing cutout, hole, cover or collar given a new contour; result is the limit making's word.
int gj7mup(const int* model, const int* part, const char* cls, const int* contour, const int* cutout, int* result,
           int* ier, std::size_t cls_len);
// A contour placed on a plate or member: the cutting body, a new stack of the placed contour
// elements and twelve placement values.
int gj7pup(const int* model, const int* part, const char* cls, const int* contour, int* body, int* placed,
           double* values, int* ier, std::size_t cls_len);
// The cutting body of a member's cutout, through the web between its two faces; the contour
// stack is freed.
int gj7cup(const int* model, const int* member, const int* contour, int* body, int* ier);

// ---- mid plane between two references
// The planes of two references (16-character names): a plane reference's or limit's plane, or
// the face of a plate or profile nearer to the other reference; a plane stays as given when its
// reference gives none.
int sh2midc(const int* model, const char* name1, const char* name2, int* plane1, int* plane2, int* ier,
            std::size_t name1_len, std::size_t name2_len);
// An unspecified plane midway between two references with parallel planes, connected to both;
// its 16-character name and 72-character text (blank when no plane was made).
int sh2xcpt(const int* model, const char* name1, const char* name2, char* plane_name, char* plane_text, int* ier,
            std::size_t name1_len, std::size_t name2_len, std::size_t plane_name_len, std::size_t plane_text_len);

// ---- hole and slot readers
// The holes of a hole, plate or profile as groups 37 and 54 (modes 0 and 300 read; mode 0 and -1
// put a midway plane for a location given by two references; -2 deletes such planes).
int sh2xrut(const int* model, const int* part, const int* mode, const int* key, const int* l0, const int* l1,
            const int* l2, const int* l3, const int* l4, const int* l5, int* result, int* ier);
// The slots of a slot or plate as groups 36: passing parts, cover and collar.
int sh2xrus(const int* model, const int* part, const int* mode, const int* key, const int* l0, const int* l1,
            const int* l2, const int* l3, const int* l4, const int* l5, int* result, int* ier);

// ---- part creation utilities
// Brings the limit names of a plate's record in line with the limit objects its creation gave (a
// stack of handles, 0 for none): the record's key-1 entries are paired with the objects in their
// cyclic order and every text value naming an old limit is given the new name.
int sh2majl(const int* model, const int* pile, const int* stack, const int* limits, int* ier);
// Deletes an object that has no graphic representation with geometry; deleted is 1 when it did.
int sh2cgeo(const int* model, const int* object, int* deleted, int* ier);
// Turns a vector about the axis from point A to point B by an angle (radians).
int sh2cori(const int* model, const double* a, const double* b, const double* angle, double* v, int* ier);

// ---- pillar creation
// A pillar member made from a record: its section placement, section resource, placement and
// orientation, and its connections; the last member made is remembered under "OBJ_PTR ".
int sh2cpil(const int* model, const int* code, const int* pile, const int* stack, const int* list1, const int* list2,
            int* member, int* ier);

// ---- pillar connection transfer
// Hands pillar A's plate-link connections (its own and its doublers') over to pillar B.
int sh2ucxp(const int* model, const int* part_a, const char* cls_a, const int* part_b, const char* cls_b, int* ier,
            std::size_t cls_a_len, std::size_t cls_b_len);

// ---- part creation from a decoded definition
// Makes a part of a kind (1, 2, 6 plate; 5 pillar; 4, 21 linear part; 3 compound) from a decoded
// definition (pile, stack and two element-stack lists), with its library objects, main-part or
// design-unit link, names and data words; a request above 0 asks for the output stack of the
// objects placed.
int sh2xwsd(const int* model, const int* kind, const int* context, const int* pile, const int* stack,
            const int* list1, const int* list2, const int* request, int* output, int* part, int* ier);
// Places the library objects and limit cutouts a definition asks for on a part.
int sh2xpop(const int* model, const int* part, const char* cls, const int* context, const int* pile,
            const int* stack, const int* list1, const int* list2, const int* request, int* output, int* ier,
            std::size_t cls_len);
// The limit of a side (field 230) in a definition: its name (16), reference kind and element.
int sh2xrli(const int* model, const int* side, const int* pile, const int* stack, char* name, int* kind,
            int* element, int* extra, int* ier, std::size_t name_len);
// Copies an integer and reports the pending error.
int sh2xgt2(const int* w1, const int* in, const int* w3, int* out, int* ier);

}  // extern "C"
