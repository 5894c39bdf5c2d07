#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "kxelib/cfg/cfg_int.h"

namespace {

// A text for the caller (std::free), or none when empty.
char* cfg__HandOver(const std::string& text) {
    if (text.empty()) return nullptr;
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The tables and the sections' lists, released on every way out.
void cfg__DropTables(OTM_TREE* option_table, OTM_TREE* section_table) {
    if (section_table != nullptr) {
        section_table->cursor = 0;
        while (auto* section = static_cast<CFG_CMDSECTION*>(otm_CycleTree(0, section_table))) {
            if (section->assignments != nullptr) olm_DeleteList(0, section->assignments);
            section->assignments = nullptr;
        }
        otm_DeleteTree(0, section_table);
    }
    if (option_table != nullptr) otm_DeleteTree(0, option_table);
}

void cfg__ReadCommandLine(std::int32_t argc, const char* const* argv, OTM_TREE* option_table,
                          OTM_TREE* section_table, std::string* config, std::string* other) {
    for (std::int32_t i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg == nullptr) continue;
        if (arg[0] != '-') {
            if (!other->empty()) *other += ' ';
            *other += arg;
            continue;
        }
        CFG_OPTION key{arg + 1, nullptr, 0, nullptr};
        const auto* option =
            option_table
                ? static_cast<const CFG_OPTION*>(otm_GetObject(OTM_QUIET, option_table, &key))
                : nullptr;
        // An option without a value after it is passed over.
        if (option == nullptr || i + 1 >= argc || argv[i + 1] == nullptr) continue;
        const CFG_CMDSECTION section_key{option->section, nullptr};
        auto* section =
            static_cast<CFG_CMDSECTION*>(otm_GetObject(OTM_QUIET, section_table, &section_key));
        if (section != nullptr && section->assignments == nullptr) {
            section->assignments =
                olm_CreateList(0, sizeof(CFG_ASSIGN), kCfgAssignPerBlock, nullptr);
        }
        if (section != nullptr && section->assignments != nullptr) {
            const CFG_ASSIGN assignment{option->field, argv[i + 1], option->type};
            olm_AddObject(0, section->assignments, OLM_LAST, &assignment);
        }
        ++i;
    }

    if (section_table == nullptr) return;
    section_table->cursor = 0;
    while (auto* section = static_cast<CFG_CMDSECTION*>(otm_CycleTree(0, section_table))) {
        if (section->assignments == nullptr) continue;
        *config += section->name;
        *config += ':';
        for (OLM_NODE* node = section->assignments->first; node; node = node->next) {
            const auto* a = static_cast<const CFG_ASSIGN*>(olm_Object(node));
            const bool quoted = a->type == DDF_FSTRING || a->type == DDF_VSTRING;
            *config += a->field;
            *config += '=';
            if (quoted) *config += '"';
            *config += a->value;
            if (quoted) *config += '"';
            *config += ';';
        }
    }
}

}  // namespace

// "-option value" becomes "field=value;" in the section of the field, the sections in name
// order; every other argument goes to the second text. Nothing is reported: unknown options are
// passed over and the parser judges the values. The texts grow as needed rather than being cut;
// memory for them that cannot be had is MALLOC_ERROR, with neither text handed out.
KXX_CODE cfg_ProcessCommandLine(int options, std::int32_t argc, const char* const* argv,
                                const DDF* dictionary, char** config_text, char** other_args) {
    *config_text = nullptr;
    *other_args = nullptr;
    if (argv == nullptr || dictionary == nullptr) return 0;
    OTM_TREE* option_table = nullptr;
    OTM_TREE* section_table = nullptr;
    cfg__BuildTables(options, dictionary, &option_table, &section_table);
    std::string config, other;
    bool complete = true;
    try {
        cfg__ReadCommandLine(argc, argv, option_table, section_table, &config, &other);
    } catch (const std::bad_alloc&) {
        complete = false;
    }
    cfg__DropTables(option_table, section_table);
    if (!complete) return cfg__OutputError(0, CFG_MALLOC_ERROR);
    *config_text = cfg__HandOver(config);
    *other_args = cfg__HandOver(other);
    return 0;
}
