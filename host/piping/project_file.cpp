// A piping project written as text: the set-ups, the standards' translation tables, and the
// objects of the project set-up with their attribute tables and links, all put into one host
// model (the document). vlkhost reads one for its calls (call --piping FILE).
//
// One statement a line; '#' starts a comment; words are separated by blanks; a text holding
// blanks is written in double quotes ("" for a quote). Names are held in capitals.
//
//   setup KIND [FIRST THIRD ELEMENT]    the set-up of a kind ("PROCESS", "SHARED", "PIPECAT"):
//                                       its document is the project's model; the three other
//                                       values are passed through (default 0)
//   translation TABLE DESIGN ELEMENT    the design and element columns (pu2g2a) of a translation
//                                       table, such as PRJENDS END_TYPE ENC_ENDS
//   class NAME [PARENT]                 a class of the object layer, under a class declared before
//   object NAME CLASS [kind=K] [application=A]
//                                       an object of a declared class, named (16) and identified
//                                       by NAME; K its kind (such as INSTANCE), A its application
//                                       (such as SETUP, where the set-up's objects are listed)
//   table OBJECT ATTRIBUTE COLUMN TYPE VALUE...
//                                       a column of an object's attribute table: TYPE "I" whole
//                                       numbers, "R" reals, "Cnnn" texts of nnn characters
//                                       (at most that many each); a column of the name again
//                                       replaces it
//   column CLASS ATTRIBUTE COLUMN TYPE  the type of a column the host writes into the tables of a
//                                       class's objects (such as ICCNCTN CNCIDATA CNCNAME C040)
//   link FROM RELATION KIND TO [role=R] a link of the object FROM to the object TO (such as
//                                       PIPE-1 CATREF REF CAT-PIPE)
//   current CLASS NAME                  the object of the class that is current (the process),
//                                       one declared before
//
// Objects are named by the NAME their statement gave them. A file with an error is refused with
// the number of its line; its caller then makes no call on it.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/extract/standard_tables.h"
#include "host/files.h"
#include "host/model/model.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/class_labels.h"
#include "host/objects/objects.h"
#include "host/piping/piping.h"

namespace {

struct ProjectError {
    std::string what;
};

// What is wrong, quoting the word refused: a word too long to read is quoted only in part.
[[noreturn]] void refuse(std::string what) {
    constexpr std::size_t kRoom = 160;
    if (what.size() > kRoom) what = what.substr(0, kRoom) + "...";
    throw ProjectError{std::move(what)};
}

// A bare word or a quoted text; a quoted word keeps its opening quote from the splitter.
std::string word_text(const std::string& w) { return w.starts_with('"') ? w.substr(1) : w; }

std::string name_word(const std::string& w, std::size_t room, const char* what) {
    const std::string s = host::upper(word_text(w));
    if (s.empty() || s.size() > room)
        refuse(std::string(what) + " must have 1 to " + std::to_string(room) + " characters: " + s);
    return s;
}

// A host error as the user reads it: its text, then its number.
std::string host_error(int code) { return host::error_message(code) + " (host error " + std::to_string(code) + ")"; }

std::int64_t whole_number(const std::string& w) {
    std::int64_t v = 0;
    const char* end = w.data() + w.size();
    const auto r = std::from_chars(w.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end || v < INT32_MIN || v > INT32_MAX) refuse("not a whole number: " + w);
    return v;
}

double real_number(const std::string& w) {
    char* end = nullptr;
    const double v = std::strtod(w.c_str(), &end);
    if (w.empty() || w.starts_with('"') || *end || !std::isfinite(v)) refuse("not a real: " + w);
    return v;
}

// A column type, and the width of its texts (0 for numbers).
std::size_t column_type(const std::string& type) {
    if (type == "I" || type == "R") return 0;
    if (type.size() == 4 && type[0] == 'C' && type.find_first_not_of("0123456789", 1) == std::string::npos) {
        const int width = std::atoi(type.c_str() + 1);
        if (width >= 1) return std::size_t(width);
    }
    refuse("a column type is I, R or Cnnn (such as C040): " + type);
}

// The rest of a statement's words of the form key=value, each key at most once.
std::map<std::string, std::string> options(const std::vector<std::string>& w, std::size_t from,
                                           std::initializer_list<const char*> keys) {
    std::map<std::string, std::string> out;
    for (std::size_t i = from; i < w.size(); ++i) {
        const std::size_t eq = w[i].find('=');
        bool known = false;
        for (const char* k : keys) known = known || (eq != std::string::npos && w[i].compare(0, eq, k) == 0);
        if (!known || eq + 1 == w[i].size() || !out.emplace(w[i].substr(0, eq), w[i].substr(eq + 1)).second)
            refuse("cannot read: " + w[i]);
    }
    return out;
}

class ProjectReader {
public:
    explicit ProjectReader(int document) : document_(document) {}

    void statement(const std::vector<std::string>& w) {
        const std::string& verb = w[0];
        const std::size_t n = w.size() - 1;
        if (verb == "setup" && (n == 1 || n == 4)) setup(w);
        else if (verb == "translation" && n == 3)
            translations_.push_back({name_word(w[1], 8, "a table name"), name_word(w[2], 8, "a column name"),
                                     name_word(w[3], 8, "a column name")});
        else if (verb == "class" && (n == 1 || n == 2)) declare_class(w);
        else if (verb == "object" && n >= 2) object(w);
        else if (verb == "table" && n >= 4) table(w);
        else if (verb == "column" && n == 4) column(w);
        else if (verb == "link" && (n == 4 || n == 5)) link(w);
        else if (verb == "current" && n == 2) current(w);
        else
            refuse("cannot read: " + verb + (n ? " with " + std::to_string(n) + " words" : ""));
    }

    // What the file declared besides the objects, made the host's.
    void finish() const {
        for (const auto& [kind, s] : setups_) host::piping::set_setup(kind, s);
        for (const auto& t : translations_) host::extract::set_translation_columns(t[0], t[1], t[2]);
        for (const auto& [cls, name] : current_) host::objects::set_class_label(cls, name);
    }

private:
    void setup(const std::vector<std::string>& w) {
        host::piping::Setup s{0, document_, 0, 0};
        if (w.size() == 5) {
            s.first = int(whole_number(w[2]));
            s.third = int(whole_number(w[3]));
            s.model_element = int(whole_number(w[4]));
        }
        setups_[name_word(w[1], 8, "a set-up kind")] = s;
    }
    void declare_class(const std::vector<std::string>& w) {
        const std::string cls = name_word(w[1], host::objects::kClassLen, "a class name");
        const std::string parent = w.size() > 2 ? name_word(w[2], host::objects::kClassLen, "a class name") : "";
        if (!parent.empty() && !host::objects::class_known(parent)) refuse("no such class: " + parent);
        host::objects::define_class(cls, parent);
    }
    int object_of(const std::string& w) const {
        const std::string name = host::upper(word_text(w));
        const auto it = objects_.find(name);
        if (it == objects_.end()) refuse("no object named " + name + " before");
        return it->second;
    }
    void object(const std::vector<std::string>& w) {
        const std::string name = name_word(w[1], host::objects::kNameLen, "an object name");
        const std::string cls = name_word(w[2], host::objects::kClassLen, "a class name");
        if (objects_.count(name)) refuse("an object named " + name + " already");
        const auto o = options(w, 3, {"kind", "application"});
        const std::string kind = o.count("kind") ? name_word(o.at("kind"), host::objects::kClassLen, "a kind") : "";
        int ier = 0;
        const int handle = host::objects::create(document_, cls, &ier, kind, name, name);
        if (!handle) refuse("the object " + name + " cannot be made: " + host_error(ier));
        if (o.count("application")) host::objects::set_application(document_, handle, host::upper(o.at("application")));
        objects_[name] = handle;
    }
    void table(const std::vector<std::string>& w) {
        const int object = object_of(w[1]);
        const std::string attribute = name_word(w[2], 8, "an attribute name");
        host::objects::TableColumn c{name_word(w[3], 8, "a column name"), host::upper(word_text(w[4])), {}};
        const std::size_t width = column_type(c.type);
        for (std::size_t i = 5; i < w.size(); ++i) {
            if (c.type == "I") c.values.emplace_back(whole_number(w[i]));
            else if (c.type == "R") c.values.emplace_back(real_number(w[i]));
            else {
                std::string t = word_text(w[i]);
                if (t.size() > width) refuse("a text longer than its column's " + std::to_string(width) + ": " + t);
                c.values.emplace_back(std::move(t));
            }
        }
        host::objects::set_table_column(document_, object, attribute, std::move(c));
    }
    void column(const std::vector<std::string>& w) {
        const std::string cls = name_word(w[1], host::objects::kClassLen, "a class name");
        if (!host::objects::class_known(cls)) refuse("no such class: " + cls);
        const std::string type = host::upper(word_text(w[4]));
        column_type(type);
        host::objects::declare_column(cls, name_word(w[2], 8, "an attribute name"), name_word(w[3], 8, "a column name"),
                                      type);
    }
    // The process's tables are found through the object named current: one that is not there, or
    // not of the class, would leave the process without them.
    void current(const std::vector<std::string>& w) {
        const std::string cls = name_word(w[1], host::objects::kClassLen, "a class name");
        if (!host::objects::class_known(cls)) refuse("no such class: " + cls);
        const std::string name = name_word(w[2], host::objects::kNameLen, "an object name");
        const host::objects::Object* o = host::objects::find({document_, object_of(name)});
        if (!o || !host::objects::derives_from(o->cls, cls))
            refuse("the object " + name + " is not of the class " + cls);
        current_.emplace_back(cls, name);
    }
    void link(const std::vector<std::string>& w) {
        const int from = object_of(w[1]), to = object_of(w[4]);
        const auto o = options(w, 5, {"role"});
        const std::string role = o.count("role") ? host::upper(o.at("role")) : "";
        if (const int e = host::objects::link({document_, from}, host::upper(word_text(w[2])),
                                              host::upper(word_text(w[3])), {document_, to}, role))
            refuse("the link cannot be made: " + host_error(e));
    }

    int document_;
    std::map<std::string, int> objects_;
    std::map<std::string, host::piping::Setup> setups_;
    std::vector<std::array<std::string, 3>> translations_;
    std::vector<std::pair<std::string, std::string>> current_;
};

}  // namespace

namespace host::piping {

std::string load_project(std::string_view text, int document) {
    if (!model::slot(document)) return "no model in slot " + std::to_string(document) + " to hold the project";
    ProjectReader reader(document);
    std::size_t line_no = 0, pos = 0;
    while (pos < text.size()) {
        const std::size_t nl = std::min(text.find('\n', pos), text.size());
        const std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++line_no;
        std::string why;
        try {
            const auto words = model::description_words(line, &why);
            if (!words) refuse(why);
            if (!words->empty()) reader.statement(*words);
        } catch (const ProjectError& e) {
            return "line " + std::to_string(line_no) + ": " + e.what;
        }
    }
    reader.finish();
    // What the project holds stays when a routine rolls its own changes back.
    objects::checkpoint();
    return {};
}

std::string load_project_file(const char* path, int document) {
    std::string text, why;
    if (!read_regular_file(path, text, &why)) return std::string(path) + ": " + why;
    std::string bad = load_project(text, document);
    return bad.empty() ? bad : std::string(path) + ", " + bad;
}

}  // namespace host::piping
