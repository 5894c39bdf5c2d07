#include <cstring>

#include "kxelib/cfg/cfg_int.h"

namespace {

void cfg__StartText(const char* text, int source) {
    cfg__Text = cfg__Position = cfg__RecordStart = cfg__TokenStart = text;
    cfg__Line = cfg__StatementLine = 1;
    cfg__Source = source;
}

// Puts back the dictionary that was current before the parse, and lets go of the file.
void cfg__EndParse(const DDF* previous) {
    ddf__Current = previous;
    ddf__ClearTFCache();
    cfg__CloseFile();
    cfg__Text = cfg__Position = cfg__RecordStart = cfg__TokenStart = nullptr;
}

}  // namespace

KXX_CODE cfg_ParseFile(int options, const DDF* dictionary, const char* source,
                       const char* second_text, std::int32_t* model) {
    MDA_MODEL_INFO info{};
    if (KXX_CODE rc = mda_GetModelDefaults(0, &info); rc != 0) return rc;
    if (dictionary == nullptr) return cfg__OutputError(0, CFG_INVALID_DDF);

    OTM_TREE* entities = otm_CreateTree(0, sizeof(CFG_ENTREC), cfg__CompEnts, nullptr);
    if (entities == nullptr) return cfg__OutputError(0, CFG__TREE_ERROR);
    info.ddf = dictionary;
    info.page_buffers = 2;
    info.page_size = 8192;
    info.user_data = entities;
    int number = 0;
    if (mda_AllocateModel(0, &info, &number) != 0) {
        otm_DeleteTree(0, entities);
        return cfg__OutputError(0, CFG_MODEL_ALLOC_ERROR);
    }
    *model = number;
    if (cfg__Models == nullptr) {
        cfg__Models = olm_CreateList(0, sizeof(std::int32_t), kCfgItemsPerBlock, nullptr);
        if (cfg__Models == nullptr) return cfg__OutputError(0, CFG__LIST_ERROR);
    }
    const std::int32_t registered = number;
    if (olm_AddObject(0, cfg__Models, OLM_LAST, &registered) == nullptr) {
        return cfg__OutputError(0, CFG__ADDL_ERROR);
    }

    // Whatever an abandoned parse left behind goes first.
    cfg__CloseFile();
    cfg__CleanConfig();
    const char* text = source;
    if (!(options & CFG_TEXT)) {
        if (KXX_CODE rc = cfg__ReadFile(source); rc != 0) return rc;
        text = cfg__FileBuffer;
    } else if (text == nullptr) {
        return cfg__OutputError(0, CFG_INVALID_NAME);
    }

    cfg__TextSize = std::strlen(text) + (second_text != nullptr ? std::strlen(second_text) : 0);
    const DDF* previous = ddf__Current;
    ddf__Current = dictionary;
    ddf__ClearTFCache();
    cfg__StartText(text, 1);
    KXX_CODE rc = cfg__ParseBuffer(0);
    if (rc == 0 && second_text != nullptr) {
        cfg__StartText(second_text, 2);
        rc = cfg__ParseBuffer(0);
    }
    if (rc != 0) {
        cfg__CleanConfig();
        cfg__EndParse(previous);
        return cfg__OutputError(0, CFG_PARSE_ERROR);
    }

    // An entity that cannot be made, or a walk that stops, fails the parse: no entity stays
    // half filled. A text that names no kind gives no entity and is no failure.
    KXX_CODE result = 0;
    const KXX_CODE setup = cfg__SetupModel(number, dictionary);
    if (setup == 0) {
        cfg__Struct = CFG_STRUCT_STATE{};
        if (mda_TraverseModel(0, number, cfg__ProcessModel) != 0) {
            result = cfg__OutputError(0, CFG_TRAVERSE_MODEL_ERROR, static_cast<long>(number));
            cfg__DiscardEntities(number);
        }
    } else if (setup != CFG_NO_ENTITIES && setup != CFG_ENT_WO_SECTION &&
               setup != CFG_INVALID_DEFAULT) {
        result = setup;
        cfg__DiscardEntities(number);
    }
    const KXX_CODE cleaned = cfg__CleanConfig();
    cfg__EndParse(previous);
    return result != 0 ? result : cleaned;
}
