// The master row and the object row of a stored object taken apart column by column, with the
// value kind that tells the caller how to show each value.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "pdstream/pdstream.h"
#include "pdstream/stream_areas.h"
#include "pdstream/trace.h"

namespace {

using namespace pdstream;
using host::dmtrace::Block;

constexpr std::size_t kValueTypedRowRead = 512, kNameTypedRowRead = 18;

bool begins(std::string_view name, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return name.starts_with(w); });
}

bool selected(int select, std::string_view name) {
    switch (select) {
    case 1: return begins(name, {"$"});
    case 2: return begins(name, {"S_", "C_REVISION", "C_PART_VERSION"});
    case 3: return !begins(name, {"$", "C_"}) || begins(name, {"C_REVISION", "C_PART_VERSION"});
    case 4: return !begins(name, {"$", "C_"}) || begins(name, {"C_REVISION", "C_PART_VERSION", "C_NICKNAME"});
    case 5: return begins(name, {"C_"});
    case 6: return begins(name, {"S_", "C_NICKNAME", "C_REVISION", "C_PART_VERSION"});
    case 7: return begins(name, {"$COID", "$COMPID", "S_", "C_NICKNAME", "C_REVISION", "C_PART_VERSION"});
    default: return true;
    }
}

std::string_view type_label(int type) {
    switch (type) {
    case 448: case 449: return " TYPE: VARCHAR   TYP=";
    case 456: case 457: return " TYPE: LONGVCHAR TYP=";
    case 452: case 453: return " TYPE: CHAR      TYP=";
    case 480: case 481: return " TYPE: FLOAT     TYP=";
    case 496: case 497: return " TYPE: INTEGER   TYP=";
    case 484: case 485: return " TYPE: DECIMAL   TYP=";
    case 500: case 501: return " TYPE: SMALLINT  TYP=";
    case 384: case 385: return " TYPE: DATE      TYP=";
    case 388: case 389: return " TYPE: TIME      TYP=";
    case 392: case 393: return "       TYPE: TIMESTAMP TYP=";
    default: return " TYPE: UNKNOWN   TYP=";
    }
}

struct Out {
    int fill, select;
    char *owner, *mstnam, *objnam;
    int *nbmast, *nbobj;
    char *names, *values;
    int *types, *lengths, *indicators, *kinds;
};

class Reader {
public:
    Reader(const Traced& t, const unsigned char* area, int start, int length, Out& o)
        : t_(t), area_(area), start_(start), length_(length), o_(o) {}

    int run(int* ier) {
        for (;;) {
            StreamArea s(area_, start_, length_);
            if (const int code = s.open(); code != 0) return stream_failed(code, ier);
            const int r = pass(s, ier);
            if (r != kGoOn) return r;
            if (const int code = s.close(); code != 0) return stream_failed(code, ier);
            if (master_ && object_) return host::kOk;
        }
    }
    int k() const { return k_; }

private:
    static constexpr int kGoOn = -1;

    static int stream_failed(int code, int* ier) {
        *ier = kStreamFailed;
        const int one = 1, none = 0;
        guepar(ier, &one, &code, &none, nullptr, &none, nullptr, "", 0);
        return host::kFailed;
    }
    static int text_failed(int code, int* ier) {
        *ier = kSplitFailed;
        const int one = 1, none = 0;
        guepar(ier, &one, &code, &none, nullptr, &none, nullptr, "", 0);
        return host::kFailed;
    }

    // One scan of the stream up to the next table it takes: kGoOn to scan again, else the result.
    int pass(StreamArea& s, int* ier) {
        Record r;
        int code = s.next(1, r);
        if (code == kRead) code = s.next(1, r);
        for (;; code = s.next(1, r)) {
            if (code == kEnd) return host::kOk;
            if (code != kRead) return stream_failed(code, ier);
            std::string q;
            if (!desc_table(r, q)) return stream_failed(kDamaged, ier);
            char before[27], after[27];
            const int len = 27, plen = 1;
            int blen = 0, alen = 0, found = 0, err = 0;
            crksrc(q.data(), &len, ".", &plen, before, &blen, after, &alen, &found, &err, 27, 1, 27, 27);
            if (err != 0) return text_failed(err, ier);
            if (!found) return *ier = kNoPoint, host::kFailed;
            host::copy_out(std::string_view(before, std::size_t(std::clamp(blen, 0, 27))), o_.owner, 8);
            const std::string table(after, std::size_t(std::clamp(alen, 0, 27)));
            if (t_.level() >= 5) {
                t_.text("TAB=>", table);
                t_.value("<= LG:", alen);
            }
            if (!master_ && table.starts_with("PART")) {
                master_ = true;
                host::copy_out(std::string_view(table).substr(0, kNameTypedRowRead), o_.mstnam, kNameTypedRowRead);
                return rows(s, true, ier);
            }
            if (master_ && !object_ && (table.starts_with("VELKA") || table.starts_with("MOD"))) {
                object_ = true;
                host::copy_out(std::string_view(table).substr(0, kNameTypedRowRead), o_.objnam, kNameTypedRowRead);
                return rows(s, false, ier);
            }
            if (master_ && object_) return host::kOk;
        }
    }

    // The DBDA and data records behind the DESC record of the table taken.
    int rows(StreamArea& s, bool master, int* ier) {
        Record dbda, data;
        int code = s.next(0, dbda);
        if (code == kEnd) return host::kOk;
        if (code != kRead) return stream_failed(code, ier);
        const int n = dbda_count(dbda);
        if (n == kDamagedDbda) return stream_failed(kDamaged, ier);
        if (n < 0) return host::kOk;
        if (t_.level() >= 5) {
            t_.value("NBRCOL=", n);
            t_.value(master ? " TOTAL NBMAST =" : " TOTAL NBOBJ  =", n);
        }
        (master ? *o_.nbmast : *o_.nbobj) = n;
        if (o_.fill <= 0) return kGoOn;
        if ((code = s.next(0, data)) != kRead && code != kEnd) return stream_failed(code, ier);
        // A row without its values ends the read: the counts then say what was taken, so that
        // they never pass the entries filled.
        if (code == kEnd || data.type != 'D') return taken(master), host::kOk;
        for (int j = 0; j < n; ++j) {
            const Entry e = dbda_entry(dbda, j);
            std::string name = e.name;
            name.resize(27, ' ');
            if (t_.level() >= 5) {
                t_.text("       COL=>", name);
                t_.value("<= LG:", int(e.name.size()));
            }
            if (!selected(o_.select, name)) continue;
            if (const int r = take(e, name, data, ier); r != 0) return r;
        }
        taken(master);
        return kGoOn;
    }

    void taken(bool master) const {
        if (master)
            *o_.nbmast = k_;
        else
            *o_.nbobj = k_ - *o_.nbmast;
    }

    int take(const Entry& e, const std::string& name, const Record& data, int* ier) {
        const int k = ++k_;
        host::copy_out(std::string_view(name).substr(0, kNameTypedRowRead), o_.names + kNameTypedRowRead * std::size_t(k - 1), kNameTypedRowRead);
        const bool decimal = e.type == 484 || e.type == 485;
        const int length = decimal ? (e.length & 0xffff) / 256 : e.length;
        o_.lengths[k - 1] = length;
        o_.types[k - 1] = e.type;
        const unsigned char* at = nullptr;
        if (!data_bytes(data, e.indicator, 2, at)) return stream_failed(kDamaged, ier);
        o_.indicators[k - 1] = std::int16_t(host::load_be16(at));
        // The bytes of the value as far as the row holds them.
        const int n = data_upto(data, e.data, std::min(length + 2, int(kValueTypedRowRead)), at);
        if (n < 0) return stream_failed(kDamaged, ier);
        std::array<char, kValueTypedRowRead> buffer;
        buffer.fill(' ');
        std::memcpy(buffer.data(), at, std::size_t(n));
        char* value = o_.values + kValueTypedRowRead * std::size_t(k - 1);
        std::memset(value, ' ', kValueTypedRowRead);
        int& kind = o_.kinds[k - 1];
        kind = 0;
        switch (e.type) {
        case 448: case 449: case 456: case 457:
            std::memcpy(value, buffer.data(), std::size_t(std::clamp(length + 2, 0, int(kValueTypedRowRead))));
            kind = std::int16_t(host::load_be16(buffer.data())) + 10;
            break;
        case 452: case 453: {
            int out = int(kValueTypedRowRead), err = 0;
            const int in = std::clamp(length, 0, int(kValueTypedRowRead)), trailing = 2;
            crksup(&trailing, buffer.data(), &in, value, &out, &err, kValueTypedRowRead, kValueTypedRowRead);
            if (err != 0) return text_failed(err, ier);
            std::memset(value + out, ' ', kValueTypedRowRead - std::size_t(out));
            kind = out + 10;
            break;
        }
        case 480: case 481: std::memcpy(value, buffer.data(), 8); kind = 8; break;
        case 496: case 497: std::memcpy(value, buffer.data(), 4); kind = 4; break;
        case 500: case 501: std::memcpy(value, buffer.data(), 2); kind = 2; break;
        case 484: case 485:
            std::memcpy(value, buffer.data(), std::size_t(std::clamp(length + 2, 0, int(kValueTypedRowRead))));
            kind = 9;
            break;
        default:
            std::memcpy(value, buffer.data(), std::size_t(std::clamp(length + 2, 0, int(kValueTypedRowRead))));
            kind = length + 10;
        }
        if (t_.level() >= 5) {
            t_.text("   OUT COL=>", name);
            t_.value("<= I:", k);
            t_.value(type_label(e.type), e.type);
            t_.value(" LG=", length);
            t_.text(" VAL=>", buffer.data(), std::size_t(n));
            t_.text(" OUT=>", output(e.type, kind, value));
            t_.value("<= AF:", kind);
        }
        return 0;
    }

    // What the trace shows of values(k): the raw kinds by name, else the text.
    static std::string_view output(int type, int kind, const char* value) {
        switch (type) {
        case 480: case 481: return "/REEL/";
        case 496: case 497: return "/INT4/";
        case 500: case 501: return "/INT2/";
        case 484: case 485: return "/DECIMAL/";
        default: break;
        }
        const std::size_t from = type == 448 || type == 449 || type == 456 || type == 457 ? 2 : 0;
        return {value + from, std::size_t(std::clamp(kind - 10, 0, int(kValueTypedRowRead - from)))};
    }

    const Traced& t_;
    const unsigned char* area_;
    int start_, length_;
    Out& o_;
    bool master_ = false, object_ = false;
    int k_ = 0;
};

}  // namespace

extern "C" {

int dmbird(const unsigned char* area, const int* start, const int* length, const int* fill, const int* select,
           char* OWNER, char* MSTNAM, char* OBJNAM, int* NBMAST, int* NBOBJ, char* names, char* values, int* types,
           int* lengths, int* indicators, int* kinds, int* ier, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t) {
    static Block b = host::dmtrace::block("DMBIRD");
    const Traced t(b);
    *ier = 0;
    *NBMAST = *NBOBJ = 0;
    std::memset(OWNER, ' ', 8);
    std::memset(MSTNAM, ' ', kNameTypedRowRead);
    std::memset(OBJNAM, ' ', kNameTypedRowRead);
    Out o{*fill, *select, OWNER, MSTNAM, OBJNAM, NBMAST, NBOBJ, names, values, types, lengths, indicators, kinds};
    Reader r(t, area, *start, *length, o);
    const int result = r.run(ier);
    if (result == 0 && t.level() >= 3) {
        t.text("       OWNER =>", OWNER, 8);
        t.value("<= LG:", int(host::rtrim(std::string_view(OWNER, 8)).size()));
        t.text("       MSTNAM=>", MSTNAM, kNameTypedRowRead);
        t.text("       OBJNAM=>", OBJNAM, kNameTypedRowRead);
        t.value(" REEL  NBMAST =", *NBMAST);
        t.value(" REEL  NBOBJ  =", *NBOBJ);
    }
    return t.exit(result, ier);
}

}  // extern "C"
