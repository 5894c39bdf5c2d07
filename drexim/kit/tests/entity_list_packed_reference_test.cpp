// A list filled through the kit's routines, where entities pack, answers every routine exactly
// as a list whose entities are all held as records: the reference list is unpacked after each
// change.
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "kit/drawing.h"
#include "entity_compare.h"
#include "kit_test_util.h"

namespace against_records {

using kit::EntityList;

using entity_compare::ExpectSame;

// One drawing and the lists the test fills in it.
struct Side {
    AdDrawing d = nullptr;
    AdEntityList model = nullptr, paper = nullptr, part = nullptr;
    bool reference = false;
    void settle() {
        if (!reference) return;
        for (AdEntityList l : {model, paper, part}) l->unpack();
    }
};

Side makeSide(bool reference) {
    Side s;
    s.reference = reference;
    s.d = adNewFile(nullptr, nullptr, 0, 7);
    AdHandle h;
    adGetBlockHandle(s.d, &h, 1);
    s.model = adEntityList(s.d, &h);
    adGetBlockHandle(s.d, &h, 0);
    s.paper = adEntityList(s.d, &h);
    AdTableRec blk;
    adSetDefaultBlockheader(&blk);
    blk.name = "PART";
    adAddBlockheader(s.d, &blk);
    s.part = adEntityList(s.d, &blk.handle);
    return s;
}

struct Made {
    AdEntHdr hdr;
    AdEnt ent;
};

AdBlob xdataBlob(AdDrawing d, const std::string& text) {
    AdHandle app;
    adFindRegappByName(d, "ACAD", &app);
    AdBlob b = adCreateBlobEx(64);
    AdBlobCursor c = adStartBlobWrite(b);
    AdXdata x;
    x.code = 1001;
    x.i = std::int64_t(app.value());
    adWriteExtendeddata(c, &x);
    x = AdXdata{};
    x.code = 1000;
    x.s = text;
    adWriteExtendeddata(c, &x);
    adEndBlobWrite(c);
    return b;
}

// The n-th entity of the mix: most of them pack, every few one cannot, and the header fields
// and property values go through their edges.
Made entity(AdDrawing d, int n, bool dwgTexts = false) {
    Made m;
    const std::int16_t kinds[] = {kEntLine, kEntText, kEntPoint, kEntCircle, kEntArc, kEntLine, kEntText};
    // Cases 3, 4 and 6 do not pack: they come a few times in thirteen.
    const int pick[] = {0, 1, 2, 3, 5, 0, 1, 2, 4, 5, 0, 6, 1};
    const int c = pick[n % 13];
    m.hdr.enttype = kinds[c];
    adSetEntityDefaults(d, &m.hdr, &m.ent);
    AdProps& p = m.ent.props;
    const double x = n * 0.25 - 7;
    switch (c) {
        case 0:
            // Of a layer the drawing lacks, which the audit names.
            if (n % 2) m.hdr.layer = AdHandle::of(0x7FFF0000u + std::uint64_t(n));
            p.setPoint(10, {x, -0.0, 1e-310});
            p.setPoint(11, {std::numeric_limits<double>::max(), x, 0});
            break;
        case 1:
            p.setText(1, std::string("a\0b", 3) + std::string(std::size_t(n) * 97, 'x'));
            p.setInt(72, n % 2 ? std::numeric_limits<std::int64_t>::min() : -1);
            p.setHandle(340, AdHandle::of(~std::uint64_t(0) - std::uint64_t(n)));
            break;
        case 2: {
            // A point of two coordinates keeps whatever its z holds.
            AdProp& q = p.add(10, AdProp::Point);
            q.p = {x, 1, std::numeric_limits<double>::quiet_NaN()};
            q.dims = 2;
            break;
        }
        case 3:
            p.setPoint(10, {x, x, x});
            p.setReal(40, 1 + n);
            m.hdr.xdata = xdataBlob(d, "circle " + std::to_string(n));  // held as a record
            break;
        case 4: {
            p.setPoint(10, {x, 0, 0});
            p.setReal(40, 2);
            // A value holding more than its type keeps: held as a record too.
            AdProp& r = p.add(n % 2 ? 50 : 71, n % 2 ? AdProp::Real : AdProp::Int);
            r.p = {0.5, 0, 0};
            r.i = n;
            break;
        }
        case 5:
            p.setPoint(10, {x, 0, 0});
            p.setPoint(11, {x, 1, 0});
            m.hdr.thickness = -0.0;
            m.hdr.ltscale = 0.5;
            m.hdr.lineweight = 13;
            m.hdr.extrusion = {0, 0, -1};
            m.hdr.color = std::int16_t(-7);
            m.hdr.xdict = AdHandle::of(0xFFFFFFFFFFFFFFF0u);
            m.hdr.ltype = AdHandle::of(0x7FFE0000u + std::uint64_t(n));
            m.hdr.flags = kEntInvisible;
            break;
        case 6:
            // Too long to pack, unless kept to what a DWG file holds.
            p.setText(1, std::string(dwgTexts ? 65000 : 300000, 'y'));
            p.add(1, AdProp::Bytes).s = std::string("\0\xff\0", 3);
            break;
    }
    return m;
}

class PackedAgainstRecords : public kittest::KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        added.clear();
        expect.clear();
        a = makeSide(false);
        b = makeSide(true);
        ASSERT_NE(a.d, nullptr);
        ASSERT_NE(b.d, nullptr);
    }
    void TearDown() override {
        adCloseFile(a.d);
        adCloseFile(b.d);
        KitTest::TearDown();
    }
    static AdEntityList pick(const Side& s, int which) {
        return which == 0 ? s.model : which == 1 ? s.paper : s.part;
    }
    // Adds the same entity to the same list of both; the handles given back agree.
    AdHandle add(int which, int n) {
        Made ma = entity(a.d, n, dwgTexts), mb = entity(b.d, n, dwgTexts);
        const int ra = adAddEntityToList(a.d, pick(a, which), &ma.hdr, &ma.ent);
        const int ea = adError();
        adErrorClear();
        const int rb = adAddEntityToList(b.d, pick(b, which), &mb.hdr, &mb.ent);
        EXPECT_EQ(ra, rb);
        EXPECT_EQ(ea, adError());
        adErrorClear();
        EXPECT_EQ(ma.hdr.handle, mb.hdr.handle);
        b.settle();
        if (ra) {
            added.push_back({which, ma.hdr.handle});
            expect[ma.hdr.handle.value()] = ma;
        }
        return ma.hdr.handle;
    }
    void addMarker(int which, std::int16_t kind) {
        Made ma, mb;
        ma.hdr.enttype = mb.hdr.enttype = kind;
        adSetEntityDefaults(a.d, &ma.hdr, &ma.ent);
        adSetEntityDefaults(b.d, &mb.hdr, &mb.ent);
        EXPECT_EQ(adAddEntityToList(a.d, pick(a, which), &ma.hdr, &ma.ent), 1);
        EXPECT_EQ(adAddEntityToList(b.d, pick(b, which), &mb.hdr, &mb.ent), 1);
        b.settle();
        added.push_back({which, ma.hdr.handle});
        expect[ma.hdr.handle.value()] = ma;
    }
    // Whether the entity is held packed in the list.
    bool isPacked(int which, AdHandle h) const {
        const EntityList* l = pick(a, which);
        const std::optional<std::size_t> at = const_cast<EntityList*>(l)->locate(h);
        return at && *at >= l->items.size();
    }
    // Both the same as what was added: the reference list packs and unpacks as this one does.
    void expectAdded(const Made& got) {
        const auto at = expect.find(got.hdr.handle.value());
        if (at != expect.end()) ExpectSame(got.hdr, got.ent, at->second.hdr, at->second.ent);
    }
    // Every entity added so far, sought in both, comes back alike; the scratch records are
    // reused from seek to seek, as the writer does.
    void seekAll() {
        for (const auto& [which, h] : added) {
            SCOPED_TRACE(h.value());
            const int ra = adSeekEntity(a.d, pick(a, which), &h, &sa.hdr, &sa.ent);
            const int rb = adSeekEntity(b.d, pick(b, which), &h, &sb.hdr, &sb.ent);
            ASSERT_EQ(ra, rb);
            ASSERT_EQ(ra, 1);
            ExpectSame(sa.hdr, sa.ent, sb.hdr, sb.ent);
            expectAdded(sa);
        }
    }
    // Both walks alike, entity for entity.
    void walkAll() {
        for (int which = 0; which < 3; ++which) {
            adStartEntityGet(pick(a, which));
            adStartEntityGet(pick(b, which));
            for (int i = 0;; ++i) {
                SCOPED_TRACE(i);
                const int ra = adGetEntity(pick(a, which), &sa.hdr, &sa.ent);
                const int rb = adGetEntity(pick(b, which), &sb.hdr, &sb.ent);
                ASSERT_EQ(ra, rb);
                if (!ra) break;
                ExpectSame(sa.hdr, sa.ent, sb.hdr, sb.ent);
                expectAdded(sa);
            }
        }
    }
    std::size_t packed() const {
        return a.model->packedCount() + a.paper->packedCount() + a.part->packedCount();
    }
    Side a, b;
    Made sa, sb;
    std::vector<std::pair<int, AdHandle>> added;
    std::map<std::uint64_t, Made> expect;
    void fill();
    bool dwgTexts = false;
};

TEST_F(PackedAgainstRecords, EveryRoutineAnswersAlike) {
    for (int n = 0; n < 40; ++n) add(n % 3, n);
    ASSERT_GT(packed(), 4u);
    seekAll();
    EXPECT_GT(packed(), 4u) << "a seek leaves the list packed";

    // A handle held already is refused alike, packed or not.
    for (const auto& [which, h] : std::vector(added.begin(), added.begin() + 7)) {
        Made ma = entity(a.d, 0), mb = entity(b.d, 0);
        ma.hdr.handle = mb.hdr.handle = h;
        EXPECT_EQ(adAddEntityToList(a.d, pick(a, which), &ma.hdr, &ma.ent), 0);
        const int ea = adError();
        adErrorClear();
        EXPECT_EQ(adAddEntityToList(b.d, pick(b, which), &mb.hdr, &mb.ent), 0);
        EXPECT_EQ(ea, adError());
        adErrorClear();
    }

    // A packed entity replaced through a scratch seek, as the writer does, then more added.
    for (int round = 0; round < 3; ++round) {
        auto packedOne = std::find_if(added.rbegin() + round, added.rend(),
                                      [&](const auto& e) { return isPacked(e.first, e.second); });
        ASSERT_NE(packedOne, added.rend());
        const auto [which, h] = *packedOne;
        Made ra = entity(a.d, 5), rb = entity(b.d, 5);
        ASSERT_EQ(adSeekEntity(a.d, pick(a, which), &h, &sa.hdr, &sa.ent), 1);
        ASSERT_EQ(adSeekEntity(b.d, pick(b, which), &h, &sb.hdr, &sb.ent), 1);
        EXPECT_EQ(adReplaceEntity(a.d, pick(a, which), &h, &ra.hdr, &ra.ent), 1);
        EXPECT_EQ(adReplaceEntity(b.d, pick(b, which), &h, &rb.hdr, &rb.ent), 1);
        b.settle();
        ra.hdr.handle = h;
        expect[h.value()] = ra;
        for (int n = 40; n < 47; ++n) add(which, n);
    }
    seekAll();

    // A walk begun, entities added while it is under way, the walk carried on.
    for (int n = 0; n < 3; ++n) {
        ASSERT_EQ(adGetEntity(a.model, &sa.hdr, &sa.ent), adGetEntity(b.model, &sb.hdr, &sb.ent));
        ExpectSame(sa.hdr, sa.ent, sb.hdr, sb.ent);
    }
    adStartEntityGet(a.model);
    adStartEntityGet(b.model);
    for (int n = 0; n < 3; ++n) {
        ASSERT_EQ(adGetEntity(a.model, &sa.hdr, &sa.ent), 1);
        ASSERT_EQ(adGetEntity(b.model, &sb.hdr, &sb.ent), 1);
    }
    for (int n = 50; n < 57; ++n) add(0, n);
    for (int i = 0; adGetEntity(b.model, &sb.hdr, &sb.ent); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(adGetEntity(a.model, &sa.hdr, &sa.ent), 1);
        ExpectSame(sa.hdr, sa.ent, sb.hdr, sb.ent);
    }
    EXPECT_EQ(adGetEntity(a.model, &sa.hdr, &sa.ent), 0);

    // The block's markers, in either order, with entities before, between and after them.
    for (int n = 60; n < 66; ++n) add(2, n);
    addMarker(2, kEntEndblk);
    for (int n = 66; n < 70; ++n) add(2, n);
    addMarker(2, kEntBlock);
    for (int n = 70; n < 74; ++n) add(2, n);
    addMarker(1, kEntBlock);
    for (int n = 74; n < 80; ++n) add(1, n);
    addMarker(1, kEntEndblk);
    for (int n = 80; n < 84; ++n) add(1, n);
    seekAll();
    walkAll();

    // Handles run out: the free ones are sought among all the entities, packed ones too.
    for (int n = 95; n < 99; ++n) add(0, n);
    ASSERT_GT(a.model->packedCount(), 2u);
    Made ha = entity(a.d, 0), hb = entity(b.d, 0);
    ha.hdr.handle = hb.hdr.handle = AdHandle::of(kit::Drawing::kHandleLimit - 1);
    ASSERT_EQ(adAddEntityToList(a.d, a.model, &ha.hdr, &ha.ent), 1);
    ASSERT_EQ(adAddEntityToList(b.d, b.model, &hb.hdr, &hb.ent), 1);
    b.settle();
    added.push_back({0, ha.hdr.handle});
    expect[ha.hdr.handle.value()] = ha;
    for (int n = 100; n < 400; ++n) add(n % 3, n);
    seekAll();
    walkAll();
}

// Handles given by the caller, above and below those before, on a block's list that then gets
// its BLOCK in front: every entity is found at its place, however its handle was kept.
TEST_F(PackedAgainstRecords, HandlesOutOfOrderAnswerAlike) {
    const std::uint64_t handles[] = {0x500, 0x600, 0x601, 0x580, 0x700, 0x100, 0x800, 0x900};
    const int kinds[] = {0, 1, 2, 4, 5, 6, 7, 9};  // of those that pack
    for (std::size_t n = 0; n < std::size(handles); ++n) {
        Made ma = entity(a.d, kinds[n]), mb = entity(b.d, kinds[n]);
        ma.hdr.handle = mb.hdr.handle = AdHandle::of(handles[n]);
        ASSERT_EQ(adAddEntityToList(a.d, a.part, &ma.hdr, &ma.ent), 1) << n;
        ASSERT_EQ(adAddEntityToList(b.d, b.part, &mb.hdr, &mb.ent), 1) << n;
        b.settle();
        added.push_back({2, ma.hdr.handle});
        expect[handles[n]] = ma;
        if (n == 2) {
            seekAll();
            addMarker(2, kEntBlock);
        }
    }
    ASSERT_EQ(a.part->packedCount(), std::size(handles));
    seekAll();
    // One held already is refused, whichever way it is kept.
    for (std::uint64_t h : {0x601, 0x100}) {
        Made ma = entity(a.d, 0);
        ma.hdr.handle = AdHandle::of(h);
        EXPECT_EQ(adAddEntityToList(a.d, a.part, &ma.hdr, &ma.ent), 0) << h;
        adErrorClear();
    }
    walkAll();
}

// Entities that do not pack, after packed ones, leave them packed: the list is not made records
// whole for each, and still answers as the reference list does.
TEST_F(PackedAgainstRecords, RecordsAfterPackedOnesLeaveThemPacked) {
    for (int n : {0, 1, 3, 2, 8, 4, 11, 5}) add(0, n);  // 3, 8 and 11 do not pack
    EXPECT_EQ(a.model->packedCount(), 8u);
    EXPECT_TRUE(a.model->items.empty());
    seekAll();
    EXPECT_EQ(a.model->packedCount(), 8u) << "a seek leaves the list packed";
    walkAll();
}

// Entities with data streams, a count and kit flags pack too, and come back with them; so do
// those of a kind of the drawing's own numbering.
TEST_F(PackedAgainstRecords, EntitiesWithDataStreamsPack) {
    add(0, 0);
    for (int n = 0; n < 4; ++n) {
        Made ma = entity(a.d, 0), mb = entity(b.d, 0);
        if (n == 3) {
            ma.hdr.enttype = adLwplineEnttype(a.d);
            mb.hdr.enttype = adLwplineEnttype(b.d);
            ASSERT_GE(ma.hdr.enttype, kFirstClassKind);
        }
        for (Made* m : {&ma, &mb}) {
            m->ent.blob[n % 4] = adCreateBlobEx(16);
            m->ent.blob[n % 4]->bytes.assign(std::size_t(n + 1), static_cast<unsigned char>(0xA0 + n));
            m->ent.count = n + 1;
            m->ent.kitflags = n == 2 ? 0x40 : 0;
        }
        ASSERT_EQ(adAddEntityToList(a.d, a.model, &ma.hdr, &ma.ent), 1);
        ASSERT_EQ(adAddEntityToList(b.d, b.model, &mb.hdr, &mb.ent), 1);
        b.settle();
        added.push_back({0, ma.hdr.handle});
        expect[ma.hdr.handle.value()] = ma;
    }
    EXPECT_EQ(a.model->packedCount(), 5u);
    EXPECT_TRUE(a.model->items.empty());
    seekAll();
    walkAll();
}

// A packed entity without data streams, written after one with them, is written without them:
// the writer reads the packed entities one after another into one record.
TEST_F(PackedAgainstRecords, EntitiesAfterOnesWithStreamsAreWrittenWithoutThem) {
    for (Side* s : {&a, &b}) {
        auto put = [&](Made& m) {
            ASSERT_EQ(adAddEntityToList(s->d, s->model, &m.hdr, &m.ent), 1);
            s->settle();
        };
        Made poly;
        poly.hdr.enttype = adLwplineEnttype(s->d);
        adSetEntityDefaults(s->d, &poly.hdr, &poly.ent);
        poly.ent.kitflags = kLwplBulges;
        poly.ent.count = 2;
        poly.ent.blob[0] = adCreateBlobEx(48);
        AdBlobCursor w = adStartBlobWrite(poly.ent.blob[0]);
        for (double v : {0.0, 0.0, 0.5, 4.0, 1.0, 0.0}) adWriteBlobDouble(w, &v);
        adEndBlobWrite(w);
        put(poly);
        Made line = entity(s->d, 0);
        put(line);
        Made text;
        text.hdr.enttype = kEntMtext;
        adSetEntityDefaults(s->d, &text.hdr, &text.ent);
        text.ent.props.setPoint(10, {1, 2, 0});
        text.ent.props.setReal(40, 0.5);
        text.ent.props.setText(1, "note");
        put(text);
    }
    ASSERT_EQ(a.model->packedCount(), 3u);
    for (const auto& [kind, version] : {std::pair(1, 7), std::pair(1, 4), std::pair(2, 7), std::pair(0, 7)}) {
        SCOPED_TRACE(kind * 10 + version);
        kit::SaveOptions o;
        o.kind = kind;
        o.version = version;
        const std::string fa = kit::saveBytes(*a.d, o);
        const std::string fb = kit::saveBytes(*b.d, o);
        b.settle();
        ASSERT_FALSE(fa.empty()) << adErrorStr(adError());
        EXPECT_TRUE(fa == fb);
        if (kind == 1 && version == 7) {
            EXPECT_NE(fa.find("\nnote\n"), std::string::npos);
        }
    }
}

// The lists of both filled alike, the last entities of each list packed.
void PackedAgainstRecords::fill() {
    for (int n = 0; n < 60; ++n) add(n % 3, n);
    addMarker(2, kEntEndblk);
    for (int n = 60; n < 64; ++n) add(0, n);
    for (int n = 95; n < 99; ++n) add(1, n);
    ASSERT_GT(packed(), 4u);
}

TEST_F(PackedAgainstRecords, AuditAlike) {
    fill();
    std::vector<std::string> audits[2];
    static std::vector<std::string>* into = nullptr;
    auto hook = [](const char* s) {
        into->push_back(s);
        return 1;
    };
    into = &audits[0];
    const int na = adAudit(a.d, 0, 2, hook);
    into = &audits[1];
    const int nb = adAudit(b.d, 0, 2, hook);
    EXPECT_GT(na, 0);
    EXPECT_EQ(na, nb);
    EXPECT_EQ(audits[0], audits[1]);
}

// Text and binary files of every release and DWG files, each saved from lists part packed: the
// same bytes; the lists then still answer alike.
TEST_F(PackedAgainstRecords, FilesAlike) {
    for (const auto& [kind, version] : {std::pair(1, 4), std::pair(1, 5), std::pair(1, 6),
                                       std::pair(1, 7), std::pair(2, 4), std::pair(2, 7),
                                       std::pair(0, 5), std::pair(0, 7)}) {
        SCOPED_TRACE(kind * 10 + version);
        TearDown();
        SetUp();
        dwgTexts = kind == 0;
        fill();
        kit::SaveOptions o;
        o.kind = kind;
        o.version = version;
        const std::string fa = kit::saveBytes(*a.d, o);
        const int ea = adError();
        adErrorClear();
        const std::string fb = kit::saveBytes(*b.d, o);
        b.settle();
        EXPECT_EQ(ea, adError());
        adErrorClear();
        ASSERT_FALSE(fa.empty()) << adErrorStr(ea);
        EXPECT_TRUE(fa == fb);
        for (int n = 64; n < 70; ++n) add(n % 3, n);
        seekAll();
        walkAll();
    }
}

}  // namespace against_records

namespace against_records {

// A drawing of many small blocks (one for each dimension, say) holds their packed entities in
// room in proportion to them, not in a large stretch for each list.
TEST(PackedEntities, TakeRoomInProportionToThem) {
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    ASSERT_NE(d, nullptr);
    auto fill = [&](AdEntityList l, int lines) {
        for (int k = 0; k < lines; ++k) {
            Made m;
            m.hdr.enttype = kEntLine;
            adSetEntityDefaults(d, &m.hdr, &m.ent);
            m.ent.props.setPoint(10, {double(k), 0, 0});
            m.ent.props.setPoint(11, {double(k), 1, 0});
            ASSERT_EQ(adAddEntityToList(d, l, &m.hdr, &m.ent), 1);
        }
    };
    AdTableRec blk;
    adSetDefaultBlockheader(&blk);
    blk.name = "*D1";
    adAddBlockheader(d, &blk);
    AdEntityList small = adEntityList(d, &blk.handle);
    fill(small, 3);
    ASSERT_EQ(small->packedCount(), 3u);
    EXPECT_LE(small->packedRoom(), 1024u);
    AdHandle ms;
    adGetBlockHandle(d, &ms, 1);
    AdEntityList model = adEntityList(d, &ms);
    fill(model, 30000);
    ASSERT_EQ(model->packedCount(), 30000u);
    // A line packs in less than a hundred bytes; the room at most doubles what is used.
    EXPECT_LE(model->packedRoom(), 2u * 100u * 30000u);
    adCloseFile(d);
}

}  // namespace against_records
