#pragma once
// DETLSPC, the detail space: the monitor of the function "DETAIL SPACE", its menus and its
// commands. The host calls fdet3d by name, d3topx as the operation exit, and the detail-list
// builders d3talb1 and d3talb.
#include <cstddef>

extern "C" {

// The monitor, its menus, the MANAGE and MODIFY groups, the operation exit and the return to
// the model space.
void fdet3d();
int d3tmnu();
int d3tman();
int d3tmov();
int d3topx(int* answer);
int d3trst();

// DITTO and the detail-list builders (command of 8 characters; the table is addressed from base
// at offset, five words an entry).
int d3tdit();
int d3talb1(const char* command, int* count, int* base, int* offset, int* handle, std::size_t command_len);
int d3talb(int* count, int* base, int* offset, int* handle);

// COPY: the last copy stays pending for MODIFY.
int d3tcop();

// UPDATE (MANAGE): a detail brought up to date from its library or the database.
int d3tupd();
// REPLACE (MANAGE): dittos made to place another detail.
int d3trep();
// RENAME (MANAGE): a detail's identifier and comment.
int d3tren();
// ANALYZE (MANAGE), its report in zone 3 and the zone's line routine.
int d3tana();
int d3tzaf();
int d3tza2(const int* line);
// DROP (MANAGE), and its list of the details that can be dropped (five words each, from base at
// offset; 1 when it cannot be made).
int d3tdrp();
int d3tald(int* count, int* handle, int* offset, const int* base);

// EXPLODE: dittos replaced by the geometry they place.
int d3texp();

// MODIFY's transformations: 0 when an item of menu 6 was picked, 1 for another menu.
int d3ttra();
int d3trot();
int d3tsca();
int d3tsym();

// CREATE and CHANGE.
int d3tcre();
int d3tchg();

// DELETE, its list of candidates (details with dittos in used mode, else without) and the return
// to the model space when the open detail is deleted.
int d3tdel();
int d3tale(int* count, int* base, const int* used, int* offset, int* handle);
int d3tres();

// VERIFY, and its highlighting of the dittos of a detail (0: of every detail) in a scope (1: the
// current workspace, else every workspace), of a scale (0: a scale other than 1).
int d3tvrf();
int d3thld(const int* detail, const int* scope, const int* extra);
int d3thls(const int* detail, const int* scope, const double* scale);

// LAYER, and its highlighting of the dittos of a detail on a layer in a scope (0: some were
// found, 1: none).
int d3tlay();
int d3thln(const int* detail, const int* scope, const int* layer);

// TRANSFER: elements of the workspace moved into a detail; the choice or creation of that detail
// (0 ready, 1 a menu was picked, 2 go on with the last one), the declaration that shows the
// REPLACE/DUPLICAT menu.
int d3ttrf();
int d3tcdt(const int* continuation, int* detail, char* name, int* existing, std::size_t name_len);
int d3tkdg(int* value);

}  // extern "C"
