// The step of interaction that a dialogue answer makes final or undoes: akkept keeps the current
// model as it stands, refus brings back what akkept (or the start of the run) kept.
#include <algorithm>
#include <memory>

#include "host/callconv.h"
#include "host/dialogue/detail_space.h"
#include "host/journal/journal.h"
#include "host/model/axis_systems.h"
#include "host/model/internal.h"

namespace host::detail_space {

namespace {

// What akkept kept, of the model in a slot.
struct Accepted {
    int slot = 0;
    const host::model::Model* model = nullptr;
    std::unique_ptr<host::model::Model> copy;
    host::model::ElementSideData side;
};

Accepted& accepted() {
    static Accepted a;
    return a;
}

void keep_current() {
    Accepted& a = accepted();
    a = Accepted{};
    const int n = host::model::current();
    const host::model::Model* m = host::model::slot(n);
    if (!m) return;
    a.slot = n;
    a.model = m;
    a.copy = std::make_unique<host::model::Model>(*m);
    a.side = host::model::element_side_data(*m);
}

bool same_side_data(const host::model::ElementSideData& a, const host::model::ElementSideData& b) {
    const auto same_block = [](const auto& x, const auto& y) {
        return x.elem == y.elem && x.kind == y.kind && x.index == y.index && x.size == y.size;
    };
    const auto same_name = [](const auto& x, const auto& y) {
        return x.code == y.code && x.name == y.name && x.elem == y.elem;
    };
    return std::equal(a.blocks.begin(), a.blocks.end(), b.blocks.begin(), b.blocks.end(), same_block) &&
           std::equal(a.names.begin(), a.names.end(), b.names.begin(), b.names.end(), same_name);
}

bool unchanged(const host::model::Model& m, const host::model::Model& copy, const host::model::ElementSideData& side) {
    return m.ges == copy.ges && m.indexe == copy.indexe && m.data == copy.data && m.kept == copy.kept &&
           same_side_data(host::model::element_side_data(m), side);
}

}  // namespace

void reset_changes() { keep_current(); }

}  // namespace host::detail_space

extern "C" {

int akkept() {
    if (host::journal::enter("AKKEPT")) return host::kFailed;
    host::detail_space::keep_current();
    return host::kOk;
}

// Undoes the changes since the last akkept of the same model; a model not kept is left alone.
int refus() {
    if (host::journal::enter("REFUS")) return host::kFailed;
    auto& a = host::detail_space::accepted();
    host::model::Model* m = host::model::slot(a.slot);
    if (!a.copy || m != a.model) return host::kOk;
    // Nothing changed: the model stays, with what is kept beside its words.
    if (host::detail_space::unchanged(*m, *a.copy, a.side)) return host::kOk;
    const std::uint64_t serial = host::model::next_model_serial(), from = m->serial;
    *m = *a.copy;
    m->serial = serial;  // what was indexed on the undone words is forgotten
    host::model::carry_element_side_data(from, *m);
    host::model::put_element_side_data(*m, a.side);
    return host::kOk;
}

}  // extern "C"
