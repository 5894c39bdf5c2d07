// Properties by group code, and header variables by name.
#include "kit/drawing.h"
#include "kit/records.h"

using kit::sameName;

// Looks up, converts and updates an item's properties by group code, and does the same for header
// variables by name. Properties lie in a plain list where one code may occur several times;
// searches run from the front, so the first match wins. The setters all go through one routine
// that finds or makes the entry, then store their value in the field for its type. Header names
// first pass through a table that maps some pairs of names to one shared entry.
const AdProp* AdProps::find(int code) const noexcept {
    for (const auto& p : items)
        if (p.code == code) return &p;
    return nullptr;
}

AdProp* AdProps::find(int code) noexcept {
    for (auto& p : items)
        if (p.code == code) return &p;
    return nullptr;
}

double AdProps::real(int code, double dflt) const noexcept {
    const AdProp* p = find(code);
    if (!p) return dflt;
    if (p->type == AdProp::Int) return double(p->i);
    return p->p.x;
}

AdPoint AdProps::point(int code, AdPoint dflt) const noexcept {
    const AdProp* p = find(code);
    return p ? p->p : dflt;
}

std::int64_t AdProps::integer(int code, std::int64_t dflt) const noexcept {
    const AdProp* p = find(code);
    if (!p) return dflt;
    // The fraction is dropped toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (p->type == AdProp::Real) return std::int64_t(p->p.x);
    return p->i;
}

std::string_view AdProps::text(int code) const noexcept {
    // Tests the type as well as the code, so an entry of the same code holding a number or handle
    // is passed over.
    for (const auto& p : items)
        if (p.code == code && (p.type == AdProp::Text || p.type == AdProp::Bytes)) return p.s;
    return {};
}

AdHandle AdProps::handle(int code) const noexcept {
    for (const auto& p : items)
        if (p.code == code && p.type == AdProp::Handle) return AdHandle::of(std::uint64_t(p.i));
    return {};
}

AdProp& AdProps::slot(int code, AdProp::Type type) {
    AdProp* p = nullptr;
    for (auto& q : items)
        if (q.code == code && q.type == type) {
            p = &q;
            break;
        }
    // With no entry of the wanted type, the first of that code is retyped in place, keeping its
    // position in the list.
    if (!p) p = find(code);
    if (!p) return add(code, type);
    p->type = type;
    p->s.clear();
    p->i = 0;
    p->p = {};
    return *p;
}

void AdProps::setReal(int code, double v) {
    slot(code, AdProp::Real).p.x = v;
}
void AdProps::setPoint(int code, AdPoint v) {
    slot(code, AdProp::Point).p = v;
}
void AdProps::setInt(int code, std::int64_t v) {
    slot(code, AdProp::Int).i = v;
}
void AdProps::setText(int code, std::string_view v) {
    slot(code, AdProp::Text).s = v;
}
void AdProps::setHandle(int code, AdHandle v) {
    slot(code, AdProp::Handle).i = std::int64_t(v.value());
}

void AdProps::remove(int code) noexcept {
    for (auto it = items.begin(); it != items.end(); ++it)
        if (it->code == code) {
            items.erase(it);
            return;
        }
}

std::string_view AdHeader::slotOf(std::string_view name) noexcept {
    static constexpr std::string_view kShared[][2] = {
        {"$DIMATFIT", "$DIMFIT"}, {"$DIMLUNIT", "$DIMUNIT"}, {"$SAVEIMAGES", "$PROXYGRAPHICS"}};
    for (const auto& s : kShared)
        if (sameName(s[0], name)) return s[1];
    // A name outside the table comes back as the caller's own view, valid only as long as the
    // caller's text.
    return name;
}

const AdProps* AdHeader::var(std::string_view name) const noexcept {
    name = slotOf(name);
    for (const auto& v : vars)
        if (sameName(v.name, name)) return &v.vals;
    return nullptr;
}

AdProps* AdHeader::var(std::string_view name) noexcept {
    name = slotOf(name);
    for (auto& v : vars)
        if (sameName(v.name, name)) return &v.vals;
    return nullptr;
}

AdProps& AdHeader::set(std::string_view name) {
    if (AdProps* p = var(name)) return *p;
    auto& v = vars.emplace_back();
    // Stored under the shared name, as lookups search for that: setting $DIMLUNIT makes an entry
    // named $DIMUNIT.
    v.name = slotOf(name);
    return v.vals;
}

void AdHeader::remove(std::string_view name) noexcept {
    name = slotOf(name);
    for (auto it = vars.begin(); it != vars.end(); ++it)
        if (sameName(it->name, name)) {
            vars.erase(it);
            return;
        }
}
