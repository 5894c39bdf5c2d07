#pragma once
// Shared helpers of the model routines: argument checks that post the host error and fail.
#include <initializer_list>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/model/model.h"

namespace host::model {

// Geometry nests a few levels deep (a skin, its faces, their bases and boundaries): a deeper chain
// of references is a damaged model, refused before a walk of it runs out of stack.
inline constexpr int kGeometryDepth = 16;

// Posts the error with its parameters and fails the routine: `return refuse(ier, code, ...);`.
inline int refuse(int* ier, int code, std::initializer_list<std::string_view> texts = {},
                  std::initializer_list<int> ints = {}) noexcept {
    *ier = post_error(code, texts, ints);
    return kFailed;
}

// The model in a slot; posts kBadSlot when there is none.
inline Model* model_arg(const int* n, int* ier) noexcept {
    Model* m = slot(*n);
    if (!m) refuse(ier, err::kBadSlot, {}, {*n});
    return m;
}
// The current model; posts kBadSlot when there is none.
inline Model* current_model(int* ier) noexcept {
    const int n = current();
    return model_arg(&n, ier);
}

// The record of a live element; posts kNoSuchElement when there is none.
inline Word* element_arg(Model& m, int elem, int* ier) noexcept {
    Word* r = record(m, elem);
    if (!r) refuse(ier, err::kNoSuchElement, {}, {elem});
    return r;
}

// The record of a live element of a type (form 0: any); posts kNoSuchElement or kWrongKind.
inline Word* kind_arg(Model& m, int elem, int type, int form, int* ier) noexcept {
    Word* r = element_arg(m, elem, ier);
    if (!r) return nullptr;
    const Header h = header(r);
    if (h.type != type || (form && h.form != form)) {
        refuse(ier, err::kWrongKind, {}, {elem, h.type});
        return nullptr;
    }
    return r;
}

// The model of a slot and a live element of a type (form 0: any) in it; both null, with the host
// error posted, when there is none.
struct ModelElement {
    Model* model = nullptr;
    Word* rec = nullptr;
    explicit operator bool() const noexcept { return rec != nullptr; }
};
inline ModelElement element_of_kind(const int* n, int elem, int type, int form, int* ier) noexcept {
    Model* m = model_arg(n, ier);
    if (!m) return {};
    Word* r = kind_arg(*m, elem, type, form, ier);
    return r ? ModelElement{m, r} : ModelElement{};
}

// The sizes of a model's areas: records added since are undone by cutting the areas back to them
// (nothing may be erased in between).
struct Snapshot {
    std::size_t data, index;
    explicit Snapshot(const Model& m) : data(m.data.size()), index(m.indexe.size()) {}
    void restore(Model& m) const {
        const std::uint64_t from = m.serial;
        m.serial = next_model_serial();  // what was indexed on the words cut off is forgotten
        m.data.resize(data);
        m.indexe.resize(index);
        m.set_g(ges::kDataUsed, static_cast<std::int64_t>(data));
        m.set_g(ges::kIndexUsed, static_cast<std::int64_t>(index));
        cutting(m, m.elements());
        // What the elements kept beside their words stays theirs.
        carry_element_side_data(from, m);
    }
};

// Hands elements over as a new host list of 4-byte element numbers (freed by the caller with
// gusend); nothing is left behind on failure.
int element_list(const std::vector<int>& elems, int* list, int* ier);
// The same for items of another kind (int or double), each of its own size.
template <class T>
int item_list(const std::vector<T>& items, int* list, int* ier);

// Gives a shape, its block long enough for the pattern word, the host pattern `pattern` with size
// 1 and unit values 1: 0, or the store's code when the pattern record cannot be added.
int set_shape_pattern(Model& m, int shape, int pattern);

// Runs f(model) on the model of a slot: the routine's result, with f's host error posted (0: none).
template <class F>
int on_model(const int* n, int* ier, F&& f) {
    Model* m = model_arg(n, ier);
    if (!m) return kFailed;
    if (const int code = f(*m)) {
        // A refused element ends a temporary mode for the next element only, as a made one does:
        // else the next lasting element would be made temporary.
        if (!m->ges.empty() && m->g(ges::kTempMode) == ges::kTemporaryNext) m->set_g(ges::kTempMode, 0);
        return refuse(ier, code);
    }
    return succeed(ier);
}

// Runs f(model, record) on a live element of the model of a slot, as on_model.
template <class F>
int on_element(const int* n, const int* elem, int* ier, F&& f) {
    Model* m = model_arg(n, ier);
    if (!m) return kFailed;
    Word* r = element_arg(*m, *elem, ier);
    if (!r) return kFailed;
    if (const int code = f(*m, r)) return refuse(ier, code);
    return succeed(ier);
}

}  // namespace host::model
