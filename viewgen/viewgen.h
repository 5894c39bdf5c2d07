#pragma once
// VIEWGEN, the drafting-view module: its dialogue entry, the blocks its steps share and the
// routines of its header.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/dialogue/program.h"

extern "C" {

// The dialogue entry: registers the compiled program and the function table with the monitor.
int mtqdx();
// The registration wrapper: the sixteen program tables on to the monitor with the function table.
int gggg52(const int* segments, const void* code_segments, const void* pool_segments, const int* instructions,
           const void* code, const int* pool_size, const char* pool, const int* routines, const int* name_len,
           const char* names, void* work1, const int* zero, void* work2, const int* two, const char* members,
           void* work3, std::size_t pool_len, std::size_t names_len, std::size_t members_len,
           std::size_t members_len2);
// The word that holds the function table's address.
extern const host::dialogue::FunctionEntry* lmfonc;

// Dialogue initialisation and action cases.
int a1tig9();
int a1sig0(int* ier);
// The panel choice of action j (1 to 19) for object kind i (1 to 9): 8 characters.
int a1sig1(const int* kind, const int* action, char* name, int* ier, std::size_t name_len);
// Whether the current drafting view's callout belongs to the kind (result 2, else 1); the
// callout actions of the kind from the current view's callout state (A1SIC0 reports its
// failures), and from the given mode, callout and fit states.
int a1sic2(const int* kind, int* result, int* ier);
int a1sic0(const int* kind, int* ier);
int a1sic1(const int* kind, const int* mode, const int* callout, const int* fit, int* ier);
// The current view, plane and drafting mode; the caller's panel options; the view-kind lists of
// "New" (AFFI_NEW); the choice the caller asked to start.
int a1tig4();
int a1tig8();
int a1tig1(const int* affi_new);
int a1tiv1();
// The plane definition's work area; the AEC view kind chosen; the scale of the current view and
// the scale the user gave, in a message.
int a1tint();
int a1tiv2();
int a1tiz0();
int a1tiz1();
// The lists and panel of the "Del" choice: the draft's views, again after a deletion, a view
// chosen or chosen again, the current view selected; the deletion panel.
int a1tiv3();
int a1tiv4();
int a1tiv6();
int a1tiv7();
int a1tid0();
int a1tav7();

// Panel builders: the actions panel of a case, the view kinds, lock, process, cut options, view
// information and the name of a new view. Each takes the ids its dialogue call names.
int a1tag0(const int* case_id);
int a1tav0(const int* affi_new);
int a1tav1(const int* affi_lck);
int a1tav2(const int* affi_fil);
int a1tav3(const int* affi_sec);
int a1tav4(const int* affi_inf, const int* sortiepa);
int a1tavi(const int* affi_nom);
// Panel definitions: the actions command of a case (by prefixes, or by the codes of other
// modules), and the switch and list panels.
int a1sag3(const char* panel, const int* case_number, int* ier, std::size_t panel_len);
int a1sag0(const char* panel, const int* case_number, int* ier, std::size_t panel_len);
int a1sav3(const char* panel, int* ier, std::size_t panel_len);
int a1sav2(const char* panel, int* ier, std::size_t panel_len);
int a1sav1(const char* panel, int* ier, std::size_t panel_len);
int a1sav0(const char* panel, int* ier, std::size_t panel_len);
// The levels panel with its switches preset, and its stacked choices shown from the level chosen
// in "NIVO_DRS" ("PAN18SW2" when none was); the current-view panel (its integer is not read).
int a1sav6(const char* panel, int* ier, std::size_t panel_len);
int a1siv6(int* ier);
int a1sav5(const char* panel, const int* unused, int* ier, std::size_t panel_len);
// The attributes panel with its state variables and fields preset; its objects shown from the
// state variables the user changed.
int a1sav7(const char* panel, int* ier, std::size_t panel_len);
int a1siv7(int* ier);
// The callout panel: its objects by the case (6: no anchor, the length labelled as the radius),
// and its fields filled from the current view's callout.
int a1sac0(const char* panel, const int* callout_case, int* ier, std::size_t panel_len);
int a1siv9(const int* callout_case, int* ier);
// Applies the callout parameters of panel 9 that the user changed to the current view.
int a1tga9();
// The callout panel filled again: 1 when that failed (nothing reported).
int a1tnc5();
// The callout panel filled for the case its variable holds; 1 when that failed.
int a1tiv9(const int* case_id);
// The current view's rotation shown (with the angle that aligns it with its section callout);
// the same after the current view is shown again.
int a1tir0();
int a1tnr0();
// The view parameters panel filled from the current view (the drawing-production mode, when the
// variable of the id holds a value, is refused as not built yet); its step, which then shows the
// panel's state.
int a1sivp(const int* production, int* ier);
// The view parameters panel's objects, as the drawing-production variable asks; then filled.
int a1savp(const char* panel, const int* laec_id, int* ier, std::size_t panel_len);
int a1tivp(const int* production);
// The panel filled again for the drawing-production variable, then the update mode shown.
int a1tnvk();

// The save bracket of a view function: mode 0 opens, 1 closes keeping, 2 closes.
int a1sg21(const int* mode, int* ier);
int a1sg23(const int* mode, int* ier);

// Steps of the actions panel and the view lists.
int a1tg02();
int a1tg04();
int a1tg11();
int a1tg03(const int* case_id);
int a1tg08();
int a1tg06();
int a1tg07();
int a1tg93(const int* swit, const int* vcre, const int* jele);
int a1tg94(const int* swit, const int* vcre, const int* list);
int a1tg91();
int a1tg98(const int* selection);
int a1tg95();
int a1tg19();
int a1tg22();
int a1tg97();
int a1tg00();

// Steps of a new view's definition and their follow-ups, and panel callbacks.
int a1tgvi();
int a1tgv0();
int a1tgv1();
int a1tgv2(const int* indicated, const int* creation, const int* modification, const int* quadrant);
int a1tgv5(const int* quadrant);
int a1tgg5();
int a1tgg1();
int a1tgg0();
int a1tvv2();
int a1tnvb();
int a1tnvp();
int a1tlid();
int a1tbv4();
int a1tbvc();
int a1tbv6();
int a1tbvv();
int a1tbv1();
int a1tbvi();
int a1tbv0();
int a1tbv7();
int a1tbvp();
int a1tb94();
int a1tbcr();
int a1tbcs();

// The panel presentation value and the two one-word areas of other modules.
int a1slmo(const int* mode, int* value, int* ier);
int a1slar(const int* mode, int* value, int* ier);
int a1slbo(const int* mode, int* value, int* ier);

// The identification text of a view type (70 characters) and the identifier it uses (8).
int a1slid(const int* model, const int* view_type, int* text_len, char* text, int* ident_len, char* ident, int* ier,
           std::size_t text_size, std::size_t ident_size);
// Names a view just made with the dialogue's identifier when the standard asks for it.
int a1side(const int* view, int* ier);

// The marker point of the current view (mode 0 removes it, 1 renews it, 2 adds one).
int a1sg07(const int* mode, int* ier);
// The creation message naming a new view: ier gets 21022 (kind 1) or 21023 with its identifier.
int a1sga0(const int* element, const int* kind, int* ier);
// Availability of the text-delete choice, of the update choice of an object kind and of a choice
// from "VAR_DRXE"; the count (mode 1) or reset of the view-type choices.
int a1sgt0(const int* view, const int* mode, int* ier);
int a1sg04(const int* mode, int* count, int* ier);
int a1sg12(const int* kind, int* ier);
int a1sg03(const char* choice, int* ier, std::size_t choice_len);
// Shows (mode 1) or clears (0) the elements of the switch chosen for the current view; which
// switch choices the current view allows.
int a1sg06(const int* mode, int* ier);
int a1sg09(int* ier);

// A 2D point from the coordinates of a view to the draft's (mode 1) or back (mode 2).
int a1scor(const int* model, const int* mode, const int* view, const double* in, double* out, int* ier);
// The point of a dialogue selection, valid in the current view, and whether to erase it.
int a1sptd(const int* model, const int* selector, int* temporary, int* point, int* ier);
int a1spt2(const int* model, const int* selector, int* temporary, int* point, int* ier);
// A view's axis system moved to a new origin (the element is replaced); the point follows.
int a1stra(const int* model, int* axis, const double* origin, double* point, int* ier);
// The type of a view, 0 to 3, from its drafting records.
int a1styp(const int* model, const int* view, int* type, int* ier);
// Dresses a new view from the standard: identification record and text, update mark.
int a1scvp(const int* view, const int* kind, const double* angle, int* automatic, int* flag, int* ier);
// Writes "IND_NEC" and "DAT_NEC" into a view (mode 1 "VAR_VIEW", else none) and computes.
int a1scv0(const int* mode, int* ier);
// Deletes the view of "VAR_VIEW".
int a1sdv0(int* ier);

// Steps: the projection view; deletion of a view, its identification text and its callout.
int a1tcvp(const int* point_id, const int* quadrant_id, const int* created_id);
int a1tdv0();
int a1tdt0();
int a1tdc0();
// The detail view step.
int a1tcvd();
// The display of a clipping profile from the points of a list variable (mode 1 removes it, 2
// draws it anew); whether a point lies across the end arrows of the current section profile;
// the emptying of a section's definition variables (mode 2 keeps "SORTIE").
int a1sclp(const int* mode, const int* kind, const int* list, int* ier);
int a1spro(const double* point, int* flag, int* ier);
int a1sbvs(const int* mode, int* ier);
// The end of a cutting plane's definition (A1TNP3 also clears the rotation's elements).
int a1tnp2();
int a1tnp3();
// Step: the section cut (and section) view on the cutting plane of "PLANE1", of the case whose
// variable it names. The box of the model's bodies, (0, 0, 0) twice when it has none.
int a1tcut(const int* case_id);
int a1aenc(const int* model, double* lower, double* upper, int* ier);
// The section table of the elements picked in the list variable: a record table of 72-byte
// records (the ends of the cut line first and last), the caller's to end.
int a1sse0(const int* list, int* table, int* ier);
// The numeric data of an element, also of one whose data stand in another: count is the room in
// values on entry and the number read on exit; ier 1 on any failure.
int a1sse0x(const int* model, const int* element, int* count, double* values, int* ier);
// The section profile's display: mode 1 removes it, 2 draws it anew from a stack of drafting
// points and two arrow directions, any other only makes its stack.
int a1ssed(const int* mode, const int* points, const double* arrows, int* ier);
// Completes a section view just begun on the source view: its dressing, its cut (from the picked
// elements of "LIST_ELT", else from the indicated path), its plane through the cut, its text,
// placement, callout and update mark. directions holds the cut's reference and arrow (four
// reals); arrow gets the arrow in space; code the automatic update value plus 1; update the
// view's update flag.
int a1scvc(const int* view, const int* bplane, const int* selector, const double* angle, const double* directions,
           double* arrow, const int* source, int* code, int* update, const double* scale, const int* mirror,
           const double* origin, double* frame, int* ier);
// Step: the section view from the reference line of "REFERNCE" and the arrow of "AROW_DIR",
// placed at "ALL_POSI", of the case whose variable it names.
int a1tcvc(const int* case_id);
// Step: the cut's reference direction along the line picked in the first variable and the arrow
// across it, written into the other two.
int a1tg55(const int* line_id, const int* reference_id, const int* arrow_id);

// Generation and update steps: the resource check before views are computed, the update of
// every view, the follow-ups after events, the verification steps and the view switches.
int a1tgmm(const int* evaluation, const int* creation);
int a1tsyn();
int a1tcv1();
int a1tnvu();
int a1tng0();
int a1tng1();
int a1tnz0();
int a1tnc0();
int a1tng2();
int a1tng3();
int a1tnvd();
int a1tnva();
int a1tnv7();
int a1tnv8();
int a1tnv9();
int a1tvv0(const int* selection);
int a1tvv1(const int* level, const int* sortie, const int* reference, const int* arrow);
int a1tgt0(const int* text_case);
int a1tgt1();
int a1tgsd();
int a1tgsu();
int a1tnv2();
int a1tns0();
int a1tnl0();
int a1tnlk();
int a1tgvo();
int a1tgvn();
int a1tgvf();
int a1tgvc();
int a1tgvb();
int a1tgv8(const int* level);
int a1tgv7(const int* level, const int* kase, const int* list, const int* sortie);
int a1tgv6(const int* swit, const int* vcre, const int* list, const int* jele);
int a1tgv4(const int* swit, const int* vcre, const int* list);
int a1tgv3(const int* swit, const int* view_case, const int* other_case, const int* vcre);
// Steps: the auxiliary view on the fold line of its first variable, beside the point of its
// second; the copy of the view of "VAR_VIEW"; the view of the plane of "PLN_NEW1".
int a1tcva(const int* fold_id, const int* point_id);
int a1tcvi();
int a1tcv3();
int a1tcv6();
// Steps of the view panels: the name and identifier of a new view; the current view's drafting
// records handed to the dialogue; why a view is not deleted; the cut options of a section; the
// end of the tree table of a dialogue variable.
int a1tgid();
int a1tgpr(const int* records_id);
int a1tgms(const int* refused_id);
int a1tgg4(const int* levels_id);
int a1tgde(const int* table_id);
// The view parameters of panel 20 the user changed, applied to the current view.
int a1tgap(const int* laec_id);
// The view texts of panel 7 the user changed, applied to the current view.
int a1tga7();
// The directions of a view positioned by two selected lines: the first line's data, then the
// viewing direction of the second line's window.
int a1tgcs();
int a1tgcr();
// The "Update Views" list of the user panel.
int a1tius();
// Highlights (flag 1) or not (0) an element in the visualisation; the first argument is not read.
int a1tish(const int* mode, const int* element, const int* flag, int* ier);
// A gap of a callout element between two limit points; all gaps of the callout removed.
int a1tgc0();
int a1tgc1();
// The callout operation or the mode chosen on the plane's actions panel; the frame's display
// choices from the current view's frame.
int a1tgp0();
int a1tgf0();
// View selection and activation: what a pick in the drawing names (code, and state 2 when a view
// was made current) as a step on the selection, result and event variables; a view announced to
// the visualisation (mode 1 "VUE_CREE", else "VAR_VIEW").
int a1sg99(const int* element, int* code, int* state, int* ier);
int a1tg99(const int* selection, const int* result, const int* event);
int a1sg20(const int* mode, int* ier);
// The views whose callout shows the plane of a view (two new stacks, 0 when none), their callouts
// made again (mode 1) or removed, and one view's callout made again (mode 1) or removed.
int a1sgp0(const int* view, int* count, int* views, int* kinds, int* ier);
int a1sgp1(const int* mode, const int* plane, const int* count, const int* views, const int* kinds, int* ier);
int a1sgp2(const int* mode, const int* view, int* ier);
// The frame's show (1) and no-show (2) choices; the step that offers them from the view's frame.
int a1sg34(const int* which, int* ier);
int a1tg34();
// The frame of the current view shown, the frame function's picks handed over.
int a1tg30();
int a1tg31();
int a1tg32();
int a1tnf0();
// The arrows of a cut's definition.
int a1tg50(const int* levels, const int* reference, const int* arrow_dir);
int a1tg51(const int* arrow_pick, const int* pile_cut, const int* arrow_dir, const int* arrow_dr);
int a1tg52(const int* distance, const int* arrow_dr);
int a1tg53(const int* arrow_dr);
int a1tg54(const int* arrow_dr, const int* info);
// Steps of the levels and attributes panels.
int a1tg68();
int a1tg67();
int a1tg60();
int a1tg61();
int a1tg65();
int a1tg66();
int a1tg63(const int* group_id);
int a1tg62(const int* group_id);
int a1tg64();
// Steps of the switches panel.
int a1tg14();
int a1tg12();
int a1tg13();
int a1tg10();
int a1tg09();
// The current-view panel (7): built, filled from the view's identification text, and the step
// that fills it for TEXT "Modify".
int a1tav5();
int a1siv5(const int* unused, int* ier);
int a1tiv5();
// Callbacks that undo what a segment, panel or item showed when it is left.
int a1tbvu();
int a1tbv9();
int a1tbv5();
int a1tbf0();
int a1tbus();
int a1tbvd();
int a1tbv2();
int a1tbvs();
int a1tbva();
int a1tbs0();
int a1tbv8();
int a1tbvm();
// Predicates: the view in work has an identification text; the view-selection branch ends.
int a1tzt0();
int a1tzp0();
// The view in work computed again, and the user told.
int a1tcv0();
// The update user panel: built or shown, its confirming choice offered while the list holds
// lines, and the needs of computing the listed views.
int a1tcus();
int a1tcp1();
int a1tcp2();
int a1tcid();
// The view picked, or the current view, added to the choice of the update list.
int a1tsvu();
int a1tscu();
// The view parameters panel (20): built hidden, or filled again once it stands.
int a1tavp(const int* affi_prm, const int* laec);
// Selection steps: the section profile of the picked elements, the arrow direction reversed, the
// filter or setup chosen copied into its choice variable.
int a1tsv0();
int a1tsia();
int a1tl8u();
int a1tl7u();
int a1ts7u();
// The callout of the view in work drawn in the view picked, once checked that it may show it.
int a1ttc0(const int* case_id, const int* selector);
int a1tcc0(const int* case_id, const int* selector);
// The view of a sheet-metal part in the plane of its flat pattern, at the position indicated.
int a1tcvu();
// Predicates of the sheet-metal kind: the part is picked first (A1TZSM), or the view is placed
// at once (A1TZSA).
int a1tzsm();
int a1tzsa();
// The 2D extent of a stack of drafting elements (lines, circles, drafting curves): found 1 when one
// contributed; arcs are boxed whole when the reference element's workspace faces the plane.
int a1senc(const int* model, const int* list, const int* reference, int* found, double* lower, double* upper,
           int* ier);
// Steps: the plane of the window picked in "SELWIN", the plane of the window or principal plane
// named in "SELNAME" (both chosen in "PLN_NEW1"), and the part of "WALL_FP" sorted into "FLATPAT"
// or "FIX_WALL".
int a1tspc();
int a1tsp1();
int a1tshx();
// Step: the section profile of "LIST_ELT" drawn anew, its reference and unit arrow direction
// written back to "REFERNCE" and "AROW_DIR".
int a1tse0();
// Step: the filter picked in "JFILTER" given to the first view of the current plane.
int a1ts8u();

// View scale, rotation, switch-list, lock and drop steps.
int a1tmz1();
int a1tmz0();
int a1tmsf();
int a1tmr1();
int a1tmri();
int a1tmr0();
int a1tmr3();
int a1tmr2();
int a1tmv5();
int a1tmv4();
int a1tmv1();
int a1tmv0();
// Changing the plane of a view; the normal arrow of the plane being defined.
int a1smp0(const int* mode, int* ier);
int a1tmp0();
int a1tmp1();
int a1tmp2();
int a1tepl();
int a1tfls();
int a1tfl1();
int a1tdpl();
// The identification fields for the view in work; the update marks of the views of the user list.
int a1tli1();
int a1teus();
// The identification records of the view in work from the drafting standard.
int a1tmv3();
// The link of the current view to the model element it shows, reported or made.
int a1tg96();
// The picks of space elements handed on to "ELTRENDU"; the last element of "LIST_ELT" taken out
// again when it is in the profile stack.
int a1tml1();
int a1tme0();
// The 3D element, the primitive (the second step settles a choice between two) and the edge
// behind a drawn element, into "ELTRENDU", "PRMRENDU" and "EDGRENDU".
int a1tml2();
int a1tmi1();
int a1tmi2();
int a1tme1();
// The face behind a drawn element, chosen by its edge's face classes or by a second pick; the
// solid behind a drawn element.
int a1tmu3();
int a1tmu1();
int a1tmu2();
int a1tms1();
// The attributes of the element picked for the chosen level read into the attributes panel, or
// written onto it from the panel; "ALOC_DRE" the view's record copy the step keeps.
int a1tmv6(const int* selection, const int* aloc_dre);
// The link from the face picked in "FSUR_DR1" to the centre of the profile's points, its
// elements kept on the profile stack.
int a1tslk();
// A point from a view's own coordinates to the draft (mode 1) or back (mode 2) by the view's angle
// in degrees, scale and origin; the mirror flag plays no part.
int a1smf1(const int* mode, const double* angle, const double* scale, const double* origin, const double* point,
           double* out, int* ier);
// Predicates of the branches: the level count in "NIVEAUX0" and the arrow direction, the
// temporary line, the identification of a view, the callout of the view in work and its points,
// the events of the view list, the move and filter declarations, the special plane service.
int a1tzve(const int* niveaux0);
int a1tzvc(const int* niveaux0);
int a1tzva(const int* niveaux0, const int* arrow_dr);
int a1tzv9(const int* niveaux0);
int a1tzv8(const int* variable);
int a1tzv7();
int a1tzv3();
int a1tzp1();
int a1tzc1();
int a1tzc0();
int a1tzc3();
int a1tzc2();
int a1tz94(const int* event_c3, const int* event_c1);
int a1tz93(const int* event_c3, const int* entie_c1);
int a1tz98();
int a1tz99();
int a1tzfv();
int a1tzfv1();
int a1tzfd();
// The frame of the current view shown and hidden as its outline; a recorded grip pick applied.
int a1tmf8();
int a1tmf9();
int a1tmf4();
int a1tmf1(const int* ptd_pos1, const int* ptd_pos2);
// The frame made infinite on a yes; a side of its outline picked, then moved to a point; a point
// or a side picked in another view handed on.
int a1tmf5(const int* infinite);
int a1tmf2(const int* cadre);
int a1tmf3(const int* cadre, const int* ptd_pos3);
int a1tmf6(const int* var_view, const int* ptd_pos1, const int* suite001, const int* c0m_ptd1);
int a1tmf7(const int* var_view, const int* cadre, const int* suite001);
// The text of the view's callout, or its two points, moved to picked positions.
int a1tmc0();
// The detail view's clipping circle around the elements the face picked in "FSUR_DR0" gives in
// the view of "VAR_VIEW", its two points added to "PROF_LST".
int a1tlk0();

// The dressing panels (18 and 19) built hidden, then defined.
int a1tav6(const int* affi_drs);
// The callout panel (9) built for the case its variable holds, left shown in cases other than
// 2, 6 and 8.
int a1tac0(const int* cas_plan);
// The detail view's profile list handed to its display.
int a1tald();
// The callout action states for the case its variable holds.
int a1tic0(const int* cas_plan);
}  // extern "C"

namespace viewgen {

// The model the module works on: the current one.
inline constexpr int kModel = 1;

// The dialogue-access block: a variable's key and id, and the value descriptor of one read or
// write. One instance serves every step of the module.
struct DialogueAccess {
    double real = 0;
    int auxiliary = 0;
    int position = 0;
    int kind = 0;
    int integer = 0;
    int text_len = 0;
    int id = 0;
    int key_len = 0;
    int panel_attribute = 0;
    int second = 0;
    char key[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    char text[80] = {};
    int work[7] = {};
};
DialogueAccess& a1sapi();

// The parameters of one pending error, as the host's parameter call takes them.
struct MessageBlock {
    double reals[12] = {};
    int error = 0;
    int int_count = 0;
    int ints[12] = {};
    int real_count = 0;
    int text_count = 0;
    int text_lens[5] = {};
    char texts[5][80] = {};
};
MessageBlock& a1snls();

// The temporary elements and state of the frame modification.
struct FrameBlock {
    int words[32] = {};
    double points[4] = {};
};
FrameBlock& a1snlv();

// The user-panel table: descriptor, row count and the host table's handle.
struct UserPanelTable {
    int descriptor = 0;
    int rows = 0;
    int handle = 0;
};
UserPanelTable& a1usco();

// The views of the rows of "LST1" handed from one step to the next.
struct ViewHandOver {
    int count = 0;
    int stack = 0;
};
ViewHandOver& a1tdco();

// Numeric limits; the module reads only the first.
struct Limits {
    double values[7] = {1.0E-15, 1.0E-6, 1.0E35, 3.0E-8, 1.0E-9, 1.0E38, 1.0E-38};
    int words[8] = {};
    int last = 150;
};
const Limits& ordis();

// The idioms of the access block. Each gives the host call's result with its error in ier.
int look_up(const char* key, int* ier);          // the id of the variable into the block
int read_integer(const char* key, int* ier);     // the value into the block's integer value
int read_value(const int* id, int k, int* ier);  // value k of the current entry into the block
int write_integer(const char* key, int value, int* ier);
int has_value(const char* key, int* ier);        // the count into the block's integer value
int read_text(const char* key, int* ier);        // the text into the block's text and length
// The first count reals of a variable's row into out, found 1; found 0 and out untouched when it
// holds none.
int read_reals(const char* key, int count, double* out, int* found, int* ier);
int read_reals_by_id(const int* id, int count, double* out, int* found, int* ier);
// Appends a text row to a list variable (by its id), its pointer moved onto it.
int append_row(int list, std::string_view row, int* ier);
// Writes count reals to a variable, from position 1.
int write_reals(const char* key, const double* v, int count, int* ier);
// A mode or state variable's integer; one without a value counts as 1.
int state_of(const char* key, int* value, int* ier);
// Writes one text value of kind 3 (a name) or 4 (a text).
int write_text(const char* key, std::string_view text, int kind, int* ier);
int raise_event(const char* key, int* ier);

// The view's axis element when the word names one, 0 when it names none or another element.
int axis_element(const int* model, int elem);
// Reads the first count reals of an element's data.
int read_reals(const int* model, const int* elem, int count, double* out, int* ier);
// The section of the elements of a list variable (by its id) drawn anew into the profile display
// from "REFERNCE" and "AROW_DIR" (defaults (1, 0) and (0, 1)): the reference used and the
// section's arrow direction.
int redraw_section_profile(int list, double* reference, double* direction, int* ier);
// Erases the end points the section builder made for a path table, those after the first `done`
// records; done counts the records dealt with.
int erase_path_ends(int table, int* done, int* ier);
// Deletes an element with the host's error reporting suspended; never fails.
void delete_quietly(int elem);
// Takes an element off the display (it stays in the model), with the host's error reporting
// suspended; never fails. Element 0 is passed over.
void hide_quietly(int elem);
// Deletes the arrow of the variable (an id) quietly and resets the variable when it holds one.
int drop_indication_arrow(int arrow_dr, int* ier);
// Resets a dialogue variable.
int reset_variable(const char* key, int* ier);
// The view in "VAR_VIEW" and its callout type when "VAR_DRXE" says a drafting view is in work
// (type 0: not one, or no callout); is_drafting tells which.
int current_callout(int* view, int* type, bool* is_drafting, int* ier);

// The routine-name list of the dialogue program, in routine-number order.
extern const char* const kRoutineNames[300];

// The compiled dialogue program, built once.
const host::dialogue::Tables& program_tables();

}  // namespace viewgen
