#pragma once
// HULFREEP, the free parts of the ship-structure modules: its entry routines in the host calling
// convention (every argument by reference, the model first, objects as handles of the host's
// object layer with 0 for none, ier last; the result is true on failure). Lists are host lists of
// 4-byte big-endian handles, or of 8-character class names beside them. Entries are grouped by
// topic.
#include <cstddef>

extern "C" {

// ---- pillars
// Whether the object (of class cls) is a pillar, or a plate section a pillar bounds, and that
// pillar (0 when none) with its class; with a pillar found cls holds the pillar's class.
int gj7vpil(const int* model, const int* object, char* cls, int* pillar, char* pillar_cls, int* ier,
            std::size_t cls_len, std::size_t pillar_cls_len);
// The pillar of the object as gj7vpil finds it, and the objects attached at the pillar's ends
// (or, without a pillar, what bounds a plate section) appended to the two lists (created when 0):
// objects and their classes. The lists are the caller's; on a failure they are freed (handles 0).
int gj7ipil(const int* model, const int* object, char* cls, int* pillar, int* objects, int* classes, int* ier,
            std::size_t cls_len);
// The doublings (with their classes) and the supports at the two ends of a pillar.
int gj7rpiex(const int* model, const int* pillar, const char* pillar_cls, int* doubling1, char* doubling1_cls,
             int* doubling2, char* doubling2_cls, int* support1, int* support2, int* ier, std::size_t pillar_cls_len,
             std::size_t doubling1_cls_len, std::size_t doubling2_cls_len);
// The pillar an object is or belongs to and its two doublings (0 when absent).
int gj7pldb(const int* model, const int* object, int* pillar, int* doubling1, int* doubling2, int* ier);
// Checks the objects attached to the pillars of a list of objects: 110018 for one another model
// holds, 110017 (the check going on, the result success) for one it only reads.
int sh2amml(const int* model, const int* objects, int* ier);

// ---- master and slave ordering
// The direct masters (side 0) or slaves (side 1) of an object, appended to list (created when 0).
int sh2gmst(const int* model, const int* object, const int* side, int* list, int* ier);
// The object and all its masters (mode 0) or slaves (1), or the direct ones (2, 3), each once,
// appended to list (created when 0); another mode does nothing.
int sh2gsla(const int* model, const int* object, const int* mode, int* list, int* ier);
// The parts of list in an order where each comes after its masters: ordered is the mode on entry
// (2 tolerates dependency cycles) and the new ordered list on return; aux the list of each placed
// part's masters list (0 for none). Both, and the masters lists, are the caller's.
int sh2trih(const int* model, const int* list, int* ordered, int* aux, int* ier);

// ---- conversion report
// Builds the FREESTR report of a conversion from its result list, its name list (72-character
// names beside the results) and its failed parts, and writes it where the declarations say.
int sh2rcf(const int* model, const int* result, const int* names, const int* failed, int* ier);
// Writes a list of 80-character lines as the file of an area of an application; an older file
// of the name is replaced only once the new one is whole.
int j70xwfe(const int* lines, const char* application, const char* area, const char* file, int* ier,
            std::size_t application_len, std::size_t area_len, std::size_t file_len);

// ---- connection re-creation
// Puts a part's connections in order once it is a free part: mode 0 all of it, mode 1 all but
// the check of its ordinary connections and the sketch clean-up, another mode nothing.
int sh2grc(const int* model, const int* part, const int* mode, int* ier);

// ---- attribute group copy
// Copies the user attribute groups ("U...") of source onto target (of class cls, not read):
// groups attached, values written by type, rows of multi-valued groups matched to the source's.
// A value outside the target's discrete value list is reported and skipped.
int sh2cau(const int* model, const int* source, const int* target, const char* cls, int* ier, std::size_t cls_len);

// ---- extent and thickness of solids
// Sets how far the component of a solid on a face reaches: the distance factor × orientation (four
// times that for a face of the ship's kind 1, then mode 1), both limits with mode 1, else one;
// the solid is evaluated again.
int sh2mths(const int* model, const int* solid, const int* face, const double* factor, const int* orientation,
            int* mode, int* ier);
// The same for a prism between two limit planes, by moving the planes: side is the limit moved
// last. Never fails: a failing call only ends the moves.
int sh2ppl(const int* model, const int* solid, const int* face, int* side, const double* distance, const int* mode);
// Gives a free plate a new thickness: every component of its solid reaches anew from its faces,
// the thickness is written and the material's orientation kept (1) or reversed (any other).
int sh2usth(const int* model, const int* part, const double* thickness, const int* orientation, int* ier);


// ---- frame of a curved member
// The section frame of a member (12 values): its first two axes turned by the orientation angle
// about the third, no translation; the section's outline is read from its contours.
int sh2stcm(const int* model, const int* part, const int* curve, const int* plane, const int* placement,
            const double* orientation, const int* reflection, double* frame, int* ier);
// The three unit vectors of a curved member's frame at its start point on the contour curve, in
// the plane, turned by the member's section frame. Axis system 1 is current afterwards.
int sh2stci(const int* model, const int* part, const int* curve, const int* plane, const int* placement,
            const double* orientation, const int* reflection, const double* start, double* vector1,
            double* vector2, double* vector3, int* ier);

// ---- extruded solid of a free plate
// The solid of a free plate from its class, thickness, support and contour: a prism of its
// contour between its two faces on a face, an extrusion of its support's profile by its thickness
// on a solid; holes and the caller's further objects (a list, 0 for none) are then cut out of it.
// A part that is not a plate, or one on another support, gets no solid (0).
int sh2soep(const int* model, const int* part, const int* list, int* solid, int* ier);
// Gives an element the show state together with the geometry it rests on: the base surface of a
// surface on a base, every face of a skin and its base surface.
int sh2nsg(const int* model, const int* element, const int* show, int* ier);

// ---- free-part solids
// Gives a free part its solid (0 for none): the plate's extruded solid with its cuts (the caller's
// further objects in list, 0 for none), its extrusion rebuilt as a prism, the part's carried values
// handed on. cls receives the part's class. A hole gets no solid and fails with error 0; a plate
// whose solid cannot be built goes on with what was built of it.
int sh2solif(const int* model, const int* part, char* cls, const int* list, int* solid, int* ier,
             std::size_t cls_len);
// Rebuilds a solid in place whose component is an extrusion of a planar profile: a prism of the
// profile's boundary between two limit planes at the extrusion's lengths. unchanged is 1 when the
// solid stays as it was (no solid, no extrusion, a profile in no plane), 0 when it was rebuilt.
int sh2sosp(const int* model, const int* solid, int* unchanged, int* ier);

// Whether some segment of a part's contour carries a graphic contour group (drawn from a sketch);
// never fails.
int sh2tskt2(const int* part);
// Whether some record of type 1 of a part-data record set (record types and their value stacks)
// holds a detail name (field 265) and so refers to a sketch; never fails.
int sh2tskt(const int* types, const int* values);

// ---- covers and collars
// Makes the covers and collars of a plate's or member's holes stand on their own: each is
// refreshed, its ditto representation replaced by a solid of its own, and its cross-link deleted.
// The third argument is not read.
int sh2grh(const int* model, const int* part, const int* work, int* ier);
// Replaces a part's ditto representation by a solid swept from the profile curves of the ditto's
// detail over its length element's length, at the ditto's placement and in that element's colour.
// A part without a representation, or one that is no ditto, keeps it (a console line says so).
int sh2cvso(const int* model, const int* part, int* ier);

// ---- functional plate conversion
// Replaces a functional plate by a free plate of the same support, contour, thickness, material,
// identifier and attributes, deletes the old one and gives the new plate (and its class) back.
// A part of another class only gets its change word. A plate without contour fails with ier 0.
int sh2stfp(const int* model, int* part, char* cls, int* ier, std::size_t cls_len);
// The 72-character type name a converted part takes: that of its plate or linear type (else its
// own type), replaced as the host's replacement rows say.
int sh2ctyp(const int* model, const int* part, char* type_name, int* ier, std::size_t type_name_len);

// ---- functional member conversion
// Replaces a functional member by a free member along the same axis with its frame, support
// plane, identifier, attributes, end cuts (straight members) and material; deletes the old one
// and gives the new member (and its class) back.
int sh2stfd(const int* model, int* part, char* cls, int* ier, std::size_t cls_len);
// Creates a free member of a type name along an axis between two points, with the frame vectors
// and placement given, links it to the current unit and to its support plane (which a plane
// element is replaced by the support object of), and names it: mode 2 its "INT_IDEN" text, 1
// also its label, others a generated name.
int sh2cpax(const int* model, const char* type_name, const int* axis, const int* placement, int* plane,
            const int* axis_copy, const int* part, const double* vector1, const double* vector2, const double* start,
            const double* end, int* member, const int* mode, const char* text16, const char* text72, int* ier,
            std::size_t type_name_len, std::size_t text16_len, std::size_t text72_len);

// ---- conversion of one part
// Converts one part into a free part: a functional member or plate is replaced (part holds the
// new object), then finished (solid holds its solid, 0 when none is built); covers, collars and
// typed parts are only finished.
int sh2libr(const int* model, int* part, int* solid, int* ier);
// Splits a plate that owns sub-plates into one free plate per sub-plate with its solid and the
// holes that touch it; the three lists (created here, the caller's) give the new plates and the
// designation (16) and name (72) of the sub-plate each replaces. A failure takes the new plates
// down again.
int sh2cvp(const int* model, const int* plate, int* pieces, int* designations, int* names, int* ier);
// Finishes the plates of a split: their old location link goes, the sub-plates' designation and
// name become their identifier and label, and they are located on their support again.
int sh2cufp(const int* model, const int* pieces, const int* designations, const int* names, int* ier);

// ---- finishing a converted part
// Builds the solid (0 when none) and representation of a part just made free, puts its
// connections in order and marks it; a member's ends keep their items, and with flag 0 an end
// without end data gets the default. cls receives the part's class. A hole is left as it is.
int gj7sole(const int* model, const int* part, const int* flag, int* solid, char* cls, int* ier, std::size_t cls_len);

// ---- free-part conversion
// The conversion command: the selected plates and members (and the plates of selected
// sub-plates) converted into free parts, slaves before their masters; result receives the new
// list of what each became (handles and the markers -1 end of a part, -2 split into the parts
// that follow, -3 replaced by the part that follows), failed the new list of the parts whose
// conversion failed. The FREESTR report is written, and supports nothing uses any more deleted.
// failed is the caller's in every case, result on success; ier 1000 for a selection handle 0.
int j70clas(const int* model, const int* selection, int* result, int* failed, int* ier);
// ---- element descriptors
// An element turned into its four-word descriptor (mode 1) or back (mode 2); element 0 has the
// descriptor 0, 0, 0, 0; another mode does nothing.
int sh2mml(const int* model, const int* mode, int* element, int* descriptor, int* ier);
// The same over a list: mode 1 makes the descriptor list from the element list (entries of one
// element or of a pair), mode 2 the element list from the descriptor list.
int sh2mele(const int* model, const int* mode, int* elements, int* descriptors, int* ier);
// The same over a list of element lists (mode 1) or of descriptor lists (mode 2): a new outer list
// of the converted lists, 0 when the outer list is absent or empty.
int sh2mpele(const int* model, const int* mode, int* element_lists, int* descriptor_lists, int* ier);

// ---- graphic representation
// The elements of a part's graphic representation ("F2PLAGRR", else "F2PLA2D "): a new list and
// its count, 0 for a part of a class not drawn; a blank class is filled with the part's.
int f2rgrr(const int* model, const int* part, char* cls, int* elements, int* count, int* ier, std::size_t cls_len);

// The six limits of a section (two transverse by x, two longitudinal by y, two decks by z, the
// lesser first) and the offsets of the limit objects that gave them: two new lists.
int f2rslim(const int* model, const int* part, const char* cls, int* limits, int* offsets, int* ier,
            std::size_t cls_len);
// The support surface of a free part built from its support faces (one surface as it is, more
// joined into a skin); support 0 when the part does not rest on faces.
int sh2gfsu(const int* model, const int* part, const int* data, int* flag, int* faces, int* support, int* ier);

// ---- connection queries
// Whether a connection class of a record type has an attribute ("MAITRE  ", "OFFSET  ", "ANGLE   ",
// "NUMFACE ") and the part-data field that holds it. Never fails.
int sh2xrcxn(const int* type, const char* cls, const char* attribute, int* found, int* field, int* ier,
             std::size_t cls_len, std::size_t attribute_len);
// The connections stored in one record of a part's part-data record set, as parallel new lists:
// classes, masters (a one-object list each, -1 for a cover or collar, 0 for none), face names,
// offsets and angles; attribute-name lists and the spare list only when not -1 on entry.
int sh2xrcx(const int* model, const int* type, const int* identifier, const int* types, const int* values,
            int* count, int* classes, int* masters, int* attributes, int* spare, int* faces, int* offsets,
            int* angles, int* ier);
// The objects of the connections of the known type codes gathered into one new list (0 when none).
int sh2xrct(const int* model, const int* types, const int* object_lists, int* result, int* ier);

// ---- type and reference-plane queries
// The class of a record type code (blank for a code without one). Never fails.
int sh2rtyu(const int* type, char* cls, int* ier, std::size_t cls_len);
// The type object of a part and the elements of the type's graphic representation (a new list).
int sh2ustyp(const int* model, const char* part_cls, const char* type_cls, const int* part, int* type_object,
             int* result, int* ier, std::size_t part_cls_len, std::size_t type_cls_len);
// The reference planes of a family ("DECK", "CROS", "LONG"): their elements and 16-character names
// appended to the two lists (created when 0), count the number of entries.
int sh2srfg(const int* model, const char* family, int* count, int* elements, int* names, int* ier,
            std::size_t family_len);
// Copies of the cached plane, element and name lists of a plane class (all 0 when not cached).
int sh2slevc(const int* model, const char* cls, int* planes, int* elements, int* names, int* ier,
             std::size_t cls_len);
// The axis matrix of a reference plane shifted by offset along its normal, and its family's four
// characters in one word (left as it was for a plane of no family).
int sh2rrfpn(const int* model, const char* name, const double* offset, double* matrix, int* family, int* ier,
             std::size_t name_len);
// A plane's origin and normal.
int sh2rnr(const int* model, const int* plane, double* origin, double* normal, int* ier);
// The origin plane of a plane class (sequence number 0) and its position; 0 and 0.0 when none.
int sh2rref(const int* model, const char* cls, int* plane, double* position, int* ier, std::size_t cls_len);
// The graphic representation elements of the parts of a reference plane (a new list, 0 when none).
int sh2rihg(const int* model, const char* name, int* count, int* elements, int* ier, std::size_t name_len);
// The grids of the model: their sets and 16-character names (new lists, 0 when none).
int sh2rgrid(const int* model, int* count, int* sets, int* names, int* ier);
// The parts of a list lying between the two planes of their family among six reference names
// (each shifted by its offset): new lists of the parts, their names and families; centre the
// position of the longitudinal part on the centre line (1 when none).
int sh2plrfo(const int* model, const int* parts, const int* part_names, const char* references,
             const double* offsets, int* selected, int* selected_names, int* families, int* centre, int* count,
             int* ier, std::size_t references_len);

// ---- face sides
// On which side of a reference element two face sets lie (1 the first, 2 the second), or 3 when
// both parts are plates touching face to face within the tolerance.
int sh2ffa(const int* model, const int* reference, const int* unused, const int* part1, const int* part2,
           const double* tolerance, const int* count1, const int* faces1, const int* count2, const int* faces2,
           int* side, int* first, int* second, int* ier);
// The faces of a plate's or member's solid (or of its two skins) in two growable arrays, one per
// side; the skins built are the caller's.
int gj7ffmt(const int* model, const int* part, int* array1, int* count1, int* capacity1, int* base1, int* array2,
            int* count2, int* capacity2, int* base2, int* skin1, int* skin2, int* ier);
// ---- profiles
// The outline of a section drawn from its dimensions: only a T section with a root radius has one
// (sketch, a placed composite curve; 0 for none).
int sh2gsx(const int* model, const int* section, int* sketch, int* ier);
// The outline of a T section ("PSTD" plain, "PRND" root radius, "PTAP" tapered flange) from its
// section values (depth, width, flange and web thickness, toe and root radius, slope), as one
// composite curve placed by the section's placement point 2 (secdata, the section data element).
int sh2cste(const int* model, const int* secdata, const char* family, const double* values, int* sketch, int* ier,
            std::size_t family_len);
// The removal and insertion lists (new, the caller's) that replace the old profile curves of a
// swept solid by the new ones (pick 0) or by the pick-th new curve alone.
int sh2ssc(const int* model, const int* solid, const int* oldcurves, const int* newcurves, const int* pick,
           int* removal, int* insertion, int* ier);
// A member's profile changed to the contour of its section (newsec 0, looked up anew) or of a new
// section, with the library and sketch settings the declarations give.
int sh2cpsf(const int* model, const int* member, const int* newsec, int* ier);
// The change itself, from the profile library maplib (8 characters) or, for a T section it lacks
// and cmptee, a sketch of its dimensions; status 0 changed, 1 and 2 library refused, 3 section
// not found, 4 library section unreadable (the last four change nothing when newsec is 0).
int sh2prcn(const int* model, const int* member, const char* maplib, const int* cmptee, const int* newsec,
            int* status, int* ier, std::size_t maplib_len);
// A member's profile rebuilt from the contour the host gives for section, linked to it and its
// solid named after the section's designation.
int sh2rspf(const int* model, const int* member, const int* section, int* ier);

// ---- member placement update
// The "F8T" members of the list placed on the web's centre (2) moved to the web's side (15), their
// offset corrected by half the web thickness and each updated; done (new) gets the identifier of
// every member changed, spare (new) stays empty. Both are the caller's.
int j70upts(const int* model, const int* members, int* done, int* spare, int* ier);
// The side of its support on which a member's web stands: 1 along the support's normal, else -1.
int j70uptc(const int* model, const int* member, int* side, int* ier);

// ---- solid to free plate
// Turns a solid (or a structure object by its representation) into a free plate: a new plate for
// a loose solid or one a user part holds, the owning plate re-fitted to it otherwise. codes lists
// ncodes operation codes whose operands are read as features (11, 12 and 13 count); types holds
// the planar then the surface plate type (72 characters each, blank for none). plate receives the
// plate (or the owning member), status the outcome 0 to 6. element is given back as it came.
int sh2rssp(const int* model, int* element, const int* ncodes, const int* codes, const char* types, int* plate,
            int* status, int* ier, std::size_t types_len);
// Whether a free plate's geometry is newer than the stamp its data records: answer 1 then, or when
// the geometry's stamp cannot be read. recorded (day, time) is replaced by the recorded stamp when
// there is one; current receives the geometry's three stamp values.
int sh2tufp(const int* model, const int* plate, int* answer, int* recorded, int* current, int* ier);
// Fits the limits of a free plate to a new contour (a list of curves): as many limits as curves
// keep their objects and take the matching curves; otherwise new limits are made (limits, the
// caller's) and the objects that refer to an old limit follow it or go to the host. status becomes
// 2 for a limit of a kind other than 3. spare is not read.
int sh2rlfp(const int* model, const int* plate, const int* solid, const int* contour, int* limits, const int* spare,
            int* status, int* ier);
// ---- split cuts
// The end of a member and of its spine on the side of a cutter that sign keeps (sign 0: derived
// from the member end given), the spine (0 when the solid has not exactly one) and a copy of it
// relimited to the split point (relim, 0 when none). Outputs stay as they were without a spine.
int sh2fse(const int* model, const int* part, const int* cutter, int* sign, int* mend, int* cend, int* spine,
           int* relim, int* ier);
// Moves the split point along the spine to the farthest place at which the edges of the member's
// solid still reach the cutting plane.
int sh2csl(const int* model, const int* part, const int* cutter, const int* sign, const int* spine,
           const int* cend, double* point, int* ier);
// Cuts a member by a cutter, keeping the side sign names; mend receives the kept member end.
int sh2cfp(const int* model, const int* part, const int* cutter, int* sign, int* mend, int* ier);
// Cuts the solid of a plate, given by its representation, keeping the side sign names.
int sh2cfl(const int* model, const int* representation, const int* sign, const int* cutter, int* ier);

// ---- split of parts
// Splits a free part by a plane, a reference plane or another part: part keeps one piece (kept),
// newpart the other; status 1 not a free part, 2 no cutting geometry, 3 the part is not met.
int sh2spl(const int* model, const int* part, const int* splitter, int* kept, int* newpart, int* status, int* ier);

// ---- flip of the support side
// Moves a plate's support to its other face; 20010 dependents, 20011 not a plate, 20012 no plane
// support.
int sh2fsp(const int* model, const int* plate, int* ier);

}  // extern "C"
