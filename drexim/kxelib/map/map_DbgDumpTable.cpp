#include <cstdlib>
#include <cstring>
#include <memory>

#include "kxelib/map/map_int.h"

namespace {
template <typename T>
using MapSnapshot = std::unique_ptr<T, decltype(&std::free)>;

// Every object of a tree or list in its order, copied, so that a stop half-way leaves no cycle
// open in the table.
template <typename T>
MapSnapshot<T> map__TreeArray(OTM_TREE* tree, int* count) {
    return {static_cast<T*>(otm_GetArray(0, tree, count)), &std::free};
}
MapSnapshot<MAP_OPERATION> map__Operations(OLM_LIST* list, int* count) {
    *count = 0;
    if (list == nullptr) return {nullptr, &std::free};
    return {static_cast<MAP_OPERATION*>(olm_GetArray(0, list, count)), &std::free};
}

// One parameter value: `debug` the listing's form, else the mapping file's.
bool map__DumpValue(std::FILE* out, const MAP_PARAM_VALUE& p, bool debug) {
    switch (p.kind) {
        case MAP_INTEGER:
            mpm_Fprintf(out, debug ? "%ld\n" : "%ld", static_cast<long>(p.value.integer));
            return true;
        case MAP_REAL:
            mpm_Fprintf(out, debug ? "%f\n" : "%f", p.value.real);
            return true;
        case MAP_ENUM:
            mpm_Fprintf(out, debug ? "%s\n" : "%s", mpm_GetMsgName(p.value.integer));
            return true;
        case MAP_BOOLEAN:
            mpm_Fprintf(out, debug ? "%s\n" : "%s", map__BoolText(p.value.integer, !debug));
            return true;
        default:
            return false;
    }
}

KXX_CODE map__InternalError() {
    return mpm__SetError(0, MAP_INTERNAL_ERR, kMapSeverity, "map_DbgDumpTable");
}

KXX_CODE map__DumpEnabled(std::FILE* out, OTM_TREE* enabled) {
    mpm_Fprintf(out, "\n**** Enabled mappings:\n");
    int entries = 0;
    const auto entry = map__TreeArray<MAP_ENABLED>(enabled, &entries);
    for (int e = 0; e < entries; ++e) {
        mpm_Fprintf(out, "\nDTF: %<DTF>\n", &entry.get()[e].dtf);
        int count = 0;
        const auto ops = map__Operations(entry.get()[e].operations, &count);
        for (int i = 0; i < count; ++i) {
            const MAP_OPERATION& op = ops.get()[i];
            const char* tail = " <FINAL MAPPING OPERATION>\n";
            if (op.next == MAP_CONDITIONAL_HEAD) {
                tail = " <CONDITIONAL HEADER>\n";
            } else if (op.mapping->function == nullptr) {
                tail = " <MAPPING LIST HEADER>\n";
            } else if (op.next != MAP_FINAL_OPERATION) {
                tail = "\n";
            }
            mpm_Fprintf(out, "  \"%s\"%s", op.mapping->name, tail);
            mpm_Fprintf(out, "      Next operation: %ld\n", static_cast<long>(op.next));
            if (op.target_model != 0) {
                mpm_Fprintf(out, "      Target model:  %d\n", op.target_model);
            } else {
                mpm_Fprintf(out, "      Target model:  Use default\n");
            }
            mpm_Fprintf(out, "      Options:  %s\n", (op.options & MAP_COMMIT) ? "COMMIT  " : "");
            if (op.nparams <= 0) continue;
            mpm_Fprintf(out, "      Parameters:\n");
            for (std::int32_t k = 0; k < op.nparams; ++k) {
                mpm_Fprintf(out, "          %s = ", mpm_GetMsgName(op.params[k].code));
                if (!map__DumpValue(out, op.params[k], true)) return map__InternalError();
            }
        }
    }
    return 0;
}

// The enabled operations as mapping-file statements: ` "first"="second","third"`, closed by
// ";" and, once closed, one statement per later operation of the kind.
KXX_CODE map__DumpFile(std::FILE* out, OTM_TREE* enabled) {
    mpm_Fprintf(out, "\n/* Ascii Mapping File*/\n");
    int entries = 0;
    const auto entry = map__TreeArray<MAP_ENABLED>(enabled, &entries);
    for (int e = 0; e < entries; ++e) {
        if (e > 0) mpm_Fprintf(out, ";\n");
        bool first = false;
        bool second = false;
        bool open = true;
        int count = 0;
        const auto ops = map__Operations(entry.get()[e].operations, &count);
        for (int i = 0; i < count; ++i) {
            const MAP_OPERATION& op = ops.get()[i];
            const char* name = op.mapping->name;
            if (!open) mpm_Fprintf(out, ";\n");
            if (first && second && open) {
                mpm_Fprintf(out, ",\"%s\"", name);
            } else if (!first || !open) {
                mpm_Fprintf(out, " \"%s\"", name);
            } else {
                mpm_Fprintf(out, "=\"%s\"", name);
            }
            (first ? second : first) = true;
            if (std::strstr(name, "improved") != nullptr) open = false;
            if (op.target_model != 0 && !second) {
                mpm_Fprintf(out, ", MODEL, 'model%d'", op.target_model);
                open = false;
            }
            if (op.options & MAP_COMMIT) mpm_Fprintf(out, ",%s", "COMMIT");
            for (std::int32_t k = 0; k < op.nparams; ++k) {
                mpm_Fprintf(out, ", MAP_PARAM, %s, ", mpm_GetMsgName(op.params[k].code));
                if (!map__DumpValue(out, op.params[k], false)) return map__InternalError();
            }
        }
    }
    mpm_Fprintf(out, ";\n");
    return 0;
}
KXX_CODE DbgDumpTableBody(int options, const MAP_TABLE* table) {
    if (table == nullptr) return 0;
    std::FILE* out = map__TraceFile;
    if (table->defined != nullptr && !(options & (MAP_DUMP_ENABLED_ONLY | MAP_DUMP_FILE_ONLY))) {
        mpm_Fprintf(out, "\n**** Defined mappings:\n");
        int count = 0;
        const auto defined = map__TreeArray<MAP_MAPPING>(table->defined, &count);
        for (int i = 0; i < count; ++i) {
            const MAP_MAPPING& m = defined.get()[i];
            if ((m.flags & MAP_HIDDEN) && !(options & MAP_DUMP_HIDDEN)) continue;
            map_DbgDumpMapping(0, table, m.name);
        }
    }
    if (table->enabled != nullptr && !(options & (MAP_DUMP_DEFINED_ONLY | MAP_DUMP_FILE_ONLY))) {
        if (KXX_CODE rc = map__DumpEnabled(out, table->enabled); rc != 0) return rc;
    }
    if (table->enabled != nullptr && !(options & (MAP_DUMP_DEFINED_ONLY | MAP_DUMP_ENABLED_ONLY))) {
        if (KXX_CODE rc = map__DumpFile(out, table->enabled); rc != 0) return rc;
    }
    return 0;
}
}  // namespace

KXX_CODE map_DbgDumpTable(int options, const MAP_TABLE* table) {
    return mpm__NoMemoryGuard(
        MAP_MALLOC_ERR, [&] { return DbgDumpTableBody(options, table); }, kMapSeverity);
}
