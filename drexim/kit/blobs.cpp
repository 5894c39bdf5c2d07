// Blob routines: typed items in and out of the kit's variable-length data streams.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

#include "kit/drawing.h"

namespace kit {

// The code goes first as 16 bits and alone decides which item follows, so each branch here must
// match the branch for the same code in getXdata. Code 1040, for example, falls in 1014 to 1059
// and stores one real from x.p.x. A code that fits no branch is stored as a string.
void putXdata(BlobOut& out, const AdXdata& x) {
    out.i16(x.code);
    const int c = x.code;
    if (c == 1000 || c == 1004)
        out.str(x.s);
    else if (c == 1001 || c == 1003 || c == 1005)
        out.handle(std::uint64_t(x.i));
    else if (c == 1002)
        out.u8(unsigned(x.i));
    else if (c >= 1010 && c <= 1013)
        out.pt(x.p);
    else if (c >= 1014 && c <= 1059)
        out.f64(x.p.x);
    else if (c >= 1060 && c <= 1070)
        out.i16(std::int16_t(x.i));
    else if (c == 1071)
        out.i32(std::int32_t(x.i));
    else
        out.str(x.s);
}

bool getXdata(BlobIn& in, AdXdata& x) {
    // Cleared first, so that fields the code does not fill keep no value from an item read earlier
    // into the same record.
    x = AdXdata{};
    if (!in.i16(x.code)) return false;
    const int c = x.code;
    if (c == 1000 || c == 1004) return in.str(x.s);
    if (c == 1001 || c == 1003 || c == 1005) {
        std::uint64_t h;
        if (!in.handle(h)) return false;
        // The handle's 64 bits are kept in the signed field; putXdata casts them back unchanged.
        x.i = std::int64_t(h);
        return true;
    }
    if (c == 1002) {
        unsigned char b;
        if (!in.u8(b)) return false;
        x.i = b;
        return true;
    }
    if (c >= 1010 && c <= 1013) return in.pt(x.p);
    if (c >= 1014 && c <= 1059) return in.f64(x.p.x);
    if (c >= 1060 && c <= 1070) {
        std::int16_t v;
        if (!in.i16(v)) return false;
        x.i = v;
        return true;
    }
    if (c == 1071) {
        std::int32_t v;
        if (!in.i32(v)) return false;
        x.i = v;
        return true;
    }
    return in.str(x.s);
}

}  // namespace kit

using namespace kit;

namespace {

// Runs f on a reader of the cursor's blob; a failed read sets the kit error.
template <class F>
int reading(AdBlobCursor c, F f) {
    // Only a cursor opened for reading passes; a write or append cursor is refused like a null
    // one.
    if (!c || !c->blob || c->writing) {
        setError(kErrBadArgument);
        return 0;
    }
    BlobIn in(c->blob->bytes, c->pos);
    if (!f(in)) return 0;
    return 1;
}

// The mirror of reading for write and append cursors. The result is 1 once the cursor is accepted,
// as f reports nothing back; values must therefore be checked before this is called.
template <class F>
int writing(AdBlobCursor c, F f) {
    if (!c || !c->blob || !c->writing) {
        setError(kErrBadArgument);
        return 0;
    }
    BlobOut out(c->blob->bytes);
    f(out);
    return 1;
}

// A real no file can hold: the item is not written, and the blob is marked so that no item
// carrying it enters a drawing with the rest of its data in place of the refused one.
int refuseReals(AdBlobCursor c, std::initializer_list<double> v) {
    // One bad value refuses the whole group. The result 1 means refused, the reverse of the public
    // routines, whose callers here turn it into 0.
    for (double x : v)
        if (!std::isfinite(x)) {
            // The mark goes on the blob, not the cursor, so it is still there after the cursor is
            // freed.
            if (c && c->blob) c->blob->refused = true;
            setError(kErrBadArgument, "a real of a data stream is not finite");
            return 1;
        }
    return 0;
}

}  // namespace

AdBlob adCreateBlobEx(long size_hint) {
    Blob* b = newBlob();
    // Callers give the same large hint for every stream, most of which hold a few vertices and
    // live as long as the session: only a small start is taken, the stream grows as written.
    constexpr long kFirstReserve = 256;
    // A hint of 100 reserves 100 bytes and one of 4096 reserves 256; zero or a negative hint
    // reserves nothing, and the sign is tested before the cast to an unsigned size.
    if (size_hint > 0) b->bytes.reserve(std::size_t(std::min(size_hint, kFirstReserve)));
    return b;
}

AdBlobCursor adStartBlobRead(AdBlob blob) {
    // An empty blob gives no cursor, just as a null one does, so callers must expect null here
    // even for a valid blob.
    if (!blob || blob->bytes.empty()) return nullptr;
    return newCursor(blob, false);
}

AdBlobCursor adStartBlobWrite(AdBlob blob) {
    if (!blob) {
        setError(kErrBadArgument);
        return nullptr;
    }
    // Writing starts over: what the blob held is dropped at this point, even if nothing is written
    // afterwards. adStartBlobAppend is the one that keeps it.
    blob->bytes.clear();
    return newCursor(blob, true);
}

AdBlobCursor adStartBlobAppend(AdBlob blob) {
    if (!blob) {
        setError(kErrBadArgument);
        return nullptr;
    }
    BlobCursor* c = newCursor(blob, true);
    // The position is put behind the existing bytes, which stay as they are.
    c->pos = blob->bytes.size();
    return c;
}

void adEndBlobRead(AdBlobCursor c) {
    freeCursor(c);
}
void adEndBlobWrite(AdBlobCursor c) {
    freeCursor(c);
}
void adEndBlobAppend(AdBlobCursor c) {
    freeCursor(c);
}

// The size of the whole blob, not what is left after the cursor's position; 0 without a cursor or
// blob.
long adBlobSize(AdBlobCursor c) {
    return c && c->blob ? long(c->blob->bytes.size()) : 0;
}

int adReadBlobByte(AdBlobCursor c, unsigned char* v) {
    return reading(c, [&](BlobIn& in) { return in.u8(*v); });
}
int adReadBlobShort(AdBlobCursor c, short* v) {
    return reading(c, [&](BlobIn& in) { return in.i16(*v); });
}
int adReadBlobLong(AdBlobCursor c, long* v) {
    return reading(c, [&](BlobIn& in) {
        // A long takes 32 bits in the stream whatever its width on the platform. Reading through x
        // also leaves *v untouched when the read fails.
        std::int32_t x;
        if (!in.i32(x)) return false;
        *v = x;
        return true;
    });
}
int adReadBlobDouble(AdBlobCursor c, double* v) {
    return reading(c, [&](BlobIn& in) { return in.f64(*v); });
}
int adReadBlob2Double(AdBlobCursor c, double* v) {
    // Reading stops at the first real that fails, so v[0] may already be changed when the call
    // returns 0.
    return reading(c, [&](BlobIn& in) { return in.f64(v[0]) && in.f64(v[1]); });
}
int adReadBlob3Double(AdBlobCursor c, double* v) {
    return reading(c, [&](BlobIn& in) { return in.f64(v[0]) && in.f64(v[1]) && in.f64(v[2]); });
}
int adReadBlobObjhandle(AdBlobCursor c, AdHandle* v) {
    // Eight bytes exactly as they lie in the handle, matching adWriteBlobObjhandle; dictionary
    // items and extended data go through handle() instead, so the two ways must not be mixed for
    // one item.
    return reading(c, [&](BlobIn& in) { return in.raw(v->b.data(), 8); });
}
int adReadBlobBytesLong(AdBlobCursor c, void* buf, long n) {
    // The sign is tested before the cast, which would turn -1 into an enormous count.
    return reading(c, [&](BlobIn& in) { return n >= 0 && in.raw(buf, std::size_t(n)); });
}

int adWriteBlobByte(AdBlobCursor c, const unsigned char* v) {
    return writing(c, [&](BlobOut& o) { o.u8(*v); });
}
int adWriteBlobShort(AdBlobCursor c, const short* v) {
    return writing(c, [&](BlobOut& o) { o.i16(*v); });
}
int adWriteBlobLong(AdBlobCursor c, const long* v) {
    // Only the low 32 bits are kept, so the value must fit in them to be read back the same.
    return writing(c, [&](BlobOut& o) { o.i32(std::int32_t(*v)); });
}
int adWriteBlobDouble(AdBlobCursor c, const double* v) {
    if (refuseReals(c, {*v})) return 0;
    return writing(c, [&](BlobOut& o) { o.f64(*v); });
}
int adWriteBlob2Double(AdBlobCursor c, const double* v) {
    // Both reals are checked before either is written, so a refused pair leaves no half of itself
    // in the stream.
    if (refuseReals(c, {v[0], v[1]})) return 0;
    return writing(c, [&](BlobOut& o) {
        o.f64(v[0]);
        o.f64(v[1]);
    });
}
int adWriteBlob3Double(AdBlobCursor c, const double* v) {
    if (refuseReals(c, {v[0], v[1], v[2]})) return 0;
    // Written as a point but read back by adReadBlob3Double as three single reals, so pt must keep
    // laying out x, y and z just as three f64 calls would.
    return writing(c, [&](BlobOut& o) { o.pt({v[0], v[1], v[2]}); });
}
int adWriteBlobObjhandle(AdBlobCursor c, const AdHandle* v) {
    return writing(c, [&](BlobOut& o) { o.raw(v->b.data(), 8); });
}
int adWriteBlobBytesLong(AdBlobCursor c, const void* buf, long n) {
    if (n < 0) {
        setError(kErrBadArgument);
        return 0;
    }
    return writing(c, [&](BlobOut& o) { o.raw(buf, std::size_t(n)); });
}

int adReadExtendeddata(AdBlobCursor c, AdXdata* x) {
    // The end of the data returns 0 before reading is entered, so a loop that reads items until 0
    // ends without this routine setting an error.
    if (!c || !c->blob || c->pos >= c->blob->bytes.size()) return 0;
    return reading(c, [&](BlobIn& in) { return getXdata(in, *x); });
}
int adWriteExtendeddata(AdBlobCursor c, const AdXdata* x) {
    // These ranges must follow those of putXdata: only reals that will be stored are checked. With
    // code 1070 a NaN in x.p does no harm, as only x.i is written.
    const bool point = x->code >= 1010 && x->code <= 1013;
    if (point && refuseReals(c, {x->p.x, x->p.y, x->p.z})) return 0;
    if (x->code >= 1014 && x->code <= 1059 && refuseReals(c, {x->p.x})) return 0;
    return writing(c, [&](BlobOut& o) { putXdata(o, *x); });
}

int adReadAcisString(AdBlobCursor c, char* line) {
    if (!c || !c->blob || c->pos >= c->blob->bytes.size()) return 0;
    return reading(c, [&](BlobIn& in) {
        std::string s;
        if (!in.str(s)) return false;
        // A line is handed out in a buffer of fixed size: a longer one is cut, and said so.
        if (s.size() >= std::size_t(kAdAcisLine)) {
            // One place is kept for the closing zero. A cut line still counts as read: the call
            // returns 1 with the error set, so the error tells the caller about the loss.
            s.resize(kAdAcisLine - 1);
            setError(kErrBadValue, "A modeler data line longer than " +
                                       std::to_string(kAdAcisLine - 1) + " characters was cut.");
        }
        // The caller's buffer must have room for kAdAcisLine characters, whatever the length of
        // the line.
        std::memcpy(line, s.data(), s.size());
        line[s.size()] = '\0';
        return true;
    });
}
int adWriteAcisString(AdBlobCursor c, const char* line) {
    // A line feed ends a line; it is not part of it.
    std::string_view s = line != nullptr ? line : "";
    // Only one line feed is taken off: "abc" with two of them is stored with one. A null line is
    // stored as an empty one.
    if (!s.empty() && s.back() == '\n') s.remove_suffix(1);
    return writing(c, [&](BlobOut& o) { o.str(s); });
}

int adReadDicItem(AdBlobCursor c, AdDicItem* item) {
    if (!c || !c->blob || c->pos >= c->blob->bytes.size()) return 0;
    return reading(c, [&](BlobIn& in) {
        std::uint64_t h;
        // Name, then handle, in the order adWriteDicItem stores them. If the handle fails, the
        // item already has the new name beside its old handle.
        if (!in.str(item->name) || !in.handle(h)) return false;
        item->handle = AdHandle::of(h);
        return true;
    });
}
int adWriteDicItem(AdBlobCursor c, const AdDicItem* item) {
    return writing(c, [&](BlobOut& o) {
        o.str(item->name);
        o.handle(item->handle.value());
    });
}

int adReadMlstyleSeginfo(AdBlobCursor c, AdMlstyleSeg* seg) {
    return reading(c, [&](BlobIn& in) {
        // The order color, ltindex, offset is the stream's layout and must stay the same as in
        // adWriteMlstyleSeginfo.
        return in.i16(seg->color) && in.i16(seg->ltindex) && in.f64(seg->offset);
    });
}
int adWriteMlstyleSeginfo(AdBlobCursor c, const AdMlstyleSeg* seg) {
    // Checked before the two shorts go out, so that a refused offset does not leave a partial
    // segment behind.
    if (refuseReals(c, {seg->offset})) return 0;
    return writing(c, [&](BlobOut& o) {
        o.i16(seg->color);
        o.i16(seg->ltindex);
        o.f64(seg->offset);
    });
}
