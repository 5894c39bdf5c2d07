// Flow symbols of a plan view: one symbol per pipe line, midway along the first segment that
// qualifies and pointing the way its pipe's first connector says the flow goes.
#include <array>
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/extract/connector_symbols.h"
#include "host/extract/piping_tables.h"
#include "host/kernel/vectors.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"
#include "plntextr/plntextr.h"

namespace {

using Flow3 = std::array<double, 3>;

// The entry point saves the current axis system, switches to axis system 0 and lets flow_symbol
// decide whether the object gets a symbol. That function works through a chain of conditions, then
// takes the middle of the segment, the direction from the first connector's "REALITY" value and
// the dimensions from the object's size. The caller's lines list carries the pipe lines already
// dealt with from one call to the next. The helpers return true for a host failure; false from
// flow_symbol covers both a placed symbol and an object passed over.
constexpr double kFlowDimension = 0.2, kFlowRaise = 0.5;

// The call's lists and the axis system it found current, put back on every way out, each with an
// error word of its own so that the caller's keeps the failure.
struct FlowScratch {
    const int* model;
    int axis = 0, nodes = 0, connectors = 0;
    bool axis_read = false;
    explicit FlowScratch(const int* m) : model(m) {}
    FlowScratch(const FlowScratch&) = delete;
    FlowScratch& operator=(const FlowScratch&) = delete;
    ~FlowScratch() {
        int own = 0;
        for (int* h : {&nodes, &connectors})
            if (*h != 0) gusend(h, &own);
        // Without the flag, a failed girenv would lead to setting an axis system that was never
        // read.
        if (axis_read) gicaxm(model, &axis, &own);
    }
};

bool flow_count(int list, int* count, int* ier) {
    int width = 0;
    return gusinf(&list, &width, count, ier) != 0;
}

bool flow_entry(int list, int i, int* value, int* ier) {
    host::be_i32 w;
    if (gusrea(&list, &i, &w, ier)) return true;
    *value = w;
    return false;
}

// The class and type read by gj0erx are inputs to gj0irl, so the two calls must stay in this
// order.
bool flow_node(const int* model, int node, Flow3* p, int* ier) {
    char cls[8], type[8];
    int mode = 1, a = 0, b = 0, c = 0;
    return gj0erx(model, &node, cls, type, ier, 8, 8) ||
           gj0irl(model, &node, cls, type, &mode, &a, p->data(), &b, &c, ier, 8, 8);
}

bool flow_symbol(const int* model, const int* view, int object, const host::Fixed<8>& type, int* last, int* lines,
                 int symlist, FlowScratch& s, int* ier) {
    if (object == 0 || object == *last) return false;
    int found = 0;
    Flow3 at{}, along{};
    // A nonzero found comes with a point and a direction in at and along, which further down cut
    // the segment at that point.
    if (symlist != 0 && rtsycli(model, &object, &symlist, &found, at.data(), along.data(), last, ier)) return true;
    int pipe = 0;
    if (gtbssp(model, &object, &pipe, ier)) return true;
    if (pipe == 0) return false;
    int cls = 0;
    if (rtposip(model, &pipe, view, &cls, ier)) return true;
    if (cls == 2) return false;
    bool recorded = false;
    // The rule of one symbol per line holds only for objects without a found entry; the others
    // neither consult nor extend the list.
    if (found == 0) {
        int line = 0;
        const host::Fixed<8> blank("");
        if (gtbrel(model, &pipe, &line, blank.data(), ier, blank.size())) return true;
        const int four = 4;
        // The list is created at the first line that needs it; a handle of 0 from the caller means
        // none so far.
        if (*lines == 0 && gusini(&four, lines, ier)) return true;
        const host::be_i32 w(line);
        int position = 0, end = 0;
        if (egrpil(lines, reinterpret_cast<const char*>(&w), &position, ier, sizeof w)) return true;
        if (position != 0) return false;
        if (guspus(lines, &w, &end, ier)) return true;
        recorded = true;
    }
    double size = 0;
    if (rtobsiz(model, &object, type.data(), &size, ier, type.size())) return true;
    // Both dimensions are a fifth of the object's size: size 100 gives 20 by 20.
    const double dimensions[2] = {kFlowDimension * size, kFlowDimension * size};
    char pipe_cls[8], pipe_type[8];
    const host::Fixed<8> connectr("CONNECTR"), node_rel("NODE");
    if (gj0erx(model, &pipe, pipe_cls, pipe_type, ier, 8, 8) ||
        gj2sss(model, &pipe, pipe_cls, connectr.data(), &s.connectors, ier, 8, connectr.size()))
        return true;
    int count = 0, first = 0;
    if (s.connectors == 0) return false;
    if (flow_count(s.connectors, &count, ier)) return true;
    // At least two connectors are required, although only the first is read afterwards.
    if (count < 2) return false;
    if (flow_entry(s.connectors, 1, &first, ier)) return true;
    Flow3 position{}, d1{}, vector{};
    char name[8];
    if (gtbrcr(model, &first, name, position.data(), d1.data(), vector.data(), ier, sizeof name)) return true;
    if (gj2sss(model, &object, type.data(), node_rel.data(), &s.nodes, ier, type.size(), node_rel.size())) return true;
    if (s.nodes == 0) return false;
    if (flow_count(s.nodes, &count, ier)) return true;
    if (count < 2) return false;
    // The first node and the last: the end node of a bend is its third.
    int n1 = 0, n2 = 0;
    Flow3 p1{}, p2{};
    if (flow_entry(s.nodes, 1, &n1, ier) || flow_entry(s.nodes, count, &n2, ier) || flow_node(model, n1, &p1, ier) ||
        flow_node(model, n2, &p2, ier))
        return true;
    Flow3 a = p1, b = p2;
    if (found != 0) {
        const int three = 3;
        double product = 0;
        // The sign tells which part to use. With ends at 0 and 10 and the found point at 4, a
        // negative product keeps 0 to 4 with its middle at 2; otherwise 4 to 10 with its middle at
        // 7.
        gumsca(d1.data(), along.data(), &three, &product);
        if (product < 0) b = at;
        else a = at;
    }
    Flow3 middle{};
    for (std::size_t k = 0; k < 3; ++k) middle[k] = (a[k] + b[k]) * 0.5;
    char c1_cls[8], c1_type[8], value[8];
    std::memset(value, ' ', sizeof value);
    const host::Fixed<8> reality("REALITY");
    if (gj0erx(model, &first, c1_cls, c1_type, ier, 8, 8) ||
        gj2crd(model, &first, c1_cls, reality.data(), value, ier, 8, reality.size(), sizeof value))
        return true;
    const std::string_view flow(value, sizeof value);
    Flow3 direction{};
    // The value is compared with its padding, all 8 characters, because it is not trimmed.
    if (flow == "IN      " || flow == "OUT     ") {
        const double sign = flow[0] == 'I' ? 1 : -1;
        // "IN" points from a to b and "OUT" the other way. The vector keeps the length of the part
        // used: from 0 to 10, "OUT" gives -10.
        for (std::size_t k = 0; k < 3; ++k) direction[k] = sign * (b[k] - a[k]);
    } else {
        // With no usable flow direction the line is taken off again, so that a later segment of it
        // can still get the symbol. Nothing was pushed in between, so the last entry is this line;
        // without the flag another object's line would be dropped.
        if (recorded) {
            host::be_i32 dropped;
            int empty = 0;
            if (guspop(lines, &dropped, &empty, ier)) return true;
        }
        return false;
    }
    // The symbol is raised along the third coordinate by half the size, 50 for a size of 100.
    const Flow3 point{middle[0], middle[1], middle[2] + kFlowRaise * size};
    const host::Fixed<8> symbol("FLUX_PIP");
    return rtsymmk(model, &object, type.data(), point.data(), direction.data(), dimensions, symbol.data(), &symlist,
                   ier, type.size(), symbol.size()) != 0;
}

}  // namespace

extern "C" int rtflusy(const int* model, const int* view, const int* object, const char* type, int* last, int* lines,
                       const int* symlist, int* ier, std::size_t type_len) {
    *ier = 0;
    // At most 8 characters of the type are taken, whatever length the caller passes.
    const host::Fixed<8> t(host::CharArg(type, type_len < 8 ? type_len : 8).raw());
    FlowScratch s(model);
    int temporary = 0, workspace = 0;
    if (girenv(&temporary, &s.axis, &workspace, ier)) return host::kFailed;
    // Set before the switch below, so that the axis system is put back even if the switch itself
    // fails.
    s.axis_read = true;
    const int own_axis = 0;
    if (gicaxm(model, &own_axis, ier)) return host::kFailed;
    if (flow_symbol(model, view, *object, t, last, lines, *symlist, s, ier)) return host::kFailed;
    return host::succeed(ier);
}
