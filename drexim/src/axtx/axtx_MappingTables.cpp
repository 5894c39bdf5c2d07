// Mapping trees: building from the table files, look-up with the report of missing values, and
// external-reference names.
#include <strings.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "axtx/axtx_map.h"
#include "kxelib/cfg/cfg.h"
#include "kxelib/mpm/mpm.h"

OTM_TREE* axtx_ColorTable = nullptr;
OTM_TREE* axtx_LineTypeTable = nullptr;
OTM_TREE* axtx_LineWidthTable = nullptr;
OTM_TREE* axtx_CharacterFontTable = nullptr;
OTM_TREE* axtx_LayerTable = nullptr;
OTM_TREE* axtx_PatternTable = nullptr;
OTM_TREE* axtx_ColorWidthTable = nullptr;

namespace {

enum Member { kInt, kDouble, kText };

// How the rows of a kind are laid out and reported.
struct Shape {
    Member velka;
    Member exchange;
    std::size_t row;       // row size
    std::size_t exchange_at;  // offset of the DXF member (the host member is at 0)
    KXX_CODE import_miss;  // message of a missing DXF value, 0 for none
    KXX_CODE export_miss;  // message of a missing host value, 0 for none
    KXX_CODE xref;         // message of an external-reference name on an import, 0 for none
};

const Shape* ShapeOf(MDA_TF kind) {
    static const Shape kColor{kInt, kInt, 8, 4, AXTX_DXF_COLOR_NOT_FOUND,
                              AXTX_VELKA_COLOR_NOT_FOUND, 0};
    static const Shape kWidth{kInt, kDouble, 16, 8, AXTX_DXF_WIDTH_NOT_FOUND,
                              AXTX_VELKA_WIDTH_NOT_FOUND, 0};
    static const Shape kLineType{kInt, kText, 16, 8, AXTX_DXF_LINETYPE_NOT_FOUND,
                                 AXTX_VELKA_LINETYPE_NOT_FOUND, AXTX_XREF_LINETYPE_FOUND};
    static const Shape kLayer{kInt, kText, 16, 8, AXTX_DXF_LAYER_NOT_FOUND,
                              AXTX_VELKA_LAYER_NOT_FOUND, AXTX_XREF_LAYER_FOUND};
    static const Shape kFont{kText, kText, 16, 8, AXTX_DXF_FONT_NOT_FOUND,
                             AXTX_VELKA_GRAPHISM_NOT_FOUND, AXTX_XREF_FONT_FOUND};
    static const Shape kPattern{kText, kText, 16, 8, AXTX_DXF_FONT_NOT_FOUND,
                                AXTX_VELKA_GRAPHISM_NOT_FOUND, AXTX_XREF_PATTERN_FOUND};
    static const Shape kColorWidth{kInt, kInt, 8, 4, 0, 0, 0};
    switch (kind) {
        case AXTX_TF_COLOR: case AXTX_TF_INT_INT: return &kColor;
        case AXTX_TF_LINE_WIDTH: case AXTX_TF_INT_DOUBLE: return &kWidth;
        case AXTX_TF_LINE_TYPE: case AXTX_TF_INT_STRING: return &kLineType;
        case AXTX_TF_LAYER: return &kLayer;
        case AXTX_TF_CHARACTER_FONT: case AXTX_TF_STRING_STRING: return &kFont;
        case AXTX_TF_PATTERN: return &kPattern;
        case AXTX_TF_COLOR_WIDTH: return &kColorWidth;
        default: return nullptr;
    }
}

// What a tree keeps beside its rows: the shape, the direction, the default row and the texts of
// the rows added for missing values.
struct TreeInfo {
    const Shape* shape;
    bool import;
    std::vector<char> first;  // the first row of the file
    std::vector<std::unique_ptr<char[]>> texts;
    // The values found for the small integer keys, which every entity mapped asks for: a row is
    // never removed nor changed once in the tree.
    static constexpr std::int32_t kLowKey = -1, kKeptKeys = 258;
    std::array<const void*, kKeptKeys> kept{};
    const void** Kept(Member key_member, const void* key) {
        if (key_member != kInt) return nullptr;
        std::int32_t k = 0;
        std::memcpy(&k, key, sizeof k);
        if (k < kLowKey || k >= kLowKey + kKeptKeys) return nullptr;
        return &kept[static_cast<std::size_t>(k - kLowKey)];
    }
};

const char* TextAt(const void* row, std::size_t at) {
    const char* text = nullptr;
    std::memcpy(&text, static_cast<const char*>(row) + at, sizeof text);
    return text;
}

int Compare(Member m, const void* key, const void* object, std::size_t at) {
    const char* a = static_cast<const char*>(key) + at;
    const char* b = static_cast<const char*>(object) + at;
    switch (m) {
        case kInt: {
            std::int32_t x, y;
            std::memcpy(&x, a, 4);
            std::memcpy(&y, b, 4);
            return x < y ? -1 : x > y;
        }
        case kDouble: {
            double x, y;
            std::memcpy(&x, a, 8);
            std::memcpy(&y, b, 8);
            return x < y ? -1 : x > y;
        }
        // DXF names (at 8) compare without case, as the file's tables do; host names with it.
        case kText:
            return at == 0 ? std::strcmp(TextAt(key, at), TextAt(object, at))
                           : ::strcasecmp(TextAt(key, at), TextAt(object, at));
    }
    return 0;
}
// Compare functions take no context: one per member type and offset.
int CmpInt0(const void* k, const void* o) { return Compare(kInt, k, o, 0); }
int CmpInt4(const void* k, const void* o) { return Compare(kInt, k, o, 4); }
int CmpDouble8(const void* k, const void* o) { return Compare(kDouble, k, o, 8); }
int CmpText0(const void* k, const void* o) { return Compare(kText, k, o, 0); }
int CmpText8(const void* k, const void* o) { return Compare(kText, k, o, 8); }

OTM_COMPARE CompareOf(Member m, std::size_t at) {
    if (m == kInt) return at == 0 ? CmpInt0 : CmpInt4;
    if (m == kDouble) return CmpDouble8;
    return at == 0 ? CmpText0 : CmpText8;
}

TreeInfo* Info(OTM_TREE* tree) { return static_cast<TreeInfo*>(tree->user); }

// The value of a member in the form the callers take: the address of a number, or the text.
const void* ValueAt(const void* row, Member m, std::size_t at) {
    if (m == kText) return TextAt(row, at);
    return static_cast<const char*>(row) + at;
}
// Stores a value given in that form into a row's member, copying a text into the tree.
void Store(TreeInfo* info, void* row, Member m, std::size_t at, const void* value) {
    char* slot = static_cast<char*>(row) + at;
    if (m == kInt) std::memcpy(slot, value, 4);
    if (m == kDouble) std::memcpy(slot, value, 8);
    if (m == kText) {
        const char* text = static_cast<const char*>(value);
        const std::size_t n = std::strlen(text) + 1;
        info->texts.push_back(std::make_unique<char[]>(n));
        std::memcpy(info->texts.back().get(), text, n);
        const char* copy = info->texts.back().get();
        std::memcpy(slot, &copy, sizeof copy);
    }
}

// Issues a missing-value message with its two arguments, each in its own form. A value of a
// drawing read that the table lacks takes the default: an import warns of it.
void Report(KXX_CODE code, Member key_member, const void* key, Member value_member,
            const void* value) {
    // A host value without a row (export) or a drawing's value the table lacks (import) takes
    // the table's default, said once: a warning, not a failure of the element.
    const bool exported = code == AXTX_VELKA_COLOR_NOT_FOUND || code == AXTX_VELKA_WIDTH_NOT_FOUND ||
                          code == AXTX_VELKA_LINETYPE_NOT_FOUND || code == AXTX_VELKA_LAYER_NOT_FOUND ||
                          code == AXTX_VELKA_GRAPHISM_NOT_FOUND;
    const bool import = code == AXTX_DXF_COLOR_NOT_FOUND || code == AXTX_DXF_WIDTH_NOT_FOUND ||
                        code == AXTX_DXF_LINETYPE_NOT_FOUND || code == AXTX_DXF_LAYER_NOT_FOUND ||
                        code == AXTX_DXF_FONT_NOT_FOUND || code == AXTX_DXF_PATTERN_NOT_FOUND;
    const KXX_CODE severity = exported || import ? MPM_WARNING : MPM_ERROR;
    auto issue = [&](auto a) {
        if (value_member == kInt) {
            mpm__SetError(MPM_ISSUENOW, code, severity, a, *static_cast<const std::int32_t*>(value));
        } else if (value_member == kDouble) {
            mpm__SetError(MPM_ISSUENOW, code, severity, a, *static_cast<const double*>(value));
        } else {
            mpm__SetError(MPM_ISSUENOW, code, severity, a, static_cast<const char*>(value));
        }
    };
    if (key_member == kInt) issue(*static_cast<const std::int32_t*>(key));
    else if (key_member == kDouble) issue(*static_cast<const double*>(key));
    else issue(static_cast<const char*>(key));
}

}  // namespace

KXX_CODE axtx__BuildAttributeTable(int options, const char* file, MDA_TF kind, OTM_TREE** tree) {
    const Shape* shape = ShapeOf(kind);
    if (shape == nullptr) return 0;
    std::int32_t model = 0;
    if (KXX_CODE code = cfg_ParseFile(0, &vlkatt_ddf, file, nullptr, &model); code != 0) {
        return code;
    }
    MDA_PTR ptr = 0;
    if (KXX_CODE code = cfg_GetConfigEntity(model, kind, &ptr); code != 0) return code;
    void* entity = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, ptr, &entity); code != 0) return code;
    const void* rows = static_cast<AXTX_ATT_ENTITY*>(entity)->table;
    std::size_t bytes = 0;
    if (rows != nullptr) mda_GetArraySize(MDA_GETSIZE_PLAIN, rows, &bytes);
    const std::size_t count = bytes / shape->row;
    // A table needs its default row, and every text of its rows.
    bool valid = count > 0;
    for (std::size_t i = 0; valid && i < count; ++i) {
        const char* row = static_cast<const char*>(rows) + i * shape->row;
        if ((shape->velka == kText && TextAt(row, 0) == nullptr) ||
            (shape->exchange == kText && TextAt(row, shape->exchange_at) == nullptr)) {
            valid = false;
        }
    }
    if (!valid) {
        mda_UnlockEntity(0, ptr);
        return CFG_NO_ENTITIES;
    }
    const bool import = (options & AXTX_MAP_IMPORT) != 0;
    auto info = std::make_unique<TreeInfo>();
    info->shape = shape;
    info->import = import;
    info->first.assign(static_cast<const char*>(rows), static_cast<const char*>(rows) + shape->row);
    OTM_TREE* t = otm_CreateTree(0, shape->row,
                                 import ? CompareOf(shape->exchange, shape->exchange_at)
                                        : CompareOf(shape->velka, 0),
                                 info.get());
    if (t == nullptr) {
        mda_UnlockEntity(0, ptr);
        return AXTX_MALLOC_ERR;
    }
    info.release();
    for (std::size_t i = 0; i < count; ++i) {  // an equal key keeps the first row
        otm_AddObject(0, t, static_cast<const char*>(rows) + i * shape->row);
    }
    // The parsed model stays for the run (the configuration parser keeps its entities in
    // memory): the rows' texts live in it.
    mda_UnlockEntity(0, ptr);
    *tree = t;
    return 0;
}

void axtx__DeleteAttributeTable(OTM_TREE** tree) {
    if (*tree == nullptr) return;
    delete Info(*tree);
    otm_DeleteTree(0, *tree);
    *tree = nullptr;
}

const void* axtx__GetXRefAttribute(OTM_TREE* tree, MDA_TF kind, const char* key) {
    TreeInfo* info = Info(tree);
    // The name of the innermost drawing: after the last mark. Going mark by mark would look up,
    // report and keep every longer remainder, and recurse once per mark of the key.
    const char* mark = nullptr;
    for (const char* at = std::strstr(key, "$0$"); at != nullptr; at = std::strstr(at + 3, "$0$")) {
        mark = at;
    }
    if (mark == nullptr || info->shape->xref == 0) {
        return ValueAt(info->first.data(), info->shape->velka, 0);
    }
    mpm__SetError(MPM_ISSUENOW, info->shape->xref, MPM_WARNING, key, mark + 3);
    return axtx__GetAttribute(AXTX_MAP_IMPORT, tree, kind, mark + 3);
}

namespace {
// A row holding the key in the member the tree compares; on the stack, as every attribute of
// every entity mapped is looked up through one.
struct ProbeRow {
    alignas(8) std::array<char, 16> bytes{};  // the widest row of every shape
    const char* data() const { return bytes.data(); }
};
static_assert(sizeof(char*) <= 8);
ProbeRow Probe(const TreeInfo& info, const void* key) {
    const Shape& s = *info.shape;
    const Member key_member = info.import ? s.exchange : s.velka;
    const std::size_t key_at = info.import ? s.exchange_at : 0;
    ProbeRow probe;
    if (key_member == kText) {
        std::memcpy(probe.bytes.data() + key_at, &key, sizeof key);
    } else {
        std::memcpy(probe.bytes.data() + key_at, key, key_member == kInt ? 4 : 8);
    }
    return probe;
}
}  // namespace

const void* axtx__GetAttribute(int, OTM_TREE* tree, MDA_TF kind, const void* key) {
    TreeInfo* info = Info(tree);
    const Shape& s = *info->shape;
    const Member key_member = info->import ? s.exchange : s.velka;
    const Member value_member = info->import ? s.velka : s.exchange;
    const std::size_t key_at = info->import ? s.exchange_at : 0;
    const std::size_t value_at = info->import ? 0 : s.exchange_at;
    const void** kept = info->Kept(key_member, key);
    if (kept != nullptr && *kept != nullptr) return *kept;
    const ProbeRow probe = Probe(*info, key);
    if (const void* row = otm_GetObject(OTM_QUIET, tree, probe.data())) {
        const void* value = ValueAt(row, value_member, value_at);
        if (kept != nullptr) *kept = value;
        return value;
    }
    // Missing: the default, reported once, and remembered under the key.
    const void* fallback = ValueAt(info->first.data(), value_member, value_at);
    if (info->import && key_member == kText && s.xref != 0) {
        fallback = axtx__GetXRefAttribute(tree, kind, static_cast<const char*>(key));
    }
    const KXX_CODE message = info->import ? s.import_miss : s.export_miss;
    if (message != 0 && kind != AXTX_TF_COLOR_WIDTH) {
        Report(message, key_member, key, value_member, fallback);
    }
    std::vector<char> row(s.row, 0);
    Store(info, row.data(), key_member, key_at, key);
    Store(info, row.data(), value_member, value_at, fallback);
    const void* added = otm_AddObject(0, tree, row.data());
    if (added == nullptr) return fallback;
    const void* value = ValueAt(added, value_member, value_at);
    if (kept != nullptr) *kept = value;
    return value;
}

int axtx__HasAttribute(OTM_TREE* tree, MDA_TF, const void* key) {
    const ProbeRow probe = Probe(*Info(tree), key);
    return otm_GetObject(OTM_QUIET, tree, probe.data()) != nullptr ? 1 : 0;
}

KXX_CODE axtx__ReadMappingTables() {
    const VLKCFG_GENERAL* g = axtx_CfgGeneral;
    if (g == nullptr) return mpm__SetError(MPM_ISSUENOW, AXTX_MISSING_CONFIGURATION, MPM_FATAL);
    const int options = axtx__CheckDirection("export") ? 0 : AXTX_MAP_IMPORT;
    const struct {
        const char* file;
        MDA_TF kind;
        OTM_TREE** tree;
        const char* name;
    } tables[] = {
        {g->color_table, AXTX_TF_COLOR, &axtx_ColorTable, "color_table"},
        {g->line_type_table, AXTX_TF_LINE_TYPE, &axtx_LineTypeTable, "line_type_table"},
        {g->character_font_table, AXTX_TF_CHARACTER_FONT, &axtx_CharacterFontTable,
         "character_font_table"},
        {g->layer_table, AXTX_TF_LAYER, &axtx_LayerTable, "layer_table"},
        {g->pattern_table, AXTX_TF_PATTERN, &axtx_PatternTable, "pattern_table"},
        {g->color_width_table, AXTX_TF_COLOR_WIDTH, &axtx_ColorWidthTable, "color_width table"},
    };
    for (const auto& t : tables) {
        if (t.file == nullptr && t.kind == AXTX_TF_COLOR_WIDTH) continue;
        if (t.file == nullptr ||
            axtx__BuildAttributeTable(options, t.file, t.kind, t.tree) != 0) {
            return mpm__SetError(MPM_ISSUENOW, AXTX_INVALID_TABLE, MPM_FATAL, t.name);
        }
    }
    return 0;
}
