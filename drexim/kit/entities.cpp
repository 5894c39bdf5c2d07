// Entity lists and entities; objects and classes.
#include <algorithm>

#include "kit/codec.h"
#include "kit/drawing.h"
#include "kit/tags.h"

using namespace kit;

// Returns the drawing's own list, not a copy, so what is added through it lands in the drawing.
// Null comes back with kErrBadArgument for a missing argument and kErrNotFound for a handle that
// heads no block.
AdEntityList adEntityList(AdDrawing d, const AdHandle* blockhdr) {
    if (!d || !blockhdr) return setError(kErrBadArgument), nullptr;
    EntityList* l = d->listOf(*blockhdr);
    if (!l) setError(kErrNotFound, "block header " + handleText(blockhdr->value()));
    return l;
}

// The read position is kept in the list itself, so two walks of one list at the same time would
// move each other on.
void adStartEntityGet(AdEntityList l) {
    if (l) l->cursor = 0;
}

// Packed entities are read where they are, one at a time: the list stays packed.
int adGetEntity(AdEntityList l, AdEntHdr* hdr, AdEnt* ent) {
    // The end of the list and a null list both give 0 with no error set here. hdr and ent are
    // dereferenced unchecked, so both must be given.
    if (!l || l->cursor >= l->size()) return 0;
    l->entityAt(l->cursor++, *hdr, *ent);
    return 1;
}

int adSeekEntity(AdDrawing, AdEntityList l, const AdHandle* h, AdEntHdr* hdr, AdEnt* ent) {
    if (!l || !h || !l->copyOf(*h, hdr, ent)) {
        h ? setError(kErrNotFound, "entity ", h->value()) : setError(kErrNotFound, std::string());
        return 0;
    }
    return 1;
}

// Fills in the caller's header as it goes: a null handle or owner is replaced there, so the caller
// can read the entity's new handle from hdr afterwards.
int adAddEntityToList(AdDrawing d, AdEntityList l, AdEntHdr* hdr, AdEnt* ent) {
    if (!d || !l || !hdr || !ent) return setError(kErrBadArgument), 0;
    if (!acceptEntity(*d, *hdr, *ent)) return 0;
    if (hdr->handle.null()) hdr->handle = d->newHandle();
    // Comes after the numbering so that a handle just made passes the same check as one the caller
    // chose.
    if (!acceptHandle(hdr->handle)) return 0;
    if (l->holds(hdr->handle)) {
        setError(kErrDuplicate, "entity " + handleText(hdr->handle.value()));
        return 0;
    }
    // Reached only when nothing can be refused any more, so a duplicate never gets as far as
    // claiming its handle.
    d->useHandle(hdr->handle);
    if (hdr->owner.null()) hdr->owner = l->block;
    // The flag is only ever set here: an extrusion of (0, 0, -1) sets it, while (0, 0, 1) leaves
    // the flags as the caller gave them.
    if (!(hdr->extrusion == AdPoint{0, 0, 1})) hdr->flags |= kEntExtruded;
    // Held packed where it can be: the drawing then takes little more than its file will.
    if (!l->pack(*hdr, *ent)) l->add(EntItem{*hdr, *ent});
    return 1;
}

int adReplaceEntity(AdDrawing d, AdEntityList l, const AdHandle* h, const AdEntHdr* hdr,
                    const AdEnt* ent) {
    if (!d || !hdr || !ent) return setError(kErrBadArgument), 0;
    if (!acceptEntity(*d, *hdr, *ent)) return 0;
    // A null list or handle gives no position and ends as not found, which is why h can be
    // dereferenced freely further down.
    const std::optional<std::size_t> at = l && h ? l->locate(*h) : std::nullopt;
    if (!at) {
        h ? setError(kErrNotFound, "entity ", h->value()) : setError(kErrNotFound, std::string());
        return 0;
    }
    // A packed entity is packed anew in its place: the list, and a walk of it, stay as they are.
    EntItem it{*hdr, *ent};
    // The entity keeps the handle it was looked up by, whatever handle hdr carries. Owner and
    // flags are stored as given, without the filling in that adding does.
    it.hdr.handle = *h;
    l->replace(*at, std::move(it));
    return 1;
}

int adSetEntityDefaults(AdDrawing d, AdEntHdr* hdr, AdEnt* ent) {
    if (!d || !hdr || !ent) return setError(kErrBadArgument), 0;
    entityDefaults(*d, *hdr, *ent);
    return 1;
}

namespace {
bool acceptObject(const AdObjHdr& hdr, const AdObj& obj) {
    // Names the object by its kind, since an object being added may have no handle yet.
    const std::string what = "object of kind " + std::to_string(hdr.objtype);
    if (!acceptReals(obj.props, what) || !acceptData(hdr.xdata, what)) return false;
    for (AdBlob b : obj.blob)
        if (!acceptData(b, what)) return false;
    return true;
}

// Entity kinds are not listed as classes in files of release 2000; the object kinds are.
short classKind(AdDrawing d, std::string_view name, bool listed) {
    if (!d) return setError(kErrBadArgument), 0;
    AdClass c = builtinClass(name);
    // An unlisted kind such as HATCH is asked for by name alone, with no class record passed
    // along.
    return d->kindNumber(name, listed ? &c : nullptr);
}
}  // namespace

const char* adEnttypeName(AdDrawing d, short enttype) {
    if (!d || enttype < kFirstClassKind) return "";
    // Class kinds are numbered in the order of d->kinds: kFirstClassKind is entry 0, the next
    // number entry 1. The text returned belongs to the drawing, and is empty for a number outside
    // that range.
    const auto i = static_cast<std::size_t>(enttype - kFirstClassKind);
    return i < d->kinds.size() ? d->kinds[i].cls.dxfname.c_str() : "";
}

int adEntityUnreadReal(AdDrawing d, const AdHandle* entity, char* text) {
    if (text) text[0] = '\0';
    if (!d || !entity) return 0;
    const auto it = d->unreadReals.find(entity->value());
    if (it == d->unreadReals.end()) return 0;
    if (text) {
        // text needs room for 48 bytes: a text of 60 characters is cut to 47 and the zero goes to
        // text[47].
        const std::size_t n = std::min<std::size_t>(it->second.text.size(), 47);
        it->second.text.copy(text, n);
        text[n] = '\0';
    }
    return it->second.code;
}

// Both outputs are cleared first, so a return of 0 leaves a null owner and an empty name. name
// needs room for 256 bytes.
int adEntityOwnerRead(AdDrawing d, const AdHandle* entity, AdHandle* owner, char* name) {
    if (owner) *owner = AdHandle{};
    if (name) name[0] = '\0';
    if (!d || !entity) return 0;
    const auto it = d->ownersRead.find(entity->value());
    if (it == d->ownersRead.end()) return 0;
    const AdHandle read = AdHandle::of(it->second);
    if (owner) *owner = read;
    // An owner that is no record of the block table still counts as found: 1 is returned with its
    // handle, and the name stays empty.
    if (const AdTableRec* r = d->table(kTblBlock).find(read); r && name) {
        const std::size_t n = std::min<std::size_t>(r->name.size(), 255);
        r->name.copy(name, n);
        name[n] = '\0';
    }
    return 1;
}

short adHatchEnttype(AdDrawing d) {
    return classKind(d, "HATCH", false);
}
short adLwplineEnttype(AdDrawing d) {
    return classKind(d, "LWPOLYLINE", false);
}
short adArcAlignedTextEnttype(AdDrawing d) {
    return classKind(d, "ARCALIGNEDTEXT", false);
}
short adRtextEnttype(AdDrawing d) {
    return classKind(d, "RTEXT", false);
}
short adDictionarywdfltObjtype(AdDrawing d) {
    return classKind(d, "ACDBDICTIONARYWDFLT", true);
}
short adLayoutObjtype(AdDrawing d) {
    return classKind(d, "LAYOUT", true);
}

void adStartObjectGet(AdDrawing d) {
    if (d) d->objCursor = 0;
}
long adNumObjects(AdDrawing d) {
    return d ? long(d->objects.size()) : 0;
}

int adGetObject(AdDrawing d, AdObjHdr* hdr, AdObj* obj) {
    if (!d || d->objCursor >= d->objects.size()) return 0;
    const ObjItem& o = d->objects[d->objCursor++];
    *hdr = o.hdr;
    *obj = o.obj;
    return 1;
}

// Either output may be null, so a call with neither just tests whether the object exists.
int adSeekObject(AdDrawing d, const AdHandle* h, AdObjHdr* hdr, AdObj* obj) {
    ObjItem* o = d && h ? d->object(*h) : nullptr;
    if (!o) {
        h ? setError(kErrNotFound, "object ", h->value()) : setError(kErrNotFound, std::string());
        return 0;
    }
    if (hdr) *hdr = o->hdr;
    if (obj) *obj = o->obj;
    return 1;
}

int adSetObjectDefaults(AdDrawing d, AdObjHdr* hdr, AdObj* obj) {
    if (!d || !hdr || !obj) return setError(kErrBadArgument), 0;
    // The caller sets objtype before the call. It is saved here because the reset on the next line
    // wipes it, and it then picks the properties to fill in; other kinds are left with empty ones.
    const std::int16_t kind = hdr->objtype;
    *hdr = AdObjHdr{};
    hdr->objtype = kind;
    *obj = AdObj{};
    if (kind == kObjDictionary) obj->props.setInt(281, 1);
    if (kind == kObjGroup) {
        obj->props.setText(300, "");
        obj->props.setInt(70, 0);
        obj->props.setInt(71, 1);
    }
    if (kind == kObjMlinestyle) {
        obj->props.setText(2, "");
        obj->props.setInt(70, 0);
        obj->props.setText(3, "");
        obj->props.setInt(62, 256);
        obj->props.setReal(51, 90);
        obj->props.setReal(52, 90);
    }
    return 1;
}

int adAddObject(AdDrawing d, AdObjHdr* hdr, AdObj* obj) {
    if (!d || !hdr || !obj) return setError(kErrBadArgument), 0;
    if (!acceptObject(*hdr, *obj)) return 0;
    // As with entities, the new handle is written to the caller's header, and the drawing is
    // changed only after the checks for a bad or duplicate handle.
    if (hdr->handle.null()) hdr->handle = d->newHandle();
    if (!acceptHandle(hdr->handle)) return 0;
    if (d->object(hdr->handle)) {
        setError(kErrDuplicate, "object " + handleText(hdr->handle.value()));
        return 0;
    }
    d->useHandle(hdr->handle);
    d->addObject(ObjItem{*hdr, *obj});
    return 1;
}

int adReplaceObject(AdDrawing d, const AdObjHdr* hdr, const AdObj* obj) {
    if (hdr && obj && !acceptObject(*hdr, *obj)) return 0;
    ObjItem* o = d && hdr ? d->object(hdr->handle) : nullptr;
    if (!o) {
        setError(kErrNotFound, hdr ? "object " + handleText(hdr->handle.value()) : std::string());
        return 0;
    }
    // The object was found by this header's handle, so replacing cannot renumber it, and it keeps
    // its place in a walk.
    o->hdr = *hdr;
    o->obj = *obj;
    return 1;
}

void adStartClassGet(AdDrawing d) {
    if (d) d->classCursor = 0;
}

long adNumClasses(AdDrawing d) {
    long n = 0;
    if (d)
        for (const auto& k : d->kinds) n += k.listed;
    return n;
}

int adGetClass(AdDrawing d, AdClass* cls) {
    if (!d) return 0;
    // The cursor counts all kinds, listed or not, and steps over the unlisted ones. Once at the
    // end, it gives 0 until adStartClassGet resets it.
    while (d->classCursor < d->kinds.size()) {
        const KindName& k = d->kinds[d->classCursor++];
        if (k.listed) {
            *cls = k.cls;
            return 1;
        }
    }
    return 0;
}

int adAddClass(AdDrawing d, AdClass* cls) {
    if (!d || !cls || cls->dxfname.empty()) return setError(kErrBadArgument), 0;
    // The number is written back to the caller's class, and a 0 there is what reports failure.
    cls->classnum = d->kindNumber(cls->dxfname, cls);
    return cls->classnum != 0;
}
