#pragma once
// What the SELECT2 traversal shares between its builders, its executor and its writer: the orders
// of the command read and rewritten, the record of the driving selection, the statements a
// builder hands to the driver, and the open statements of one execution.
#include <string>
#include <vector>

#include "qdbfront/select/internal.h"

namespace qdb::sel {

// An order of the command as read from the order array.
bool read_order(Order& o, int* ier);
// Deletes order n (1-based); 0 done, 100 beyond the count, 2 a broken array.
int delete_order(int n);

// The object of a table or view and its identifier; false after the service area was copied over
// the detail area.
bool object_id(std::string_view view, char* sid, std::string* object = nullptr);

// The driving selection, written by the builders for the first order and read for the others.
struct Orperf {
    int tlen = 0, clen = 0, wset = 0, wlen = 1;
    std::string creator = std::string(8, ' '), table = std::string(18, ' ');
    std::string where = " ";  // " WHERE " and the driving condition, or a blank
};
Orperf& orperf();

// The view of an order's object: the value of "$VS_" + object when it is defined, else the
// object itself; with its owner and table parts.
struct View {
    std::string name, owner, table;
    int olen = 0, tlen = 0;
};
View view_of(std::string_view objet);
View split_view(std::string_view name);

// A statement as the builders lay it out: its text and the tokens that describe it.
class Built {
public:
    explicit Built(int cap) : cap_(cap) {}
    // A token one blank after the previous one.
    void tok(int kind, std::string_view s);
    // Text at the end, with a token of the given kind and length over it (length -1: the text's).
    void add(std::string_view s, int kind = -2, int len = -1, int width = 0);
    bool fits() const { return int(kinds_.size()) <= cap_ && text_.size() <= 8190; }
    // The driver text of the statement, after the token list was loaded; false after the report.
    bool driver_text(std::string_view routine, std::string* out, int* ier) const;
    const std::string& text() const { return text_; }

private:
    int cap_;
    std::string text_;
    std::vector<int> kinds_, starts_, lens_;
};

// Token kinds of the statements built here.
inline constexpr int kSel = 632, kFromK = 560, kWhereK = 663, kAndK = 508, kExistsK = 552, kInK = 571,
                     kOrderK = 607, kByK = 516, kLP = 104, kRP = 105, kComma = 106, kDotK = 107, kEq = 111,
                     kStarK = 102, kText = 1;

// The long-field relation of the loaded structure (status of the look-up in *code).
struct Relation {
    char objrel[27], vuerel[27], sysrel[8];
};
bool relation(Relation* r, int* code);

// One open statement of a traversal: its order's object and identifier, its flag, its cursor,
// the label and the array holding its current row.
struct Traversed {
    std::string objnm;  // 30 characters
    char objid[8];
    char flag = 'N';
    char key[8];
    int cursno = 0;
    std::string label;  // 18 characters
    HostBlock array;
    int words = 0;
    char* record() const { return array.data(); }
    char* descriptor() const { return array.data() + 16; }
    char* row() const { return array.data() + 16 + 16 + 44 * sqld(array.data() + 16); }
    int data_length() const { return int(host::load_be32(array.data() + 8)); }
};
std::vector<Traversed>& traversed();

// Writes the instance `keymin` from the statements standing on it and moves them past it.
bool orcrda(const Relation& rel, const char* keymin, int selflg, int proclf, int sublst, int extrct, int idglob,
            int nresult, int* nbinst, int* ier);

}  // namespace qdb::sel
