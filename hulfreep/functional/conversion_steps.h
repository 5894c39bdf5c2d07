#pragma once
// The steps the conversions of functional plates and members into free parts share: the
// object layer's "DELTA" switched off and back, the change word of a converted part, the
// identifier data of the old part, and the material that the new part takes.
#include "host/callconv.h"

namespace hulfreep {

inline constexpr int kWithGeometry = 1;

// "DELTA" set to 0, its previous value kept until it is put back.
struct DeltaSwitch {
    int previous = 0;
    bool held = false;
};
int delta_off(DeltaSwitch* d, int* ier);
// Puts "DELTA" back unless the object layer says the restore is skipped; restored tells.
int delta_back(DeltaSwitch* d, bool* restored, int* ier);
void delta_back_quietly(DeltaSwitch* d) noexcept;
// The change word "KVF2FREE" on a part (of a class, 8 characters) made by a conversion.
int mark_free(const int* model, int part, const char* cls, int* ier);

// The "INT_IDEN" data of a part (flag 1 when it has some, with its 16-character text) and its
// identifier with its length.
struct Identifier {
    int flag = 0;
    host::Fixed<16> short_text;
    host::Fixed<72> long_text;
    int length = 0;
};
int identifier_data(const int* model, int part, Identifier* id, int* ier);

// The material of the old part mapped to the new part's type (type_name, 72 characters): the
// first mapping row whose functional material is the old part's gives the new one; with none a
// console line says so. An unreadable material counts as none.
int take_material(const int* model, int old_part, int new_part, const char* type_name, int* ier);

}  // namespace hulfreep
