// The orders of a SELECT2 command reshaped before they are rewritten: an order deleted, the order
// with the longest search condition made the driving one, the long-field relation's order taken
// out; and the helpers the builders share to read orders, find views and hand statements over.
#include <algorithm>

#include "host/callconv.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/select/select.h"
#include "qdbfront/select/traversal.h"
#include "qdbfront/sql/driver_calls.h"
#include "qdbfront/sql/sql.h"

namespace qdb::sel {

// Reads the order that apio.cur points at, so callers set cur first. On failure the texts of o
// stay as they were, but the offsets and lengths may already be changed.
bool read_order(Order& o, int* ier) {
    // Each buffer is a varying string with 2 length bytes ahead of its characters, so 66 leaves 64
    // for a name.
    std::vector<char> text(8194), objet(66), vue(66);
    char flag = ' ';
    gsordr(text.data(), objet.data(), vue.data(), &o.searad, &o.searln, &o.orbyad, &o.orbyln, &flag, ier, text.size(),
           objet.size(), vue.size(), 1);
    if (*ier != 0) return false;
    o.text = vc_view(text.data());
    o.objet = vc_view(objet.data());
    o.vuenam = vc_view(vue.data());
    o.flag = flag;
    return true;
}

// The area is a 2-byte used length followed by the orders, each made of three varying strings.
// Answers 0 when deleted, 100 when there is no order n and 2 when a string runs past the used
// length, in which case nothing has been changed.
int delete_order(int n) {
    Gsapio& a = rec().apio;
    if (n > a.count || n < 1) return 100;
    const int used = int(host::load_be16(a.area.data()));
    std::size_t p = 2;
    auto skip = [&]() {
        // The used length does not count its own two bytes, so the data ends at used + 2; both the
        // length field and the string behind it must fit before that.
        if (p + 2 > std::size_t(used) + 2) return false;
        p += 2 + host::load_be16(a.area.data() + p);
        return p <= std::size_t(used) + 2;
    };
    for (int k = 1; k < n; ++k)
        if (!skip() || !skip() || !skip()) return 2;
    const std::size_t from = p;
    if (!skip() || !skip() || !skip()) return 2;
    const std::size_t gone = p - from;
    // With orders of 30 and 24 bytes, used is 54. Deleting the first moves 24 bytes from offset 32
    // down to 2, blanks the 30 bytes from offset 26 and leaves used at 24. Source and target may
    // overlap, hence memmove.
    std::memmove(a.area.data() + from, a.area.data() + p, std::size_t(used) + 2 - p);
    std::memset(a.area.data() + used + 2 - gone, ' ', gone);
    host::store_be16(a.area.data(), std::uint16_t(used - int(gone)));
    --a.count;
    return 0;
}

Orperf& orperf() {
    static Orperf p;
    return p;
}

View split_view(std::string_view name) {
    View v;
    v.name = std::string(name.substr(0, std::min<std::size_t>(name.size(), 27)));
    // A name without an owner leaves both parts as they were: blank.
    char owner[8], table[18];
    std::memset(owner, ' ', sizeof owner);
    std::memset(table, ' ', sizeof table);
    const std::string n27 = fixed(v.name, 27);
    const int l27 = 27, m8 = 8, m18 = 18;
    int code = 0;
    dbspli(n27.data(), &l27, owner, &m8, &v.olen, table, &m18, &v.tlen, &code, 27, 8, 18);
    v.owner.assign(owner, 8);
    v.table.assign(table, 18);
    return v;
}

// The view comes from the parameter named $VS_ and the object; when there is no such parameter,
// the object's own name is split instead.
View view_of(std::string_view objet) {
    Varchar n(64, "$VS_" + std::string(objet)), value(1024);
    int flag = 0, e = 0;
    if (!dbparg(n.data(), value.data(), &flag, &e, n.size(), value.size())) return split_view(value.text());
    return split_view(objet);
}

// Starts are 1-based and one blank separates the tokens: after SELECT at 1 with length 6 the next
// begins at 8, so the text is brought to 7 characters. That also cuts off anything added behind
// the last token without being counted in it.
void Built::tok(int kind, std::string_view s) {
    const int start = kinds_.empty() ? 1 : starts_.back() + lens_.back() + 1;
    if (int(text_.size()) < start - 1) text_.resize(std::size_t(start - 1), ' ');
    text_.resize(std::size_t(start - 1), ' ');
    text_.append(s);
    kinds_.push_back(kind);
    starts_.push_back(start);
    lens_.push_back(int(s.size()));
}

// Appends with no blank in front. Kind -2 adds text without recording a token, len replaces the
// recorded length, and the blanks that fill up to width are not counted in it.
void Built::add(std::string_view s, int kind, int len, int width) {
    const int start = int(text_.size()) + 1;
    text_.append(s);
    if (width > int(s.size())) text_.append(std::size_t(width) - s.size(), ' ');
    if (kind == -2) return;
    kinds_.push_back(kind);
    starts_.push_back(start);
    lens_.push_back(len < 0 ? int(s.size()) : len);
}

// The token tables go to the driver through dbtkld before drstid gets the text they describe, so
// the two must match. out is set only on success; otherwise ier holds the code.
bool Built::driver_text(std::string_view routine, std::string* out, int* ier) const {
    if (!fits()) {
        string_failure(service(), routine, "DBTKLD", 1);
        *ier = 1;
        return false;
    }
    const int n = int(kinds_.size());
    int code = 0;
    dbtkld(&n, kinds_.data(), lens_.data(), starts_.data(), &code);
    if (code != 0) {
        string_failure(service(), routine, "DBTKLD", code);
        *ier = code;
        return false;
    }
    // Cutting the trailing blanks leaves the token starts right, as they count from the front.
    Varchar v(8190, host::rtrim(text_));
    std::vector<char> area(8194, ' ');
    int len = 0, status = 0;
    const int one = 1;
    sql::drv::drstid(nullptr, &one, v.data(), &len, area.data(), &status, v.size(), area.size());
    if (status != 0) {
        string_failure(service(), routine, "DRSTID", status);
        *ier = status;
        return false;
    }
    *out = std::string(vc_view(area.data()));
    return true;
}

bool relation(Relation* r, int* code) {
    return gsvtrl(r->objrel, r->vuerel, r->sysrel, code, 27, 27, 8) == 0;
}

bool object_id(std::string_view view, char* sid, std::string* object) {
    Varchar v(30, view);
    char obj[32];
    int e = 0;
    if (gsvuob(v.data(), obj, sid, &e, v.size(), sizeof obj, 8)) {
        copy_area(detail(), service());
        return false;
    }
    if (object) *object = vc_view(obj);
    return true;
}

}  // namespace qdb::sel

using namespace qdb::sel;

extern "C" {

// Asking for an order that does not exist is no failure: ier is 100 and the return is 0.
int orordd(const int* n, int* ier) {
    *ier = delete_order(*n);
    return *ier != 0 && *ier != 100 ? 1 : 0;
}

int ororst(int* ier) {
    *ier = 0;
    Gsapio& a = rec().apio;
    int best = 1, longest = 0;
    a.cur = 1;
    const int n = a.count;
    for (int j = 1; j <= n; ++j) {
        Order o;
        if (!read_order(o, ier)) {
            string_failure(service(), "ORORST", "GSORDR", *ier);
            return 1;
        }
        // The strict comparison keeps the first of equals: lengths 12, 30, 30 choose order 2. If
        // order 1 is already the longest, or no order has a condition, nothing is moved.
        if (o.searln > longest) {
            longest = o.searln;
            best = j;
        }
    }
    if (best == 1) return 0;
    // The loop has read past the chosen order, so the position is set again. The order must be
    // read before it is deleted, because from then until write_order the copy in o is the only
    // one.
    a.cur = best;
    Order o;
    if (!read_order(o, ier)) {
        string_failure(service(), "ORORST", "GSORDR", *ier);
        return 1;
    }
    delete_order(best);
    if (!write_order(o, 0, ier)) {
        string_failure(service(), "ORORST", "GSORDW", *ier);
        return 1;
    }
    return 0;
}

int orplno(int* ier) {
    *ier = 0;
    Relation r;
    int code = 0;
    relation(&r, &code);
    const int level = routine_trace("ORPLNO");
    step("ORPLNO", level, "002",
         "OBJREL=<" + std::string(r.objrel, 27) + "><" + std::string(r.vuerel, 27) + "><" + std::string(r.sysrel, 8) +
             ">");
    // Code 2 is handed on in ier and the orders stay as they are.
    if (code == 2) return *ier = 2, 0;
    Gsapio& a = rec().apio;
    a.cur = 1;
    const int n = a.count;
    for (int i = 1; i <= n; ++i) {
        Order o;
        step("ORPLNO", level, "004", "APPEL GSORDR");
        if (!read_order(o, ier)) {
            string_failure(service(), "ORPLNO", "GSORDR", *ier);
            return 1;
        }
        char sid[8];
        if (!object_id(o.vuenam, sid)) return *ier = 1, 1;
        if (std::memcmp(sid, r.sysrel, 8) == 0) {
            // Only the first order on that relation is taken out. Returning at once matters, since
            // the deletion shifts the later orders and n no longer matches their count.
            delete_order(i);
            return 0;
        }
    }
    return 0;
}

}  // extern "C"
