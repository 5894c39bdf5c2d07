#pragma once
// What the ship graphic replacement asks of the framework beyond its lists: the type of a view
// (a10rit; 6003 an isometric view, 0 unless declared) and the symbols of the replaced ship parts
// (rtsyb3d: for each entry of the symbol object list, 16 bytes: object, status, class, the
// 120-byte symbol records declared for its object, appended to the symbol list). Each routine
// passes through the call journal under its name.
#include <cstddef>

extern "C" {

int a10rit(const int* model, const int* view, int* type, int* ier);
int rtsyb3d(const int* model, const int* objects, const int* joints, int* symbols, int* ier);
// The symbols of a 3D drawing: rtsyb3d1 as rtsyb3d on its symbol object list; rtbsywe, for each
// entry of the sub-plate status list (8 bytes: object, status; 0 = none), the records declared for
// its object with the entry at byte 12. The other arguments are not read.
int rtsyb3d1(const int* model, const int* objects, const int* links, const int* locations, int* symbols, int* ier);
int rtbsywe(const int* model, const int* objects, const int* subplates, const int* plane, const int* locations,
            const int* submap, int* symbols, int* ier);

}  // extern "C"

namespace host::extract {

inline constexpr int kIsometricView = 6003;
void set_view_type(int model, int view, int type);
// The number of symbol records an object gets (0 unless declared).
void set_ship_symbols(int model, int object, int count);
void reset_ship_views();

}  // namespace host::extract
