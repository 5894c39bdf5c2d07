#include <cstdlib>

#include "kxelib/mda/mda_dir_int.h"

void mda__ReleaseModel(int model) {
    MDA_MODEL& m = mda__Model[model];
    if (m.backptr_table != nullptr) mda__FreeBackPtrs(0, model);
    if (m.directory != nullptr) {
        const int blocks = (m.last_covered + 1) / kMdaDirBlock;
        for (int b = 0; b < blocks && b < m.first_level_size; ++b) {
            if (!mda__IsReservedBlock(m.directory[b])) std::free(m.directory[b]);
        }
        std::free(m.directory);
        m.directory = nullptr;
    }
    m.last_covered = -1;
    m.next_number = 0;
    std::free(m.cache);
    m.cache = nullptr;
    if (m.tolerances != nullptr) otm_DeleteTree(0, m.tolerances);
    m.tolerances = nullptr;
    if (m.entity_lists != nullptr) mda_FreeEntityList(m.entity_lists);
    m.entity_lists = nullptr;
    if (m.paging != nullptr) dof_Close(0, m.paging);
    m.paging = nullptr;
}
