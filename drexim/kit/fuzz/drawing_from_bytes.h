/*
 * Turns a byte string into a drawing by a fixed recipe, so that the same input can be built twice
 * and the results compared. drawingFromBytes first sets up layers and a block, then spends one op
 * byte per step and the bytes after it on that step's entities. Bytes is the one source of
 * choices, and it gives zeros past its end, so an input cut short still finishes the entity it
 * began. One header and one entity record are reused throughout: they are reset, filled and then
 * added, in that order. The callers start the library with adInitAd2 beforehand.
 */
#pragma once
// A drawing made from arbitrary bytes through the kit's routines: each step takes a byte that
// picks a kind, a layer and a space, then the numbers the entity needs. Numbers are 16-bit
// values in sixteenths, so that every drawing is one a user could make.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/ad.h"

namespace kitfuzz {

class Bytes {
  public:
    Bytes(const std::uint8_t* p, std::size_t n) : p_(p), n_(n) {}
    bool more() const { return at_ < n_; }
    // Past the end this yields 0 and stays there, so the code that builds entities needs no length
    // checks; the step loop asks more() to know when to stop.
    unsigned byte() { return at_ < n_ ? p_[at_++] : 0; }
    double number() {
        const auto v = std::int16_t(byte() | (byte() << 8));
        // The signed 16-bit value 24 gives 1.5, and the range is -2048 to 2047.9375. Sixteenths
        // are exact in binary, so no rounding comes in here.
        return v / 16.0;
    }
    AdPoint point(bool z = true) {
        AdPoint q;
        q.x = number();
        q.y = number();
        // Without z no bytes are taken for it: a flat point uses four bytes of input and a full
        // one six.
        q.z = z ? number() : 0;
        return q;
    }

  private:
    const std::uint8_t* p_;
    std::size_t n_, at_ = 0;
};

// Packs the values as 8-byte reals in the order given. The write is ended before the blob is
// handed back, so the caller gets a finished one to hang on an entity.
inline AdBlob doublesBlob(const std::vector<double>& v) {
    AdBlob b = adCreateBlobEx(long(v.size() * 8));
    AdBlobCursor w = adStartBlobWrite(b);
    for (double x : v) adWriteBlobDouble(w, &x);
    adEndBlobWrite(w);
    return b;
}

// At most `limit` entities, so that an input's cost stays in proportion to its size. `mixed`
// also makes some of the notes lines with extended data (which stay records behind packed
// entities) under handles of the input's choosing, out of order and at times held already, and
// has a BLOCK put in front of a block's list that holds entities.
inline AdDrawing drawingFromBytes(const std::uint8_t* data, std::size_t size, int limit = 200,
                                  bool mixed = false) {
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    if (!d) return nullptr;
    Bytes in(data, size);
    AdHandle model, paper;
    adGetBlockHandle(d, &model, 1);
    adGetBlockHandle(d, &paper, 0);
    AdHandle layers[3];
    adFindLayerByName(d, "0", &layers[0]);
    for (int i = 1; i < 3; ++i) {
        AdTableRec rec;
        adSetDefaultLayer(d, &rec);
        rec.name = i == 1 ? "A" : "B";
        rec.props.setInt(62, i + 1);
        adAddLayer(d, &rec);
        // The handle is read back from the record after adAddLayer has been given it. Index 0 is
        // the stock layer "0", then come A with colour 2 and B with colour 3.
        layers[i] = rec.handle;
    }
    // A block with an attribute definition, for the inserts.
    AdTableRec blk;
    adSetDefaultBlockheader(&blk);
    blk.name = "PART";
    blk.flags = 2;
    adAddBlockheader(d, &blk);
    AdEntityList parts = adEntityList(d, &blk.handle);
    AdEntHdr h;
    AdEnt e;
    h.enttype = kEntCircle;
    adSetEntityDefaults(d, &h, &e);
    e.props.setReal(40, 1.5);
    adAddEntityToList(d, parts, &h, &e);
    h.enttype = kEntAttdef;
    adSetEntityDefaults(d, &h, &e);
    e.props.setText(1, "0");
    e.props.setText(2, "NO");
    e.props.setText(3, "Number?");
    adAddEntityToList(d, parts, &h, &e);

    // The order matters: index 0 is model space and 1 is paper space, chosen by the top bit of op.
    AdEntityList spaces[2] = {adEntityList(d, &model), adEntityList(d, &paper)};
    // The limit counts steps and not records, as one step can add several: a polyline of 5
    // vertices adds 7 with its header and SEQEND.
    for (int n = 0; n < limit && in.more(); ++n) {
        const unsigned op = in.byte();
        AdEntityList l = spaces[(op & 0x80) ? 1 : 0];
        // The choices share the bits of op, so they are not independent. Op 0x93 is 147: the top
        // bit picks paper space, 147 % 13 = 4 an LWPOLYLINE, 9 % 3 = 0 layer "0", and the low bit
        // closes it. The type is set before the defaults are asked for, and layer, colour and
        // flags after, so that the defaults cannot undo them.
        auto start = [&](int kind) {
            h.enttype = std::int16_t(kind);
            adSetEntityDefaults(d, &h, &e);
            h.layer = layers[(op >> 4) % 3];
            // A first byte divisible by 8 gives 256, which is BYLAYER, and takes no second byte;
            // otherwise the second byte is the colour.
            h.color = std::int16_t(in.byte() % 8 == 0 ? 256 : in.byte() % 256);
            if (op & 0x80) h.flags |= kEntPaperSpace;
        };
        auto add = [&] { adAddEntityToList(d, l, &h, &e); };
        switch (op % 13) {
            case 0:
                start(kEntLine);
                e.props.setPoint(10, in.point());
                e.props.setPoint(11, in.point());
                add();
                break;
            case 1:
            case 2: {
                start(op % 13 == 1 ? kEntCircle : kEntArc);
                e.props.setPoint(10, in.point());
                // The absolute value and the added sixteenth keep the radius above zero even when
                // the input has run out.
                e.props.setReal(40, 0.0625 + std::abs(in.number()));
                if (op % 13 == 2) e.props.setReal(50, in.number() / 64), e.props.setReal(51, in.number() / 64);
                h.thickness = in.byte() % 4;
                add();
                break;
            }
            case 3: {
                start(kEntText);
                e.props.setPoint(10, in.point());
                e.props.setReal(40, 0.0625 + std::abs(in.number()));
                std::string s;
                for (unsigned k = in.byte() % 12; k > 0; --k) s += char('A' + in.byte() % 26);
                e.props.setText(1, s);
                e.props.setReal(50, in.number() / 64);
                add();
                break;
            }
            case 4: {
                start(adLwplineEnttype(d));
                const unsigned nv = 1 + in.byte() % 8;
                e.kitflags = kLwplBulges | ((op & 1) ? kLwplClosed : 0);
                e.count = long(nv);
                std::vector<double> v;
                // Each vertex is three reals, x, y and bulge, as kLwplBulges announces; 8 vertices
                // make 24 reals. The bulge lies between -8 and 8.
                for (unsigned k = 0; k < nv; ++k) {
                    v.push_back(in.number()), v.push_back(in.number());
                    v.push_back(in.number() / 256);
                }
                e.blob[0] = doublesBlob(v);
                add();
                break;
            }
            case 5: {
                start(kEntEllipse);
                e.props.setPoint(10, in.point());
                AdPoint major = in.point(false);
                // An axis of no length has no direction, so it becomes (1, 0). The ratio below
                // runs from 0.0625 to 0.9375, so the minor axis is the shorter one.
                if (major.x == 0 && major.y == 0) major.x = 1;
                e.props.setPoint(11, major);
                e.props.setReal(40, 0.0625 + (in.byte() % 15) / 16.0);
                add();
                break;
            }
            case 6: {
                start(kEntSpline);
                const int nc = 4;
                e.props.setInt(70, 8);
                e.props.setInt(71, 3);
                e.props.setInt(72, 8);
                e.props.setInt(73, nc);
                e.props.setInt(74, 0);
                // Degree 3 with 4 control points needs 4 + 3 + 1 = 8 knots. The blob holds the
                // knots first and then the points, 20 reals in all.
                std::vector<double> v = {0, 0, 0, 0, 1, 1, 1, 1};
                for (int k = 0; k < nc; ++k) {
                    const AdPoint q = in.point();
                    v.push_back(q.x), v.push_back(q.y), v.push_back(q.z);
                }
                e.blob[0] = doublesBlob(v);
                add();
                break;
            }
            case 7:
            case 8: {
                start(op % 13 == 7 ? kEnt3dFace : kEntSolid);
                for (int c : {10, 11, 12, 13}) e.props.setPoint(c, in.point(op % 13 == 7));
                add();
                break;
            }
            case 9: {
                start(kEntInsert);
                e.props.setHandle(2, blk.handle);
                e.props.setPoint(10, in.point());
                // The scales run from 0.5 to 2.25 and so are never zero.
                e.props.setReal(41, 0.5 + (in.byte() % 8) / 4.0);
                e.props.setReal(42, 0.5 + (in.byte() % 8) / 4.0);
                e.props.setReal(50, in.number() / 64);
                const bool attribs = op & 1;
                if (attribs) e.props.setInt(66, 1);
                add();
                if (attribs) {
                    // The handle is copied before start reuses h for the ATTRIB. Both the ATTRIB
                    // and the closing SEQEND name the INSERT as owner.
                    const AdHandle owner = h.handle;
                    start(kEntAttrib);
                    h.owner = owner;
                    e.props.setPoint(10, in.point());
                    e.props.setReal(40, 0.25);
                    e.props.setText(1, std::to_string(in.byte()));
                    e.props.setText(2, "NO");
                    add();
                    start(kEntSeqend);
                    h.owner = owner;
                    add();
                }
                break;
            }
            case 10: {
                start(kEntDimension);
                e.props.setInt(70, int(in.byte() % 2));
                e.props.setPoint(10, in.point(false));
                e.props.setPoint(11, in.point(false));
                e.props.setPoint(13, in.point(false));
                e.props.setPoint(14, in.point(false));
                add();
                break;
            }
            case 11: {
                start(kEntPolyline);
                // In DXF a 70 of 8 marks a 3D polyline and 32 a vertex of one, so one bit decides
                // both, and also whether the vertices read a z.
                const bool threeD = op & 1;
                e.props.setInt(66, 1);
                e.props.setInt(70, threeD ? 8 : 0);
                add();
                const AdHandle owner = h.handle;
                for (unsigned k = 1 + in.byte() % 5; k > 0; --k) {
                    start(kEntVertex);
                    h.owner = owner;
                    e.props.setPoint(10, in.point(threeD));
                    e.props.setInt(70, threeD ? 32 : 0);
                    add();
                }
                start(kEntSeqend);
                h.owner = owner;
                add();
                break;
            }
            default: {
                // Op 0x5A is 90, and 90 % 13 = 12 leads here: with mixed set it makes a line in
                // the block's list and then a BLOCK, without extended data. Op 0x67 makes a line
                // with extended data in model space.
                if (mixed && (op & 0x40)) {
                    start(kEntLine);
                    e.props.setPoint(10, in.point());
                    e.props.setPoint(11, in.point());
                    // Handles run from 0x100 to 0x100FF. This must follow start, which resets the
                    // header.
                    h.handle = AdHandle::of(0x100 + (in.byte() | (in.byte() << 8)));
                    if (op & 0x20) {
                        AdHandle app;
                        adFindRegappByName(d, "ACAD", &app);
                        h.xdata = adCreateBlobEx(32);
                        AdBlobCursor c = adStartBlobWrite(h.xdata);
                        AdXdata x;
                        x.code = 1001;
                        x.i = std::int64_t(app.value());
                        adWriteExtendeddata(c, &x);
                        // Clears the application's record so that nothing of it carries over into
                        // the integer's. The 1001 item has to come first, since it names the
                        // application that the data after it belongs to.
                        x = AdXdata{};
                        x.code = 1070;
                        x.i = in.byte();
                        adWriteExtendeddata(c, &x);
                        adEndBlobWrite(c);
                    }
                    // add holds l by reference, so changing it here sends this line, and the BLOCK
                    // after it, to the block's list.
                    if (op & 0x10) l = parts;
                    add();
                    if (l == parts && (op & 0x08)) {
                        start(kEntBlock);
                        e.props.setText(2, "PART");
                        add();
                    }
                    break;
                }
                start(kEntMtext);
                e.props.setPoint(10, in.point());
                e.props.setReal(40, 0.0625 + std::abs(in.number()));
                e.props.setText(1, "Note " + std::to_string(in.byte()));
                add();
                break;
            }
        }
    }
    // The results of the adds are not looked at, so an error left by one of them is dropped before
    // the caller goes on.
    adErrorClear();
    return d;
}

}  // namespace kitfuzz
