// The attribute list of a table from its description, the description kept in the host's store
// of texts under an item of the environment and the table, so that a table is described once.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/lists/lists.h"
#include "host/panel/panel.h"
#include "pdqryobj/descriptor_areas.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/view_description.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/field_widths.h"
#include "pdsqlcor/routine_trace.h"

namespace {

constexpr int kDescriptorImageAttributeListCache = 1993, kImageRoom = 11280, kMaxWords = 1410;
constexpr std::size_t kItem = 100;
using pdsql::width::kEnv;
using pdsql::width::kTable;

}  // namespace

extern "C" {

int dmqlpc(const int* code, const char* environment, const char* table, const int* capacity, char* names, int* types,
           int* lengths, int* count, int* ier, std::size_t environment_len, std::size_t table_len,
           std::size_t names_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMQLPC");
    pdsql::Trace t(block);
    *ier = 0;
    *count = 0;
    char env[kEnv], tab[kTable], object[kTable + 1], item[kItem];
    host::copy_out({environment, std::min(environment_len, kEnv)}, env, kEnv);
    host::copy_out({table, std::min(table_len, kTable)}, tab, kTable);
    const std::string_view table_name = host::rtrim({tab, kTable});
    host::copy_out(std::string(table_name) + "I", object, sizeof object);
    const int item_code = 511;
    int word = 0;
    if (dmqcii(&item_code, &word, env, "C_QLMA  ", object, "U", "DESCRIBE", item, ier, kEnv, 8, sizeof object, 1, 8,
               kItem))
        return t.failed(*ier);

    unsigned char* image = pdqry::descriptor_areas().dmcfda;
    const int mode = 0;
    int index = 0, words = 0, absent = 0;
    char handle[16];
    const void* base = host::table_anchor();
    if (dmqbre(&mode, item, base, &index, &words, handle, &absent, ier, kItem, sizeof handle)) return t.failed(*ier);
    if (absent == 0) {
        // A stored image never runs past the area it is copied into.
        const std::size_t n = std::min(host::panel::stored_text_bytes(words), sizeof pdqry::DescriptorAreas::dmcfda);
        std::memcpy(image, host::table_at<const unsigned char>(base, index, 8) + host::panel::kTextHeader, n);
    } else {
        int bytes = 0;
        const int room = kImageRoom;
        if (dmsatt(&kDescriptorImageAttributeListCache, env, tab, &room,
                   reinterpret_cast<char*>(image), nullptr, nullptr, &bytes, &pdsql::areas().dmcerr,
                   ier, kEnv, kTable, kImageRoom))
            return t.failed(*ier);
        const int size = std::min(bytes / 8 + 1, kMaxWords);
        char stored[60];
        int status = 0;
        if (dmqbwr(&mode, item, &size, stored, reinterpret_cast<const char*>(image), &status, ier, kItem,
                   sizeof stored, sizeof pdqry::DescriptorAreas::dmcfda))
            return t.failed(*ier);
    }

    const qdb::Sqlda* d = pdqry::da(image);
    const int described = std::clamp<int>(d->sqld, 0, pdqry::kAreaEntries);
    for (int i = 0; i < described; ++i) {
        const qdb::SqlVar& v = d->var[i];
        char buffer[pdqry::kDescribedName];
        int e = 0;
        if (!pdqry::described_name(v, buffer, &e)) return dberab(), *ier = e != 0 ? e : 16410, t.failed(*ier);
        const std::string_view name = host::rtrim({buffer, sizeof buffer});
        if (!(*code <= 0 ? name.starts_with("S_") : pdqry::list_admits(*code, name, table_name))) continue;
        // Columns past the capacity are counted, not stored.
        if (++*count > *capacity || std::size_t(*count) * kTable > names_len) continue;
        host::copy_out(name, names + std::size_t(*count - 1) * kTable, kTable);
        types[*count - 1] = v.sqltype;
        lengths[*count - 1] = v.sqllen;
    }
    return t.ok();
}

}  // extern "C"
