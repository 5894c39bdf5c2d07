// The steps of a SELECT3 turn that read the force list into the reference list, expand an instance
// into its components, remove what the exception list names or what the command leaves out, and
// check every table against its select view.
#include <algorithm>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/lists.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/select/internal.h"
#include "qdbfront/select/select.h"
#include "qdbfront/streams/streams.h"

namespace qdb::sel {

// The three size_t at the end are the lengths of the three character arguments, passed after all
// the others; they are the 8, 8, 8 of the call in read_instance.
const host::Bound<int(const char*, const char*, char*, Dbca*, size_t, size_t, size_t)> dbxstr{"HM070", "DBXSTR"};

// Takes no reference: the answer is about the record make_current put in the command context last,
// so that call has to come first. A width other than 16 is handled as a component.
bool excepted(int width) {
    int code = 0;
    if (width == 16) gsubci(&code);
    else gsubcp(&code);
    return code != 0;
}

// Reads 83 bytes from ref whatever it holds, so a shorter buffer must be padded first. The blanks
// beyond them keep the tail of an earlier, longer record from showing through.
void make_current(const char* ref) {
    char* c = rec().comm.cdescr;
    std::memset(c, ' ', sizeof rec().comm.cdescr);
    std::memcpy(c, ref, kDescLen);
}

namespace {

// The code in dbcod that means the list is exhausted; the readers below turn it into ier 100 and a
// normal return, while any other nonzero code is a failure.
constexpr int kEnd = 610;

// bytes holds at least kDescLen characters once read_force has filled it, even after a failed
// read, so the fixed offsets can be compared without a length test. The number and the bytes are
// good only while error is 0.
struct Record {
    std::string bytes;
    int number = 0;
    int error = 0;
};

// The record read last: asked for again by its number (the first record of the next instance,
// which ends the instance before it), it is taken as it is, the stream standing right after it.
Record& last_read() {
    static Record r;
    return r;
}

// One record of the force list: the one numbered `number`, or the next one when it is 0.
Record read_force(int number) {
    // Suppose an instance ended because record 5 belongs to the next one: the caller comes back
    // with 5 and gets the kept copy, and the next sequential read goes on with 6. A number of 0
    // never matches, and a failed read is not reused.
    if (number != 0 && last_read().number == number && last_read().error == 0) return last_read();
    Record r;
    const std::string s = std::string(slot_name(kForceSlot).substr(0, 19));
    // 1 asks for the next record in sequence, 0 for the one whose number is passed.
    const int seq = number == 0 ? 1 : 0;
    int unused = 0, ix = 0, len = 0;
    char type = ' ';
    // The outcome is judged from dbcod alone, so a code left by an earlier call must not survive
    // into this test.
    service()->dbcod = 0;
    rxxxx(s.data(), &seq, &unused, &number, hr().anchor, &ix, &len, &r.number, &type, service(), 19, 1, 1);
    r.error = service()->dbcod;
    // ix locates the record in the anchored storage. The bytes are copied out of it, so a Record
    // stays valid whatever later reads do there; a negative length counts as an empty record.
    if (r.error == 0) r.bytes.assign(anchored(ix), std::size_t(std::max(len, 0)));
    // Short or unread records are filled with blanks up to 83 characters, longer ones keep their
    // length. Without this, comparing the kind at offset 67 could go past the end of the string.
    r.bytes.resize(std::max<std::size_t>(r.bytes.size(), kDescLen), ' ');
    last_read() = r;
    return r;
}

// Only the message text and its length are replaced; the code that rxxxx left in the area stays
// for whoever reads it next.
void read_failure() {
    const std::string t = fixed("GSSTRO - READ FROM A DATA STREAM", 80);
    std::memcpy(service()->dbor.text, t.data(), 80);
    service()->dbor.len = 80;
}

// The next record of the list in sequence, its number in *more: -1 read; otherwise the step's
// result (0 at the end of the list, 1 after a failure) with ier set.
int next_record(int* more, int* ier, Record* r) {
    *r = read_force(0);
    if (r->error == kEnd) {
        *more = 0;
        *ier = 100;
        return 0;
    }
    if (r->error != 0) {
        read_failure();
        *ier = 1;
        return 1;
    }
    *more = r->number;
    return -1;
}

// Sixteen bytes from offset 8 take in the fields at kType and kCoid together, so two records match
// only when both agree.
bool same_key(const std::string& a, const std::string& b) { return a.compare(kType, 16, b, kType, 16) == 0; }

// The first record of an instance, its structure loaded and its identification checked. 0 read,
// 100 end of the list (false), otherwise the step's failure (true) with ier set.
bool read_instance(std::string_view routine, int* more, int* ier, Record* r, const char* input) {
    *r = read_force(*more);
    // A *more of 0 reads on in sequence, any other value asks for that record. At the end of the
    // list the answer is false, as after a good read, so callers must look at ier for 100 before
    // they use the record.
    if (r->error == kEnd) {
        *more = 0;
        *ier = 100;
        return false;
    }
    if (r->error != 0) {
        read_failure();
        *ier = 1;
        return true;
    }
    // An instance has to begin with its LOC_SELF record. The callers count on it: they take the
    // key from this record and compare the following ones with it.
    if (r->bytes.compare(kKind, 8, "LOC_SELF") != 0) {
        report(service(), routine, 630, {fixed("FORCE_LIST_STREAM" + std::string(slot_name(kForceSlot)), 80)});
        *ier = 6;
        return true;
    }
    int status = 0;
    if (gstruc(r->bytes.data() + kType, &rec().rev.stst, &status, 8)) return true;
    if (status != 0) return true;
    std::string value;
    if (!option("EXTRACT_COMPONENTS", &value)) {
        report(service(), routine, 2020, {fixed("EXTRACT_COMPONENTS", 80)});
        *ier = 3;
        return true;
    }
    // The identification option matters only when components are really extracted or simulated;
    // with another value the command may leave it out. The string value is reused for the second
    // option.
    if (value == "YES" || value == "SIMULATE") {
        if (!option("IDENTIFICATION", &value)) {
            report(service(), routine, 2020, {fixed("IDENTIFICATION", 80)});
            *ier = 3;
            return true;
        }
        if (value == "GLOBAL") {
            char out[8];
            service()->dbcod = 0;
            // The converted name in out is dropped and only dbcod counts, so the call serves as a
            // test that the conversion works. An input given by the caller stands in for the
            // record's own eight bytes.
            dbxstr("L_TO_G  ", input ? input : r->bytes.data() + kType, out, service(), 8, 8, 8);
            if (service()->dbcod != 0) return true;
        }
    }
    return false;
}

}  // namespace

// An empty Record has the number 0, which no request by number can match, so the next one goes to
// the stream.
void forget_force_record() { last_read() = Record{}; }

}  // namespace qdb::sel

using namespace qdb::sel;
using qdb::Varchar;

extern "C" {

// Fills the reference list with one instance of the force list. It has to read one record too far
// to see the end; the number of that record is left in *more, and the caller passes it back to
// start the next instance. Returns 1 on failure, 0 otherwise, with ier 100 when the list ran out.
int gspsek(int* more, int* ier) {
    if (gsxf1i(ier)) return 1;
    *ier = 0;
    Record first;
    static const char zeros[8] = {};
    if (read_instance("GSPSEK", more, ier, &first, zeros)) return 1;
    if (*ier == 100) return 0;
    for (;;) {
        Record r;
        if (const int done = next_record(more, ier, &r); done >= 0) return done;
        // The LOC_SELF test separates two copies of the same instance that follow each other in
        // the list: their keys are equal, and without it they would run together into one.
        if (!same_key(r.bytes, first.bytes) || r.bytes.compare(kKind, 8, "LOC_SELF") == 0) return 0;
        // Long-field records are passed over and get no reference of their own.
        if (r.bytes.compare(kKind, 8, "LNGFIELD") == 0) continue;
        make_current(r.bytes.data());
        int e = 0;
        gsveri("$VS_", &e, 4);
        if (e != 0) {
            *ier = 7;
            return 1;
        }
        const int mode = 1;
        if (gsxf1w(r.bytes.data(), &mode, &e, kDescLen)) return 1;
    }
}

// Walks the list like gspsek but writes no reference: it only hands out the identifier of the
// instance and moves to the next one. A second LOC_SELF with the same key does not stop it here,
// so copies of an instance in a row are taken as one.
int gspsak(char* coid, int* more, int* ier, size_t) {
    std::memset(coid, ' ', 8);
    *ier = 0;
    Record first;
    if (read_instance("GSPSAK", more, ier, &first, nullptr)) return 1;
    if (*ier == 100) return 0;
    // gspsec copies this field into the type of the references it builds.
    std::memcpy(lists().ilis.cxnmid, first.bytes.data() + kType, 8);
    std::memcpy(coid, first.bytes.data() + kCoid, 8);
    for (;;) {
        Record r;
        if (const int done = next_record(more, ier, &r); done >= 0) return done;
        if (!same_key(r.bytes, first.bytes)) return 0;
    }
}

// Turns the triples of the first instance in the list into references. One record is prepared with
// the fixed fields, and each turn overwrites just the identifiers and the table name.
int gspsec(int* ier) {
    if (gsxf1i(ier)) return 1;
    char ref[kDescLen];
    std::memset(ref, ' ', kDescLen);
    std::memcpy(ref, "DESC", 4);
    host::store_be32(ref + 4, kDescLen);
    TripleList& l = lists().ilis;
    std::memcpy(ref + kType, l.cxnmid, 8);
    std::memcpy(ref + kKind, "APPLICAT", 8);
    std::memcpy(ref + kReserved, "RESERVED", 8);
    char key[8];
    std::memset(key, ' ', 8);
    *ier = 0;
    l.pos = 0;
    for (;;) {
        char k1[8], k2[8], k3[8];
        int e = 0;
        gslisf(k1, k2, k3, &e, 8, 8, 8);
        if (e != 0) break;
        // A blank key means that no triple has been seen yet, so the first one sets the instance;
        // the first triple with another identifier ends the loop and is not written.
        if (key[0] == ' ' && std::memcmp(key, "        ", 8) == 0) std::memcpy(key, k1, 8);
        else if (std::memcmp(key, k1, 8) != 0) break;
        int rank = 0;
        char table[27];
        // gsfira finds the rank of the component and gsfval reads the table name at that same
        // rank, so their order matters. Code 10 from gsfval is accepted; any other failure ends
        // the step.
        if (gsfira("$COMPID", k3, &rank, &e, 7, 8) || (gsfval("$NOMTAB", table, &rank, &e, 7, 27) && e != 10)) {
            report(service(), "GSPSEC", 2070, {fmt_i(e, 4), "GSFIRA OR GSFVAL", "CALLED BY GSPSEC"});
            *ier = 1;
            return 1;
        }
        std::memcpy(ref + kCoid, k1, 8);
        std::memcpy(ref + kCompid, k2, 8);
        std::memcpy(ref + kNomtab, table, 27);
        std::memcpy(ref + kSid, k3, 8);
        const int mode = 1;
        if (gsxf1w(ref, &mode, &e, kDescLen)) return 1;
    }
    // The key goes to gslisd only after the references are written, and not when none came out. An
    // empty list is answered with 100 and not as a failure.
    if (lists().ixf1.count > 0 && std::memcmp(key, "        ", 8) != 0) gslisd(key, 8);
    if (lists().ixf1.count == 0) *ier = 100;
    return 0;
}

int gspses(int* ier) {
    *ier = 0;
    RefList& list = lists().ixf1;
    if (list.count == 0) return 0;
    std::string value;
    if (!option("SUBTRACT_LIST", &value)) {
        report(service(), "GSPSES", 2070, {fmt_i(1, 4), "GSARCO", "CALLED BY GSPSES"});
        *ier = 1;
        return 1;
    }
    // Any value that begins with COI works on the whole instance, anything else on single
    // components. The same number selects the width tested below and is passed on to gsxf1d.
    const int mode = value.starts_with("COI") ? 1 : 2;
    list.pos = 0;
    char ref[kDescLen];
    for (;;) {
        int e = 0;
        gsxf1r(ref, &e, kDescLen);
        if (e != 0) break;
        // excepted looks at the command context and not at ref, so the reference has to be made
        // current before the test.
        make_current(ref);
        if (excepted(mode == 1 ? 16 : 24)) {
            gsxf1d(ref, &mode, &e, kDescLen);
            if (e != 0) {
                report(service(), "GSPSES", 2070, {fmt_i(e, 4), "GSXF1D", "CALLED BY GSPSES"});
                *ier = 1;
                return 1;
            }
        }
        // For a whole instance the first reference decides, and the others are not looked at.
        if (mode == 1) break;
    }
    return 0;
}

int gspzlf(int* ier) {
    *ier = 0;
    char objrel[27], vuerel[27], sysrel[8];
    int e = 0;
    if (gsvtrl(objrel, vuerel, sysrel, &e, 27, 27, 8)) {
        *ier = service()->dbcod;
        return 1;
    }
    // Code 2 is passed on as ier 2 with a return of 0, the reference list being left as it was.
    if (e == 2) return *ier = 2, 0;
    RefList& list = lists().ixf1;
    list.pos = 0;
    char ref[kDescLen], key[8];
    bool first = true;
    for (;;) {
        gsxf1r(ref, &e, kDescLen);
        if (e != 0) return 0;
        if (first) std::memcpy(key, ref + kCoid, 8);
        first = false;
        // The first reference fixes the instance; the walk ends at the first one that carries
        // another identifier, so later instances keep their references.
        if (std::memcmp(ref + kCoid, key, 8) != 0) return 0;
        if (std::memcmp(ref + kSid, sysrel, 8) == 0) {
            const int mode = 2;
            gsxf1d(ref, &mode, &e, kDescLen);
            if (e != 0) {
                *ier = service()->dbcod;
                return 1;
            }
        }
    }
}

// Returns 0 when the tables pass, 1 when the command fails and 3 when the caller should go on with
// the next instance. For each table the view is looked up under $VS_ and its name, then the object
// behind that view is compared with the table.
int gspvvs(int* ier) {
    const bool traced = global_trace() > 0;
    if (traced) banner("ENTREE GSPVVS");
    const int level = routine_trace("GSPVVS");
    // A call and its code; the names involved from level 3.
    const auto called = [&](const char* tag, const char* routine, int code) {
        step("GSPVVS", level, tag, std::string("RC(") + routine + ")=" + fmt_i(code, 11));
    };
    const auto names = [&](const char* tag, const std::string& text) {
        if (level > 2) step("GSPVVS", level, tag, text);
    };
    clear_pending();
    *ier = 0;
    // The exits after this point go through here, so that a traced run shows a closing banner for
    // its opening one.
    auto leave = [&](int answer) {
        if (traced)
            banner(std::string(answer == 0 ? "SORTIE GSPVVS" : answer == 1 ? "SORTIE * GSPVVS" : "SORTIE *** GSPVVS") +
                   "        " + fmt_i(answer, 6));
        return answer;
    };
    // A table that failed: the next instance when the command asks for it, else the command fails.
    auto decide = [&](int number, std::initializer_list<std::string_view> params, int code) {
        *ier = code;
        int answer = 1;
        // Only SELECT3 can answer 3, and only with NEXT_COI. The message is reported in that case
        // too, so the instance passed over leaves a trace.
        if (std::string_view(rec().apio.proc, 8) == "SELECT3 ") {
            std::string v;
            if (!option("IF_SELECT_FAILS", &v)) {
                report(service(), "GSPVVS", 2020, {fixed("IF_SELECT_FAILS", 80)});
                *ier = 3;
                return leave(1);
            }
            if (v == "NEXT_COI") answer = 3;
        }
        report(service(), "GSPVVS", number, params);
        return leave(answer);
    };
    RefList& list = lists().ixf1;
    if (list.count == 0) return leave(0);
    list.pos = 0;
    // Remembers just the last table that passed: with references to T1, T1, T2, T1 the second is
    // skipped and the fourth is checked again.
    std::string verified(27, ' ');
    char ref[kDescLen];
    for (;;) {
        int e = 0;
        step("GSPVVS", level, "212", "APPEL GSXF1R");
        gsxf1r(ref, &e, kDescLen);
        called("212", "GSXF1R", e);
        if (e != 0) return leave(0);
        const std::string table(ref + kNomtab, 27);
        names("218", "EDBDES =" + std::string(ref, kDescLen));
        names("219", "OBJNAM =" + table);
        if (table == verified) continue;
        const std::string parnam = "$VS_" + std::string(host::rtrim(table));
        Varchar pv(64, parnam), vuenam(32);
        int flag = 0, pe = 0;
        step("GSPVVS", level, "231", "APPEL DBPARG");
        names("233", "PARNAM=" + parnam);
        const int missing = dbparg(pv.data(), vuenam.data(), &flag, &pe, pv.size(), vuenam.size());
        called("231", "DBPARG", pe);
        if (missing) return decide(715, {parnam}, 2);
        names("238", "VUENAM=" + std::string(vuenam.text()));
        // Two rounds at most: code 2 from gsvuob leads to one gsvinf and a second try. If the view
        // is still not found then, loaded is set and the step fails with ier 4.
        for (bool loaded = false;;) {
            char obj[29], sid[8];
            step("GSPVVS", level, "246", "APPEL GSVUOB");
            gsvuob(vuenam.data(), obj, sid, &e, vuenam.size(), sizeof obj, 8);
            called("246", "GSVUOB", e);
            if (e == 0) names("251", "PARNAM=" + std::string(vc_view(obj)) + "- PARID=" + std::string(sid, 8));
            if (e == 0) {
                // The view exists but selects from another table, which is refused with 911.
                // verified is set only after this test, so a table that failed is never skipped
                // later.
                if (fixed(vc_view(obj), 27) != table)
                    return decide(911, {vuenam.text(), host::rtrim(table)}, 1);
                verified = table;
                break;
            }
            if (e != 2 || loaded) {
                *ier = 4;
                return leave(1);
            }
            step("GSPVVS", level, "258", "APPEL GSVINF");
            names("260", "STRSID=" + std::string(ref + kType, 8));
            names("261", "VUENAM=" + std::string(vuenam.text()));
            gsvinf(ref + kType, vuenam.data(), &e, 8, vuenam.size());
            called("258", "GSVINF", e);
            // Code 1 goes through decide, so IF_SELECT_FAILS can turn it into a skipped instance;
            // any other code fails the command whatever that option says.
            if (e == 1) return decide(910, {vuenam.text()}, 5);
            if (e != 0) {
                *ier = 6;
                return leave(1);
            }
            loaded = true;
        }
    }
}

}  // extern "C"
