// The drawing's table of update records (see update_records.h).
#include "host/drafting/update_records.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/internal.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"

using namespace host::model;

namespace {

constexpr std::size_t kUpdateRecordLen = 96;
constexpr std::size_t kUpdateNameAt = 27;  // 0-based start of the name

std::string update_record_name(const Model& m, int elem) {
    if (const auto id = element_identifier(m, elem)) return *id;
    const Word* r = record(m, elem);
    if (header(r).type == kind::kDraft && header(r).length >= kNameWords)
        return std::string(host::rtrim(get_text(block(r).first(kNameWords), 16)));
    return {};
}

void put_update_record(const Model& m, int elem, char type, std::vector<char>* out) {
    const std::size_t at = out->size();
    out->resize(at + kUpdateRecordLen, ' ');
    std::memcpy(out->data() + at, &elem, sizeof elem);
    (*out)[at + 4] = type;
    const std::string name = update_record_name(m, elem);
    std::memcpy(out->data() + at + kUpdateNameAt, name.data(), std::min(name.size(), kUpdateRecordLen - kUpdateNameAt));
}

}  // namespace

extern "C" {

int a10rvd(const int* n, int* handle, int* index, int* count, int* ier) {
    *handle = *index = *count = 0;
    if (int e = host::journal::enter("A10RVD")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    std::vector<char> records;
    for (int d = next_element(*m, 0, kind::kDraft); d != 0; d = next_element(*m, d, kind::kDraft)) {
        put_update_record(*m, d, 'D', &records);
        for (int v = next_element(*m, 0, kind::kView); v != 0; v = next_element(*m, v, kind::kView))
            if (header(record(*m, v)).owner == d) put_update_record(*m, v, 'V', &records);
    }
    if (records.empty()) return host::succeed(ier);
    const int kind = -int(kUpdateRecordLen), size = int(records.size() / kUpdateRecordLen);
    int table = 0, first = 0;
    if (altes(host::table_anchor(), &kind, &size, &first, &table, ier)) return host::kFailed;
    std::memcpy(host::table_data(table), records.data(), records.size());
    *handle = table;
    *index = first;
    *count = size;
    return host::succeed(ier);
}

}  // extern "C"
