#include <cstring>

#include "kxelib/cfg/cfg_int.h"

namespace {

CFG_SECTION* cfg__NewSection(const char* name, std::int32_t line) {
    CFG_SECTION record{};
    std::strncpy(record.name, name, kCfgNameLen - 1);
    record.line = line;
    record.params = otm_CreateTree(0, sizeof(CFG_PARAM), cfg__CompParams, nullptr);
    if (record.params == nullptr) {
        cfg__OutputError(0, CFG__TREE_ERROR);
        return nullptr;
    }
    auto* section = static_cast<CFG_SECTION*>(otm_AddObject(0, cfg__Sections, &record));
    if (section == nullptr) {
        otm_DeleteTree(0, record.params);
        cfg__OutputError(0, CFG__ADDT_ERROR);
    }
    return section;
}

}  // namespace

// Without a name: the section table with the unnamed default section, at the start of a first
// text. With a name: the first header names the default section; later ones add sections (a
// second text reopens an existing one).
KXX_CODE cfg__InitSection(int /*options*/, const char* name) {
    if (name == nullptr) {
        cfg__Sections = otm_CreateTree(0, sizeof(CFG_SECTION), cfg__CompSection, nullptr);
        if (cfg__Sections == nullptr) return cfg__OutputError(0, CFG__TREE_ERROR);
        cfg__Default = cfg__Section = cfg__NewSection("", cfg__Line);
        return cfg__Default != nullptr ? 0 : CFG_REPORTED;
    }
    if (cfg__Default != nullptr) {
        if (cfg__Default->params->count > 0) return cfg__OutputError(0, CFG_SECTION_MISSING);
        // The only record of the table so far: renaming it keeps the order.
        std::strncpy(cfg__Default->name, name, kCfgNameLen - 1);
        cfg__Default->line = cfg__StatementLine;
        cfg__Section = cfg__Default;
        cfg__Default = nullptr;
        return 0;
    }
    CFG_SECTION key{};
    std::strncpy(key.name, name, kCfgNameLen - 1);
    if (auto* existing = static_cast<CFG_SECTION*>(otm_GetObject(OTM_QUIET, cfg__Sections, &key))) {
        if (cfg__Source == 2) {
            cfg__Section = existing;
            return 0;
        }
        return cfg__OutputError(0, CFG_NOT_UNIQUE, static_cast<long>(cfg__StatementLine), name);
    }
    cfg__Section = cfg__NewSection(name, cfg__StatementLine);
    return cfg__Section != nullptr ? 0 : CFG_REPORTED;
}
