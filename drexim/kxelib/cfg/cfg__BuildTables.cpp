#include "kxelib/cfg/cfg_int.h"

// A section per kind, and an option per named field of each kind; among fields sharing an option
// name the first in dictionary order owns it.
KXX_CODE cfg__BuildTables(int /*options*/, const DDF* dictionary, OTM_TREE** option_table,
                          OTM_TREE** section_table) {
    const DDF* previous = ddf__Current;
    ddf__Current = dictionary;
    ddf__ClearTFCache();
    *option_table = otm_CreateTree(0, sizeof(CFG_OPTION), cfg__CompOptions, nullptr);
    *section_table = otm_CreateTree(0, sizeof(CFG_CMDSECTION), cfg__CompCmdSections, nullptr);
    for (int tfi = 0; tfi < dictionary->tf_count && *option_table && *section_table; ++tfi) {
        const char* kind = dictionary->ent_names[tfi];
        const CFG_CMDSECTION section{kind, nullptr};
        otm_AddObject(0, *section_table, &section);
        const DDF_FIELD* first = dictionary->fld_data + dictionary->fld_indices[tfi];
        for (int j = 0; j + 1 < dictionary->ent_fldcnts[tfi]; ++j) {
            const DDF_FIELD& field = first[j];
            if (field.name_index < 0 || field.name_index >= dictionary->fld_name_count) continue;
            const char* name = dictionary->fld_names[field.name_index];
            const char* desc = field.desc_index > 0 && field.desc_index < dictionary->fld_desc_count
                                   ? dictionary->fld_descs[field.desc_index]
                                   : "";
            const CFG_OPTION option{*desc != '\0' ? desc : name, name, field.type, kind};
            otm_AddObject(0, *option_table, &option);
        }
    }
    ddf__Current = previous;
    ddf__ClearTFCache();
    return 0;
}
