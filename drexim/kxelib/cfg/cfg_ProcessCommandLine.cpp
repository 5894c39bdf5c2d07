#include <cstdlib>
#include <cstring>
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

}  // namespace

// "-option value" becomes "field=value;" in the section of the field, the sections in name
// order; every other argument goes to the second text. Nothing is reported: unknown options are
// passed over and the parser judges the values. The texts grow as needed rather than being cut.
KXX_CODE cfg_ProcessCommandLine(int options, std::int32_t argc, const char* const* argv,
                                const DDF* dictionary, char** config_text, char** other_args) {
    *config_text = nullptr;
    *other_args = nullptr;
    if (argv == nullptr || dictionary == nullptr) return 0;
    OTM_TREE* option_table = nullptr;
    OTM_TREE* section_table = nullptr;
    cfg__BuildTables(options, dictionary, &option_table, &section_table);

    std::string other;
    for (std::int32_t i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg == nullptr) continue;
        if (arg[0] != '-') {
            if (!other.empty()) other += ' ';
            other += arg;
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

    std::string config;
    if (section_table != nullptr) {
        section_table->cursor = 0;
        while (auto* section = static_cast<CFG_CMDSECTION*>(otm_CycleTree(0, section_table))) {
            if (section->assignments == nullptr) continue;
            config += section->name;
            config += ':';
            for (OLM_NODE* node = section->assignments->first; node; node = node->next) {
                const auto* a = static_cast<const CFG_ASSIGN*>(olm_Object(node));
                const bool quoted = a->type == DDF_FSTRING || a->type == DDF_VSTRING;
                config += a->field;
                config += '=';
                if (quoted) config += '"';
                config += a->value;
                if (quoted) config += '"';
                config += ';';
            }
            olm_DeleteList(0, section->assignments);
            section->assignments = nullptr;
        }
    }
    if (option_table != nullptr) otm_DeleteTree(0, option_table);
    if (section_table != nullptr) otm_DeleteTree(0, section_table);
    *config_text = cfg__HandOver(config);
    *other_args = cfg__HandOver(other);
    return 0;
}
