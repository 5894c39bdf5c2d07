// Drawings: load, create, save and close; header, handles and audit.
#include <charconv>
#include <cstring>
#include <string>

#include "kit/codec.h"
#include "kit/drawing.h"
#include "kit/tags.h"

using namespace kit;

namespace {
// Drawings handed out and not closed yet.
std::vector<std::unique_ptr<Drawing>>& drawings() {
    // The vector owns each drawing, and the plain pointers handed out point to what it owns. When
    // it grows it moves the unique_ptrs and not the drawings, so pointers already given to callers
    // stay good.
    static std::vector<std::unique_ptr<Drawing>> v;
    return v;
}
AdDrawing keep(std::unique_ptr<Drawing> d) {
    if (!d) return nullptr;
    drawings().push_back(std::move(d));
    return drawings().back().get();
}
// Compares addresses without following d, so a pointer that is not in the list is refused before
// any field is read. Null is refused too, as keep never stores it.
bool known(AdDrawing d) {
    for (auto& p : drawings())
        if (p.get() == d) return true;
    setError(kErrBadArgument);
    return false;
}
}  // namespace

AdDrawing adLoadFile(const char* name, int, int) {
    if (!name) {
        setError(kErrBadArgument);
        return nullptr;
    }
    return keep(load(name, false));
}

int adFileVersionLoaded(AdDrawing d) {
    return known(d) ? d->release : -1;
}
int adFileTypeLoaded(AdDrawing d) {
    return known(d) ? d->filekind : -1;
}

void adCloseFile(AdDrawing d) {
    auto& v = drawings();
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == d) {
            // The blobs go first, since erase destroys the drawing that d points to. A pointer not
            // in the list leaves the loop with nothing done and no error set.
            freeBlobsOf(d);
            v.erase(it);
            return;
        }
}

AdDrawing adNewFile(void*, void*, int, int version) {
    auto d = std::make_unique<Drawing>();
    // Releases 2 to 7 are taken as asked and others become 7, so 1 and 9 both give 7.
    d->release = version >= 2 && version <= 7 ? version : 7;
    d->header.set("$ACADVER").setText(1, acadverOf(d->release));
    headerDefaults(d->header);
    addStock(*d);
    resolveHeaderRefs(*d);
    return keep(std::move(d));
}

int adSaveFile(AdDrawing d, const char* name, int kind, int version, int negzero, int decimals,
               int zeroz, int r12) {
    if (!known(d) || !name) return 0;
    // The fields of SaveOptions come in another order than the parameters: decimals stands before
    // the negzero flag.
    const SaveOptions o{kind, version, decimals, negzero != 0, zeroz != 0, r12 != 0};
    return save(*d, name, o) ? 1 : 0;
}

AdHeader* adHeaderPointer(AdDrawing d) {
    return known(d) ? &d->header : nullptr;
}
void adReadHeaderBlock(AdDrawing d, AdHeader* h) {
    if (known(d) && h) *h = d->header;
}
void adWriteHeaderBlock(AdDrawing d, const AdHeader* h) {
    if (known(d) && h) d->header = *h;
}

void adGenerateObjhandle(AdDrawing d, AdHandle* h) {
    if (known(d) && h) *h = d->newHandle();
}

void adSetHandseed(AdDrawing d, const AdHandle* h) {
    // A seed of 0x100 is passed on as 0xFF, the handle just before it; a seed of 0 stays 0, as
    // taking 1 from it would wrap round.
    if (known(d) && h && acceptHandle(AdHandle::of(h->value() ? h->value() - 1 : 0)))
        d->useHandle(AdHandle::of(h->value() ? h->value() - 1 : 0));
}

void adBinaryObjhandleToAscii(const AdHandle* h, char* text) {
    *handleDigits(text, h->value()) = '\0';
}

void adAsciiObjhandleToBinary(const char* text, AdHandle* h) {
    std::uint64_t v = 0;
    if (!parseHandle(text ? text : "", v))
        setError(kErrBadValue, std::string("handle \"") + (text ? text : "") + "\"");
    *h = AdHandle::of(v);
}

const AdHandle* adCtrlObjhandlePtr(AdDrawing d) {
    if (!known(d)) return nullptr;
    // The array outlives the call, but the next call on the same thread fills it again, whichever
    // drawing it is for. It holds copies, so writing to it leaves the drawing's tables alone.
    static thread_local std::array<AdHandle, kTblCount> ctrl;
    for (int t = 0; t < kTblCount; ++t) ctrl[std::size_t(t)] = d->table(t).control;
    return ctrl.data();
}

AdHandle* adShadowObjhandlePtr(AdDrawing d) {
    return known(d) ? d->shadow.data() : nullptr;
}

int adAsciiCodePageToShort(const char* name, short* cp) {
    const int n = codePageNumber(name ? name : "");
    if (n < 0) {
        setError(kErrNotFound, std::string("code page \"") + (name ? name : "") + "\"");
        *cp = kAnsi1252;
        return 0;
    }
    *cp = short(n);
    return 1;
}

int adAudit(AdDrawing d, int, int, int (*hook)(const char*)) {
    if (!known(d)) return 0;
    int found = 0;
    auto report = [&](const std::string& s) {
        ++found;
        if (hook) hook(s.c_str());
    };
    // The loop below reads items, so packed entities must become records first. An entity can
    // count twice, once for its layer and once for its line type; a null line type is not
    // reported.
    d->unpackAll();
    for (auto& l : d->lists)
        for (auto& it : l->items) {
            if (!d->table(kTblLayer).find(it.hdr.layer))
                report("Entity " + handleText(it.hdr.handle.value()) + " refers to no layer.");
            if (!it.hdr.ltype.null() && !d->table(kTblLtype).find(it.hdr.ltype))
                report("Entity " + handleText(it.hdr.handle.value()) + " refers to no line type.");
        }
    return found;
}
