// Session values kept as pool variables and read back in a structured form: the repository of
// new long fields, the display format of a column, lists of names with flag letters, and the
// version identification of the data-management layer.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/decl/variables.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/strings/case.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/pdsqlcor.h"
#include "pdsqlcor/routine_trace.h"

namespace pdsql {

namespace {

constexpr int kBadString = 16410;
constexpr int kNoIdentification = 16756, kNoQsmIdentification = 16757, kNoRepositoryTable = 16758;
constexpr int kLayerNoIdentification = 110;
constexpr int kBadList = 1001;
constexpr int kGrammar = 105, kUnfinished = 106;
constexpr int kGlobal = 2;
constexpr std::size_t kRepoLen = 263, kMacLen = 8, kMacDataLen = 256, kQualified = 27;
constexpr std::size_t kFormatName = 60, kFormatValue = 98;
constexpr std::size_t kHeading = 18;
constexpr int kRoom = 10;  // tokens of a display format

// A length-prefixed text set from s, cut at the room of the field.
void set_lp(char* field, std::size_t size, std::string_view s) {
    // Two bytes of the field are the length, so a 14-byte field holds at most 12 characters and
    // the stored length is that of the cut text.
    const std::size_t n = std::min(s.size(), size - 2);
    host::store_be16(field, std::uint16_t(n));
    std::memset(field + 2, ' ', size - 2);
    std::memcpy(field + 2, s.data(), n);
}
std::string_view lp_text(const char* field, std::size_t size) {
    // The stored length is read as signed and forced into the field: in a 20-byte field 25 becomes
    // 18, and a negative length gives an empty text. The result points into the field and is good
    // only while that stays unchanged.
    const int n = std::clamp<int>(std::int16_t(host::load_be16(field)), 0, int(size) - 2);
    return {field + 2, std::size_t(n)};
}

// The host string routine failed: 16410 with its code and the text concerned.
int bad_string(int* ier, int code, std::string_view text) {
    *ier = host::post_error(kBadString, {text}, {code});
    return 1;
}

}  // namespace

}  // namespace pdsql

using namespace pdsql;

extern "C" {

int dmlfgd(const char* accmet, const char* adatac, const int* ldatac, char* adatan, int* ldatan, void* dbca,
           std::size_t accmet_len, std::size_t adatac_len, std::size_t adatan_len) {
    // The caller's area is seen as an error pair whose two halves dblfgd fills; the summary code
    // alone decides the result, and any value but 0 counts as failure.
    ErrorPair& p = pair(dbca);
    dblfgd(accmet, adatac, ldatac, adatan, ldatan, &p.summary, &p.detail, accmet_len, adatac_len, adatan_len);
    return p.summary.dbcod != 0;
}

// Splits the text at its first period into a method, put in mac, and the rest, kept in str3.
// DBLFQLM and DBLFCDF have their data laid out here, with londat 43 or 26; for any other method
// dmlfgd supplies both macdat and londat. The fixed copies need a macdat of at least 43 bytes.
int dmgmac(const char* text, const char* coid, const char*, const char* environment, const char*, char* mac,
           int* londat, char* macdat, int* ier, std::size_t text_len, std::size_t coid_len, std::size_t,
           std::size_t environment_len, std::size_t, std::size_t mac_len, std::size_t macdat_len) {
    static host::dmtrace::Block b = host::dmtrace::block("DMGMAC");
    static char repo[kRepoLen], before[kRepoLen], str3[kRepoLen + 1], name[kQualified];
    Trace t(b);
    *ier = 0;
    host::pad(macdat, std::min(macdat_len, kMacDataLen));
    host::pad(mac, std::min(mac_len, kMacLen));
    host::pad(repo, sizeof repo);
    std::memcpy(repo, text, std::min(text_len, kRepoLen));
    const int whole = int(kRepoLen);
    t.chars(4, "REPOSITORY", repo, whole);

    const int one = 1;
    int bl = 0, al = 0, found = 0, err = 0;
    host::pad(str3, sizeof str3);
    if (crksrc(repo, &whole, ".", &one, before, &bl, str3, &al, &found, &err, kRepoLen, 1, kRepoLen, kRepoLen) || err)
        return bad_string(ier, err, {repo, kRepoLen}), t.failed(*ier);
    std::string_view method = "DBLFQLM";
    // A method is cut to 8 characters. Without a period it is DBLFQLM and the whole text becomes
    // the rest, since the search found nothing to put in str3.
    if (found) method = std::string_view(before, std::size_t(std::clamp(bl, 0, int(kMacLen))));
    else std::memcpy(str3, repo, kRepoLen);
    std::memcpy(mac, method.data(), std::min({method.size(), mac_len, kMacLen}));
    // m is a view on mac, not a copy, so it shows whatever mac holds later; trailing blanks are
    // dropped so that seven-letter methods compare equal.
    const std::string_view m = host::rtrim({mac, std::min(mac_len, kMacLen)});
    // Only the first 80 characters of the text name a table.
    int lstr3 = found ? 79 - bl : 80;
    t.number(4, "I", found ? bl + 1 : 0);
    t.chars(4, "MAC", mac, int(kMacLen));

    if (m == "DBLFQLM") {
        // With "DBLFQLM." in front bl is 7 and 72 characters remain of the 80. A first part of 90
        // characters that begins with "DBLFQLM " would give -11, which becomes 0.
        lstr3 = std::clamp(lstr3, 0, int(kRepoLen));
        t.number(4, "LSTR3", lstr3);
        t.chars(4, "STR3", str3, lstr3);
        const std::string_view env = host::rtrim({environment, std::min<std::size_t>(environment_len, 8)});
        int tl = lstr3;
        if (crktas(str3, &tl, &err, sizeof str3) || err) return bad_string(ier, err, {repo, kRepoLen}), t.failed(*ier);
        const std::string_view table(str3, std::size_t(tl));
        host::pad(name, sizeof name);
        const std::string q = std::string(env) + "." + std::string(table);
        std::memcpy(name, q.data(), std::min(q.size(), kQualified));
        if (!env.empty() && !table.starts_with("ON VIENT DE DBEXP")) {
            // The name goes into a statement: it must be a qualified name and nothing else.
            const int n = int(kQualified);
            int cls = 0, sig = 0;
            // The length is tested on q because name has already been cut to 27 and would hide an
            // overflow. An environment of 8, the period and a table of 18 fill it exactly.
            if (q.size() > kQualified || table.empty() || crktst(name, &n, &cls, &sig, &err, kQualified) || err) {
                *ier = host::post_error(kNoRepositoryTable, {std::string_view(name, kQualified)});
                return t.failed(*ier);
            }
            // Declaring a cursor on $COID is the test that the table can be used: it is never
            // opened, and the purge below removes it. Only a result of 1 counts as failure.
            const std::string check = "DECLARE PBICURS CURSOR FOR SELECT $COID FROM " + q + ";";
            if (dmexec(check.data(), &areas().dmcerr, check.size()) == 1) {
                *ier = host::post_error(kNoRepositoryTable, {std::string_view(name, kQualified)});
                return t.failed(*ier);
            }
            if (dmexec("PURGE PBICURS", &areas().dmcerr, 13) == 1) {
                dmbver(&areas().dmcerr, ier);
                return t.failed(*ier);
            }
        }
        char over[kQualified];
        if (dbcpvu("I", name, over, ier, 1, kQualified, kQualified)) return t.failed(*ier);
        int ol = int(kQualified);
        if (crktas(over, &ol, &err, sizeof over) || err) return bad_string(ier, err, {repo, kRepoLen}), t.failed(*ier);
        // The 43 bytes are the qualified name at 0, coid at 27 and the 8 requested from dmsysi at
        // 35. Blanks put in macdat at the start fill out a coid shorter than 8.
        std::memcpy(macdat, over, kQualified);
        std::memcpy(macdat + 27, coid, std::min<std::size_t>(coid_len, 8));
        dmsysi(macdat + 35, 8);
        *londat = 43;
        return t.ok();
    }
    if (m == "DBLFCDF") {
        // Here the data is 18 characters of the rest followed by 8 from dmsysi, hence the length
        // of 26.
        std::memcpy(macdat, str3, 18);
        dmsysi(macdat + 18, 8);
        *londat = 26;
        return t.ok();
    }

    // The limit of 80 does not hold for the other methods: 254 characters are passed on, blanks
    // included, unless dclvar gives a longer text below.
    lstr3 = 254;
    t.chars(4, "MAC", mac, int(kMacLen));
    t.chars(4, "STR3", str3, lstr3);
    t.chars(4, "MACDAT", macdat, int(kMacDataLen));
    // kjmaju works in place on mac and on the first 9 characters of str3 only; the characters
    // after them stay as given.
    if (m == "DBLFAIX") {
        const int eight = int(kMacLen), nine = 9;
        int n = 0;
        if (kjmaju(mac, &eight, mac, &n, &err, kMacLen, kMacLen) || err ||
            kjmaju(str3, &nine, str3, &n, &err, 9, 9) || err)
            return bad_string(ier, err, {repo, kRepoLen}), t.failed(*ier);
    }
    if (m == "DBLFAIX" || m == "DUVORUV") {
        const std::string own(host::rtrim({str3, std::size_t(lstr3)}));
        char value[kRepoLen + 1];
        int vl = 0;
        dclvar(own.data(), value, &vl, own.size(), sizeof value);
        if (vl > int(own.size())) {
            host::pad(str3, sizeof str3);
            // str3 can take 264 characters, but lstr3 stops at 256, which bounds what dmlfgd is
            // told to read.
            std::memcpy(str3, value, std::size_t(std::min(vl, int(sizeof str3))));
            lstr3 = std::min(vl, int(kMacDataLen));
        }
    }
    ErrorPair& p = areas().dmcerr;
    if (dmlfgd(mac, str3, &lstr3, macdat, londat, &p, kMacLen, std::size_t(lstr3), std::min(macdat_len, kMacDataLen))) {
        dmbver(&p, ier);
        // dmbver has set ier from the error pair; its 110 is replaced by a message that names the
        // method, with a code of its own for DBLFQSM. Other codes pass unchanged.
        if (*ier == kLayerNoIdentification) {
            const int code = m == "DBLFQSM" ? kNoQsmIdentification : kNoIdentification;
            *ier = host::post_error(code, {std::string_view(mac, kMacLen)}, {kLayerNoIdentification});
        }
        return t.failed(*ier);
    }
    t.chars(4, "MACDAT", macdat, int(kMacDataLen));
    t.number(4, "LONDAT", *londat);
    char shown[35];
    std::memset(shown, ' ', sizeof shown);
    std::memcpy(shown, "REPOSITORY IS", 13);
    // The 13 characters of the label and 22 from offset 8 of macdat fill the 35 of shown. The
    // message is for information: ier is cleared after giistp, so its failure does not undo the
    // result.
    std::memcpy(shown + 13, macdat + 8, 22);
    const int prompt = 1, none = 0;
    int answer = 0;
    giistp(shown, &prompt, &none, &none, &answer, ier, sizeof shown);
    *ier = 0;
    guerjo();
    return t.ok();
}

// Returns 0 with mac, londat and macdat set. A 1 with ier 0 means that $REPOSITORY could not be
// read from the pool, which counts as having none; a 1 with another ier is an error.
int dmrepo(const char* coid, const char* compid, const char* environment, char* mac, int* londat, char* macdat,
           int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t environment_len, std::size_t mac_len,
           std::size_t macdat_len) {
    static char name[2 + 12], value[2 + kRepoLen], fixed[kRepoLen];
    *ier = 0;
    set_lp(name, sizeof name, "$REPOSITORY");
    if (dmparr(&kGlobal, name, value, ier, sizeof name, sizeof value) || *ier != 0) {
        host::pad(fixed, sizeof fixed);
        *ier = 0;
        return 1;
    }
    int code = 0;
    if (dbc2fv(fixed, value, &code, sizeof fixed, sizeof value) || code < 0) {
        dberab();
        *ier = host::post_error(kBadString, {lp_text(value, sizeof value)}, {code});
        return 1;
    }
    // A repository that cannot be analysed is reported, not given as one (ier tells it from none).
    if (dmgmac(fixed, coid, compid, environment, "                  ", mac, londat, macdat, ier, sizeof fixed,
               coid_len, compid_len, environment_len, 18, mac_len, macdat_len)) {
        dberab();
        return 1;
    }
    return 0;
}

// Reads the pool variable "$FORMAT_" + table + "." + column and gives a heading and a width. With
// no such variable the answer is the column's own name and width 0; on a syntax error it returns 1
// and leaves format untouched.
int dmgrfc(const char* table, const char* column, char* format, int* ier, std::size_t table_len,
           std::size_t column_len, std::size_t) {
    static char vname[2 + kFormatName], value[2 + kFormatValue];
    static int kinds[kRoom], starts[kRoom], lengths[kRoom];
    *ier = 0;
    const std::string_view col = lp_text(column, std::min<std::size_t>(column_len, 20));
    char heading[kHeading];
    std::memset(heading, ' ', sizeof heading);
    std::memcpy(heading, col.data(), std::min(col.size(), kHeading));
    int width = 0;
    const auto give = [&] {
        std::memcpy(format, heading, kHeading);
        // The heading takes bytes 0 to 17 of format and the width is a big-endian 32-bit number at
        // 20; bytes 18 and 19 are not written.
        host::store_be32(format + 20, std::uint32_t(width));
        return 0;
    };
    const std::string n =
        "$FORMAT_" + std::string(lp_text(table, std::min<std::size_t>(table_len, 20))) + "." + std::string(col);
    if (n.size() > kFormatName) {
        dberab();
        return give();
    }
    set_lp(vname, sizeof vname, n);
    std::memset(value, ' ', sizeof value);
    if (dmparr(&kGlobal, vname, value, ier, sizeof vname, sizeof value) || *ier != 0) {
        *ier = 0;
        return give();
    }
    // The cut below also drops the character before DISPLAY: in "A(B),DISPLAY" it stands at 5, so
    // 4 characters, "A(B)", remain.
    std::string_view v = lp_text(value, sizeof value);
    // What follows DISPLAY is not the heading's business.
    if (const std::size_t p = v.find("DISPLAY"); p != std::string_view::npos) v = v.substr(0, p == 0 ? 0 : p - 1);
    const int mode = 3, len = int(v.size()), room = kRoom;
    int count = 0;
    if (dmanle(v.data(), &mode, &len, &room, kinds, starts, lengths, &count, ier, vname + 2, v.size(),
               n.size()))
        return 1;
    // The starts count from 1, hence the subtraction.
    const auto token = [&](int i) { return v.substr(std::size_t(starts[i] - 1), std::size_t(lengths[i])); };
    std::string_view head = col;
    // Each state names the token kinds it accepts, and next stays 0 for others. Kinds 502 104 0
    // 105 106 501 104 10 105 go through states 2 3 4 8 1 5 6 7 8: a heading group, a separator, a
    // width group. Either group may come first or stand alone.
    int state = 1;
    for (int i = 0; i < count; ++i) {
        const int k = kinds[i];
        int next = 0;
        switch (state) {
            case 1: next = k == 502 ? 2 : k == 501 ? 5 : 0; break;
            case 2: next = k == 104 ? 3 : 0; break;
            case 3:
                // A kind 0 token is the heading as it stands; a kind 1 token loses its first and
                // last characters.
                if (k == 0) head = token(i), next = 4;
                else if (k == 1) head = token(i).substr(1, token(i).size() - 2), next = 4;
                break;
            case 4: next = k == 105 ? 8 : 0; break;
            case 5: next = k == 104 ? 6 : 0; break;
            case 6:
                if (k == 10) {
                    // Three characters at most are read, so the width cannot pass 999: "12" gives
                    // 1, then 12, while "1234" gives 123.
                    const std::string_view digits = token(i).substr(0, 3);
                    width = 0;
                    for (char c : digits)
                        if (c != ' ') width = width * 10 + (c - '0');
                    next = 7;
                }
                break;
            case 7: next = k == 105 ? 8 : 0; break;
            case 8: next = k == 106 ? 1 : 0; break;
        }
        if (next == 0) {
            const int at = i + 1;
            dmg105(starts, lengths, &at, value, vname, ier);
            // The fallback code keeps ier from being 0 when 1 is returned, even if dmg105 sets
            // nothing.
            if (*ier == 0) *ier = kGrammar;
            return 1;
        }
        state = next;
    }
    // Only state 8, just after a closed group, is a proper end. A trailing separator leaves state
    // 1, and so does an empty token list.
    if (state != 8) {
        dmg106(vname, ier, sizeof vname);
        if (*ier == 0) *ier = kUnfinished;
        return 1;
    }
    // heading still holds the column name, whose tail would show behind a shorter heading. Text
    // past 18 characters is cut.
    std::memset(heading, ' ', sizeof heading);
    std::memcpy(heading, head.data(), std::min(head.size(), kHeading));
    return give();
}

// Parses entries such as "AB(M,F),C(N)": count becomes 2, names "AB" and "C" padded to 8, mflags
// "YN", fflags "YN", nflags "NY". After a failure count includes the entry being read, and the
// arrays may be partly filled.
int dmghdp(const char* text, int* count, char* names, char* mflags, char* fflags, char* nflags, int* ier,
           std::size_t text_len, std::size_t names_len, std::size_t mflags_len, std::size_t fflags_len,
           std::size_t nflags_len) {
    static char work[256];
    *count = 0;
    std::memset(work, ' ', sizeof work);
    std::memcpy(work, text, std::min(text_len, sizeof work));
    const std::string_view given = lp_text(work, sizeof work);
    char packed[254];
    std::memset(packed, ' ', sizeof packed);
    std::size_t pn = 0;
    // Blanks are removed wherever they stand, so the positions reported by bad, counted from 1,
    // refer to the packed text and not to the caller's.
    for (char c : given)
        if (c != ' ' && pn < sizeof packed) packed[pn++] = c;
    int err = 0, n = int(sizeof packed);
    if (crktas(packed, &n, &err, sizeof packed) || err) return bad_string(ier, err, given);
    const std::string_view s(packed, std::size_t(n));
    if (s.empty()) return *ier = 0, 0;
    const auto bad = [&](std::size_t pos) {
        char p[9];
        std::snprintf(p, sizeof p, "%8d", int(pos + 1));
        *ier = host::post_error(kBadList, {std::string_view(p, 8)});
        return 1;
    };
    // One entry needs 8 bytes of names and one byte in each flag array; the smallest array sets
    // the limit.
    const std::size_t room = std::min({names_len / 8, mflags_len, fflags_len, nflags_len});
    std::size_t pos = 0;
    *count = 1;
    while (true) {
        const std::size_t open = s.find('(', pos);
        if (open == std::string_view::npos || open - pos > 8) return bad(pos);
        const std::size_t e = std::size_t(*count - 1);
        // The caller's arrays end the list: an entry past them is no entry of this list.
        if (e >= room) return bad(pos);
        std::memset(names + 8 * e, ' ', 8);
        std::memcpy(names + 8 * e, s.data() + pos, open - pos);
        mflags[e] = fflags[e] = nflags[e] = 'N';
        pos = open + 1;
        while (true) {
            if (pos >= s.size()) return bad(pos);
            const char c = s[pos];
            if (c == 'M') mflags[e] = 'Y';
            else if (c == 'F') fflags[e] = 'Y';
            else if (c == 'N') nflags[e] = 'Y';
            else return bad(pos);
            ++pos;
            // A comma sends the loop back for another letter, so "A(M,)" is refused at position 5;
            // without one the next character must be ")", so "A(MF)" is refused at 4.
            if (pos < s.size() && s[pos] == ',') ++pos;
            else break;
        }
        if (pos >= s.size() || s[pos] != ')') return bad(pos);
        ++pos;
        // The list may end only here, right after a ")". A comma calls for another entry, so
        // "A(M)," fails when no "(" is found.
        if (pos >= s.size()) return *ier = 0, 0;
        if (s[pos] != ',') return bad(pos);
        ++pos;
        ++*count;
    }
}

int dmgcat(char* identifier, char* text, int* ier, std::size_t identifier_len, std::size_t text_len) {
    *ier = 0;
    host::pad(identifier, identifier_len);
    if (identifier_len > 0) identifier[0] = '1';
    char t[26];
    std::memset(t, ' ', sizeof t);
    // This is a template of 19 characters whose nines are overwritten below. Versions 7, 2 and 15
    // with id 4321 give "' 007002015 004321'".
    std::memcpy(t, "' 999999999 999999'", 19);
    int major = 0, minor = 0, level = 0, id = 0;
    vercur(&major, &minor, &level);
    dbqvid(&id);
    char d[8];
    const auto put = [&](int at, int digits, int v) {
        // Clamping keeps each number within its digits, so it fits d and cannot run over its
        // neighbour; the copy leaves out the terminating null.
        std::snprintf(d, sizeof d, "%0*d", digits, std::clamp(v, 0, digits == 3 ? 999 : 999999));
        std::memcpy(t + at - 1, d, std::size_t(digits));
    };
    put(3, 3, major);
    put(6, 3, minor);
    put(9, 3, level);
    put(13, 6, id);
    std::memcpy(text, t, std::min(text_len, sizeof t));
    return 0;
}

}  // extern "C"
