/*
 * Finds an entity by walking the current model's list of one type and form and comparing the text
 * at a byte offset in each record, without case. A name not found is no error: the result is 0 and
 * *found stays 0, so callers must test *found.
 */
#include <cctype>
#include <string>

#include "dxf/dxfi.h"
#include "kxelib/mda/mda_int.h"

namespace {
std::string Lower(const char* text) {
    std::string s(text != nullptr ? text : "");
    // tolower is undefined for negative values other than EOF, hence the cast for characters above
    // 127.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

KXX_CODE dxfi__FindByName(MDA_TF tf, std::size_t offset, const char* name, MDA_PTR* found) {
    *found = 0;
    const std::string key = Lower(name);
    // Another kind of model may hold a kind of the same type and form with another record.
    if (mda__CurModel == nullptr || !dxfi__IsDxfModel(mda__CurModelNum)) return 0;
    const DDF* dict = mda__CurModel->ddf;
    const int tfi = ddf_FindTF(dict->typeforms, dict->tf_count, tf);
    MDA_ENTITY_LIST* lists = mda__CurModel->entity_lists;
    if (tfi < 0 || lists == nullptr || lists->counts[tfi] <= 0) return 0;
    // The walk moves the list's own cursor, so a caller's walk over the same list loses its place.
    lists->cursors[tfi] = lists->heads[tfi];
    MDA_PTR ptr = 0;
    while (mda_CycleEntityList(lists, tfi, &ptr) == 0) {
        void* entity = nullptr;
        if (KXX_CODE rc = mda_LockEntity(0, ptr, &entity); rc != 0) return rc;
        // Compared before the unlock, as the entity's address is good only while it is locked.
        const bool match = Lower(static_cast<const char*>(entity) + offset) == key;
        if (KXX_CODE rc = mda_UnlockEntity(0, ptr); rc != 0) return rc;
        if (match) {
            *found = ptr;
            // Of several entities with the same name, the first in list order is taken.
            return 0;
        }
    }
    return 0;
}
