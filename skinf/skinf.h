#pragma once
// SKINF, the skin form tools: the engine routines that the dialogue steps call. Every argument
// is passed by reference, the error code last; a routine clears it at entry and gives true
// (1) on failure.
#include <cstddef>

#include "host/dialogue/program.h"

extern "C" {

// ---- Dialogue ---------------------------------------------------------------------------------
// The dialogue entry: registers the compiled program and the function table with the monitor,
// then hands over to it.
int mtqdx();
// The registration wrapper: the sixteen program arguments on to the monitor with the function
// table.
int gggg50(const int* segments, const void* code_segments, const void* pool_segments, const int* instructions,
           const void* code, const int* pool_size, const char* pool, const int* routines, const int* name_len,
           const char* names, void* work1, const int* zero, void* work2, const int* members_count,
           const char* members, void* work3, std::size_t pool_len, std::size_t names_len, std::size_t members_len,
           std::size_t members_len2);
// The word that holds the function table's address.
extern const host::dialogue::FunctionEntry* lmfonc;

// ---- Start, exit and end steps ----------------------------------------------------------------
// No arguments; they answer 0 and leave a host failure pending for the monitor.
int skuini();  // start of the module: the work areas, their stacks and the settings
int skufin();  // end of the module: stacks freed, areas but "SKMBDF" deleted
int skumex();  // exit of a command
int skucst();  // start of EDGE
int skustd();  // start of STANDARD: its panel
// Starts of the fillet, relimit and break commands: the command code and the options panel.
int skucai();
int skuc1i();
int skucni();
int skurai();
int skur1i();
int skubrk();
// Test steps: 0 offers the alternative they guard, 1 hides it.
int skbexx();
int skbfin();
int skbsfa();
int skbspt();
int skbfss();
int skbfca();
int skberr();
int skbccv();
int sktski();  // YES_CURR when exactly one skin is current, its name after the prompt
int sktssk();  // the skin picked as the next main element
int sktsk2();  // the current skin as the next main element
int sknssk();  // back step of both: the last main element undone
int sktcr2();  // the radius keyed in "VALST" checked and kept
int sktcrw();  // the fillet radius shown after the prompt of "STD_RAD"
int sktcvc();  // the side vector of the main element just selected, side sign 1
int skncvc();  // back step: the last element's side vector deleted
int skncsk();  // the same after a skin from faces; error word 4 for a count not 1 or 2
int sktivc();  // the picked side vector reversed and its sign flipped
int sktsbp();  // a plane or a skin picked as the next main element
int sknsbp();  // back step: the highlight of a skin taken off, the last element undone
int sknext();  // back step of an extrapolation: its pieces removed, its symbol shown again
int sktksy();  // the pieces of the keyed symbol number (0: all) extrapolated, their symbols erased
int skncpt();  // back step of the computation: its pieces, symbols and orders removed
int sktccp();  // the fillet computed and judged: result, order and symbol records
int skteex();  // the symbols of the results removed, so that the next sktest executes
int sktest();  // the results made, the skins cut and grouped, the stacks reset
// THIN OFS: the side vector drawn, reversed and erased; the thickness proposed and remembered; the
// offset computed; diagnostics erased; a face taken out of the source skin and handed back.
int sktvec();
int sktoff();
int sktnet();
int sktinv();
int sktsns();
int sktmus();
int sktexe();
int sktdsu();
int sktdel();
int skndel();
// A main element built from faces: the first piece makes its skin, the next ones go into it or
// out again, the last closes the build; the back steps of the first and the next pieces.
int sktsf1();
int sktsf2();
int sktsf3();
int sknsf1();
int sknsf2();
// RELIMIT and BREAK: the relimiting faces, first and next, with their back steps; the turn of
// TRIM ALL into TRIM EL1 that a set of faces or a curve asks for, and its back step.
int sktsm1();
int sktsm2();
int sktsma();
int sknsm1();
int sknsm2();
int sknsma();
// The relimiting curve (in TRIM ALL with the turn into TRIM EL1) and its back steps.
int sktscv();
int sktscc();
int sknscv();
int sknscc();
int sktrcp();  // the relimiting elements computed and judged: result, order and symbol records
int sktssy();  // the piece of the symbol picked extrapolated, its symbols erased
// STANDARD: the panel validated; a colour or a layer field (by id) taken over.
int sktsmp();
int sktcol(const int* field);
int sktlay(const int* field);

// ---- Edge fillet dialogue steps ----------------------------------------------------------------
// Fillet options: CONCATEN and EXTRAPOL into their settings; the EDGE propagation panel built
// from the settings, and a changed switch of it (the field's id) stored.
int sktuvw();
int sktext();
int sktpan();
int sktpro(int* field);
// A fresh definition: what the previous one left cleared and the topology of the element built.
int sktcha();
// A pick on an edge or face of a computed result shown makes the result the element to fillet.
int sktmod();
// The element to fillet (a skin or volume, or the one skin of a face, curve or line), command
// code 41; the face, the edge and the point of a designation.
int sktsvl();
int sktsfa();
int sktsct();
int sktspt();
// After the element to fillet: its fillet curves recorded (20037 when it has none) and the next
// designation pre-answered with the face or edge it came through.
int sktfve();
// Back step of the element designated: its curves, radius points, end points, topology and a
// result shown dropped. Finish: the same, a result shown replacing the element. Back step of the
// computation: the result dropped, the element's fillet curves recorded again.
int sknfve();
int sktfin();
int sknfca();
// Computation: every marked chain of faces filleted, the new skin shown as a temporary result in
// place of the element, its fillet curves recorded, the kernel's faults shown.
int sktfcv();
// Designations of a face (each of its edges) and of an edge: faces marked, a radius text per edge
// made current, the end points recorded as radius points. The keyed radius onto the current
// text's radius points; the back step of a designation or of a keyed radius.
int sktdfa();
int sktdct();
int sktimp();
int sknimp();
// An indicated sight line turned into the nearest point on the element to fillet (how2 8); a point
// designated made a radius point with the boundary's radius there, or the radius point standing at
// it made current.
int sktind();
int sktdpt();
// The pick of a radius text (current, or dropped when picked while current) and its back step.
int sktstx();
int sknstx();

// ---- Work sequences, face masks and skin queries --------------------------------------------
// Word index (1-based, 32-bit big-endian) of an untyped record: written from value, read into it.
int skseqw(void* sequence, const int* index, const int* value, int* ier);
int skseqr(const void* sequence, const int* index, int* value, int* ier);
// Hides a face just picked while the model's mask standard applies to the running command.
int skstsf(const int* model, const int* element, int* ier);
// Shows again the supports of the faces listed in a stack (host errors silent).
int skstsh(const int* model, const int* stack, int* ier);
// A new stack of the global face indices of a skin of the topology.
int skqsaa(const int* skin, int* stack, int* ier);
// The skin, or the global face index, of the face with a topological number (sign not counted).
int skqasa(const int* face_number, int* skin, int* ier);
int skqas2(const int* face_number, int* face_index, int* ier);
// New stacks of indices of radius-point records: by radius code (with the skin and radius of the
// last one), by skin (on a face), by topological face (on it and at its ends).
int skqimp(const int* code, int* skin, int* stack, double* radius, int* ier);
int skqim2(const int* skin, int* stack, int* ier);
int skqim3(const int* face_number, int* stack, int* ier);
// Word 1 of the first edge record standing for an element, or for the face with a (signed)
// topological number.
int skqci2(const int* element, int* mark, int* ier);
int skqcia(const int* face_number, int* mark, int* ier);

// ---- Display standards ------------------------------------------------------------------------
// The seven display standards from the user values "FORMTOOL" into "SKMBDC".
int skgcst(int* ier);
// The panel "STANDARD" with its fields set from the standards.
int skgsst(int* ier);

// ---- Standards of results and clean-up ------------------------------------------------------
// The surface standards on the surfaces of a created skin or face.
int skgssu(const int* model, const int* element, int* ier);
// The curve standards on a stack of created curves (or their erasure).
int skgscv(const int* list, int* ier);
// Erases the temporary elements of the running command.
int skgnet(int* ier);
// Undoes the count of the last main element selected and deletes its side vector.
int skgnel(int* ier);

// ---- Fillet results -------------------------------------------------------------------------
// The end curves of a fillet result (for a skin, 0: the records' own elements).
int skgcex(const int* result, const int* skin, int* end1, int* end2, int* ier);
// How the two ends of a fillet result meet a limiting element: 11 closed result, 3 a plane,
// 10 both ends met, else the sum of the ends (1, 2) not met.
int skgcpt(const int* limit, const int* result, int* verdict, int* ier);
// A new list of the key elements of a fillet result.
int skgked(const int* result, int* list, int* ier);
// Groups the results of a list (emptied) into skins appended to skins; stops go to the kernel.
int skgcct(const int* first, const int* results, const int* skins, const int* stops, int* ier);

// ---- Skin-skin fillet -----------------------------------------------------------------------
// The fillet between two skins through the kernel: piece records (36 bytes) appended to pieces,
// the results tied to no other in a new list free.
int skgccp(const int* skin1, const int* side1, const int* skin2, const int* side2, const int* pieces, int* free,
           int* ier);
// Completes a piece record (words 1 to 5 set) with the free edges at its two ends.
int skgcdf(void* record, int* ier);
// found 1 when an element is the element of one of a result's mesh records.
int skgdia(const int* result, const int* element, int* found, int* ier);

// ---- Relimit ----------------------------------------------------------------------------------
// Appends to hrec (36-byte result records) one record per element where skin and other meet:
// the element, its side for the first skin times sign_a, for the second times sign_b.
int skgrcp(const int* skin, const int* sign_b, const int* other, const int* sign_a, const int* hrec, int* ier);
// Cuts the command's skins by the elements of its result records and sorts the pieces into hres
// (a new list the caller owns); the kernel's new skins go to hadd, generated elements to hgen. A
// partial cut is reported and the routine succeeds.
int skgrbk(const int* hgen, int* hres, const int* hadd, int* ier);
// Clears the selection state and the point lists of a relimit that is left.
int skgrfn(int* ier);

// ---- Extrapolation -----------------------------------------------------------------------------
// Extrapolates the element of an order record (1-based) towards the skins it names; the new
// results that start at its ends are kept with their extrapolation records, 20022 reported when
// none is.
int skgex1(const int* order, int* ier);
// The planar face that leaves an end (1, 2) of a result record's element towards a skin (1, 2),
// and the point it starts at; both belong to the caller.
int skgex2(const int* record, const int* end, const int* target, int* face, int* point, int* ier);
// The straight edge on a plane between two parameter points (u, v), and its curve.
int sksisp(const int* plane, const double* first, const double* second, int* edge, int* curve, int* ier);
// keep (one byte) 1 when the curve of a result record (36 bytes) starts at the point.
int skgex3(const void* record, const int* command, const int* target, const int* point, unsigned char* keep,
           int* ier);
// flag 1 when the two main skins are tangent at an end of a result record's element (relimit and
// break only).
int skgwtg(const int* record, const int* end, int* flag, int* ier);
// Deletes the elements a result record refers to, by the running command.
int skgdbl(const void* record, int* ier);
// For a face (topological number) the point of its face-point record and that of the next one.
int skgext(const int* face_number, int* pair, int* ier);
// Presets "KEY_EXTR" of the current panel: 0 for all, or the one order an extrapolation takes.
int skgexa(int* ier);

// ---- Result generation -------------------------------------------------------------------------
// Connection surfaces where two extrapolations of one fillet meet, their faces (appended to
// faces) and the fillet skins (to skins); the fillet and link elements go to hgen.
int skgmge(const int* hgen, const int* skins, const int* faces, int* ier);
// Draws the pick symbol of an order record (1-based); symbol answers the symbol element.
int skgcsy(const int* order, int* symbol, int* ier);
// Appends the curves of the command's results to a list (made when its handle is 0).
int skgmcv(int* list, int* ier);
// How an end (1, 2) of a piece record (36 bytes) meets the two skins, a sum: 2 the end points
// touch, 4 the normals are parallel, 8 both points lie on their skins' boundaries; 0 when the
// piece lacks a result on either skin.
int skgana(const void* record, const int* end, int* code, int* ier);

// ---- Kernel error diagnostics ------------------------------------------------------------------
// Reports the kernel error word and the error numbers of the kernel's error records, drawing
// the faulty points and curves into the clean-up list; number answers the last one reported.
int skger1(const int* model, const int* kernel_error, int* number, int* ier);
// Prints the face table of the skins worked on.
int skgdmp(int* ier);

// ---- Skin check ------------------------------------------------------------------------------
// Error 20002, reported, where a face of the skin lies farther than the point tolerance from the
// others; true when the error stands.
int skgvsk(const int* skin, int* ier);
// The skin of a selected face, chosen among its candidate skins by the user's pick, with the
// surface standards of the command on its surfaces; 20014, reported, for a face selected before.
int skgfsu(const int* face, int* skin, int* ier);
// A point on an element: with the pick flag the user's last pick projected onto its surface (no
// point without one), else a point of a face or the middle of any other element; the caller
// deletes it.
int skgfsp(const int* element, const int* pick_flag, int* point, int* ier);
// The display flag (giitnp) of a skin's elements set to mode; with mode 1 its fillet curves are
// recorded in hedges and the elements that carry them are left as they are.
int skgfve(const int* skin, const int* mode, int* ier);
// Switches radius point k (1-based in hradpts) between active and inactive, redisplaying it and
// its radius text.
int skgdip(const int* index, int* ier);
// Shows the faces of skin s (1-based in the topology) and its face end points as its active
// radius points ask: highlight and text value per face, the inactive flag per end point.
int skgvsa(const int* skin, int* ier);
// Highlights a radius text (value 1) or takes its highlight off (0), with the points of its
// radius points.
int skghtx(const int* text, const int* value, int* ier);

// ---- Options panel -----------------------------------------------------------------------------
// The options panel with the EXTRAPOL switch (CONCATEN made unavailable where it stands), and with
// the CONCATEN switch too (made available again where it stands).
int skgevw(int* ier);
int skgsvw(int* ier);

// ---- Edge fillet radius points -----------------------------------------------------------
// A keyed radius checked against the model's tolerances (invalid 1 when refused) and kept in the
// radius list "LSTRAD" (ascending, once) and in "VALST".
int skgard(const double* radius, int* invalid, int* ier);
// The skin and global face that carry a point (a hit on skinpref wins), and its relative position
// along the face (0 to 1, by the face's sense); 0 and 0 when no face does.
int skgci1(const int* skinpref, const int* point, int* skin, int* face, double* position, int* ier);
// Records a point as a radius point, bringing the radius points of its face up to date and
// listing what it shows in hradshown; index 0 when no face carries the point.
int skgcip(const int* skinpref, const int* point, const int* mode, double* radius, int* text, int* index,
           int* ier);
// The point of the skin boundary at a designated point: the placed point, the skin of its face,
// found 1 when it lies away from the designated edges, a temporary element for the caller to
// erase, and the radius there to three decimals.
int skgbtg(const int* point, const int* element, const double* c, const double* d, const int* a, const int* b,
           int* skin, int* placed, int* found, int* temporary, double* radius, int* ier);

// ---- Edge fillet face marking and radius law ------------------------------------------------
// Words 2 and 3 of the fillet-curve record of an edge curve; 20036, reported, when none is.
int skq2ec(const int* edge, int* face1, int* face2, int* ier);
// One designation of an edge: the last designation's diagnostics cleared, the faces of its skin
// marked through the host topology (mode 1: all unmarked), or its skin added; the face end points
// shown after the marks. marked 1 when the face was marked already or the skin is new. A topology
// failure is reported as 20040 or 20100 + its code, with the edge and faulty points highlighted.
int skgcsa(const int* edge, const int* mode, int* faceno, int* skin, int* marked, int* ier);
int skgcs1(const int* edge, const int* mode, int* faceno, int* skin, int* ier);
// Back-out of a designation: every face of the skin marked, the designations left replayed.
int skgmsa(const int* skin, int* ier);
// The fillet's radius on a skin from its radius points: constant, or a law handed to the kernel.
int skgsar(const int* skinref, const int* option, double* radius, int* ier);

// ---- Non-adjacent fillet ------------------------------------------------------------------------
// A chain filleted by the host's non-adjacent kernel: arguments 1 to 17 handed on as they are, the
// result element made from the kernel's, the error word last; true when the failure stands.
int sktnfi(const int* a1, const int* a2, const int* a3, const int* a4, const int* a5, const int* a6, const int* a7,
           const int* a8, const int* a9, const int* a10, const int* a11, const int* a12, const int* a13,
           const int* a14, const int* a15, const int* a16, const int* a17, int* result, int* ier);

// ---- Edge fillet chain routines --------------------------------------------------------------
// The end conditions of a chain (positions first to last of a face list): the end's entry of the
// first table becomes its face's host element when the chain has one face, or when the point at
// that end of the entry lies on an element next to the face.
int sktfc2(const int* set, const int* faces, const int* first_table, const int* second_table, const int* third_table,
           const int* first, const int* last, int* ier);
// How far a chain runs from a start position of a set's face list in a direction (-1 or +1):
// over faces still pending in the topology's face-id table and faces the kernel does not rank
// at or below the reference value, then along the extremities of the face sets met.
int sktfc1(const int* set, const int* reference, const int* faces, const int* face_ids, const int* start,
           const int* direction, int* result, int* ier);
// The radius law of a chain from the radius points on its faces: fillet 0 when none lies there,
// else 1 with a constant or a variable law.
int sktfc3(const int* set, const int* faces, const int* first_table, const int* second_table, const int* third_table,
           const int* first, const int* last, int* fillet, int* law, int* ier);

// The engine's debug hook: does nothing.
int skgdbg();

}  // extern "C"
