#include <cstdlib>
#include <cstring>

#include "kxelib/cfg/cfg_int.h"

// The last declaration of a parameter in a section wins with all its values.
KXX_CODE cfg__AddNode(int /*options*/, const char* name, const CFG_VALUE* value, int kind) {
    CFG_VALUE item{};
    switch (kind) {
        case -1:
            item.type = CFG_ITEM_EMPTY;
            break;
        case CFG_TK_INTEGER:
        case CFG_TK_REAL:
        case CFG_TK_STRING:
            item = *value;
            break;
        case CFG_TK_OPEN:
            item.type = CFG_ITEM_OPEN;
            break;
        case CFG_TK_CLOSE:
            item.type = CFG_ITEM_CLOSE;
            break;
        default:
            return cfg__OutputError(0, CFG__INVALID_TYPE, static_cast<long>(kind), name);
    }
    // The item owns its string from here; a failure frees it.
    auto fail = [&item](KXX_CODE code) {
        if (item.type == CFG_ITEM_STRING) std::free(item.value.s);
        return cfg__OutputError(0, code);
    };
    CFG_PARAM* param = cfg__FindParam(cfg__Section->params, name);
    if (param != nullptr && param != cfg__Param) {
        if (cfg__Source == 1) {
            cfg__OutputError(0, CFG_PARAM_REDEC, static_cast<long>(cfg__StatementLine), name);
        }
        cfg__FreeValues(param->values);
        param->line = cfg__StatementLine;
        param->used = 0;
    } else if (param == nullptr) {
        CFG_PARAM record{};
        std::strncpy(record.name, name, kCfgNameLen - 1);
        record.line = cfg__StatementLine;
        record.values = olm_CreateList(0, sizeof(CFG_VALUE), kCfgItemsPerBlock, nullptr);
        if (record.values == nullptr) return fail(CFG__LIST_ERROR);
        param = static_cast<CFG_PARAM*>(otm_AddObject(0, cfg__Section->params, &record));
        if (param == nullptr) {
            olm_DeleteList(0, record.values);
            return fail(CFG__ADDT_ERROR);
        }
    }
    cfg__Param = param;
    if (olm_AddObject(0, param->values, OLM_LAST, &item) == nullptr) {
        return fail(CFG__ADDL_ERROR);
    }
    return 0;
}
