// Piping tables of the extraction stand-in, filled by the fixture of a test.
#include "host/extract/piping_tables.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "host/callconv.h"
#include "host/objects/objects.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"

namespace {

struct PipingTables {
    std::map<std::pair<int, int>, int> segment_pipe;
    std::map<std::pair<int, int>, std::vector<double>> pillar_axes;
    std::map<std::tuple<int, int, std::string, int>, std::vector<int>> representations;
    std::map<std::tuple<int, int, std::string, int>, int> answered_variants;
    std::set<std::tuple<int, int, std::string>> withheld;
    std::map<std::pair<int, int>, std::array<int, 3>> segment_nodes;
    std::map<std::pair<int, int>, std::array<double, 3>> nodes;
    std::map<std::tuple<int, int, std::string>, std::vector<int>> object_points;
    std::map<std::pair<int, int>, host::extract::ConnectionPoint> points;
    std::map<std::pair<int, int>, int> pipe_line;
    std::map<std::pair<int, int>, std::pair<int, int>> bend_neighbours;
    std::map<std::pair<int, int>, int> counterparts;
    std::map<std::pair<int, int>, int> equipment_support;
    std::map<std::pair<int, int>, std::vector<int>> support_objects;
    std::map<std::pair<int, int>, std::vector<int>> connected;
    std::map<std::tuple<int, int, int>, int> pipe_view_class;
    int next_point = 70001;
};

PipingTables& piping_tables() {
    static PipingTables t;
    return t;
}

// A new list of the values as big-endian words (4-byte integers, 8-byte reals); on a failure no
// list is left.
template <class Word, class T>
int push_table_words(const std::vector<T>& values, int* list, int* ier) {
    const int size = static_cast<int>(sizeof(Word));
    if (gusini(&size, list, ier)) return host::kFailed;
    for (T v : values) {
        const Word word(v);
        int at = 0;
        if (guspus(list, &word, &at, ier)) {
            int own = 0;
            gusend(list, &own);
            *list = 0;
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

}  // namespace

namespace host::extract {
void set_segment_pipe(int model, int segment, int pipe) { piping_tables().segment_pipe[{model, segment}] = pipe; }
// The columns live in the object layer's attribute tables, where gtbrae reads them.
template <class T>
void set_typed_column(int model, int object, std::string_view attribute, std::string_view column, const char* type,
                      std::vector<T> values) {
    host::objects::TableColumn c{std::string(host::rtrim(column)), type, {}};
    for (T& v : values) {
        if constexpr (std::is_same_v<T, int>) c.values.emplace_back(std::int64_t(v));
        else c.values.emplace_back(std::move(v));
    }
    host::objects::set_table_column(model, object, attribute, std::move(c));
}
void set_column_values(int model, int object, std::string_view attribute, std::string_view column,
                       std::vector<double> values) {
    set_typed_column(model, object, attribute, column, "R", std::move(values));
}
void set_column_integers(int model, int object, std::string_view attribute, std::string_view column,
                         std::vector<int> values) {
    set_typed_column(model, object, attribute, column, "I", std::move(values));
}
void set_column_texts(int model, int object, std::string_view attribute, std::string_view column,
                      std::vector<std::string> values) {
    set_typed_column(model, object, attribute, column, "C040", std::move(values));
}
void set_pillar_axis(int model, int pillar, std::vector<double> values) {
    piping_tables().pillar_axes[{model, pillar}] = std::move(values);
}
void set_representation_elements(int model, int representation, std::string_view type, int variant,
                                 std::vector<int> elements) {
    piping_tables().representations[{model, representation, std::string(host::rtrim(type)), variant}] =
        std::move(elements);
}
void set_representation_answer(int model, int representation, std::string_view type, int asked, int given) {
    piping_tables().answered_variants[{model, representation, std::string(host::rtrim(type)), asked}] = given;
}
void set_representation_withheld(int model, int representation, std::string_view type) {
    piping_tables().withheld.insert({model, representation, std::string(host::rtrim(type))});
}
void set_segment_nodes(int model, int segment, int node1, int node2, int node3) {
    piping_tables().segment_nodes[{model, segment}] = {node1, node2, node3};
}
void set_node_position(int model, int node, const std::array<double, 3>& position) {
    piping_tables().nodes[{model, node}] = position;
}
int add_connection_point(int model, int object, std::string_view kind, ConnectionPoint point, int handle) {
    PipingTables& t = piping_tables();
    if (handle == 0) handle = t.next_point++;
    t.points[{model, handle}] = std::move(point);
    t.object_points[{model, object, std::string(host::rtrim(kind))}].push_back(handle);
    return handle;
}
void set_equipment_support(int model, int equipment, int support, std::vector<int> objects) {
    piping_tables().equipment_support[{model, equipment}] = support;
    piping_tables().support_objects[{model, support}] = std::move(objects);
}
void set_counterpart(int model, int point, int counterpart) { piping_tables().counterparts[{model, point}] = counterpart; }
void set_connected_objects(int model, int counterpart, std::vector<int> objects) {
    piping_tables().connected[{model, counterpart}] = std::move(objects);
}
void set_bend_neighbours(int model, int bend, int first, int second) {
    piping_tables().bend_neighbours[{model, bend}] = {first, second};
}
void set_pipe_line(int model, int pipe, int line) { piping_tables().pipe_line[{model, pipe}] = line; }
void set_pipe_view_class(int model, int pipe, int view, int cls) {
    piping_tables().pipe_view_class[{model, pipe, view}] = cls;
}
void reset_piping_tables() {
    piping_tables() = PipingTables();
    host::objects::clear_attribute_tables();
}
}  // namespace host::extract

extern "C" {

int gtbssp(const int* model, const int* segment, int* pipe, int* ier) {
    *pipe = 0;
    if (int e = host::journal::enter("GTBSSP", std::to_string(*segment))) return host::fail(ier, e);
    const auto& t = piping_tables().segment_pipe;
    const auto it = t.find({*model, *segment});
    if (it == t.end()) return host::fail(ier, host::post_error(host::extract::kNotInPipe, {}, {*segment}));
    *pipe = it->second;
    return host::succeed(ier);
}

int gtbgsg(const int* model, const int* representation, const char* type, int* variant, int* list, int* ier,
           std::size_t type_len) {
    *list = 0;
    const host::CharArg t(type, type_len);
    if (int e = host::journal::enter("GTBGSG", t.str())) return host::fail(ier, e);
    const PipingTables& tables = piping_tables();
    if (tables.withheld.count({*model, *representation, t.str()}) != 0) {
        *ier = host::post_error(host::extract::kNoGraphics, {}, {*representation});
        return 0;
    }
    if (const auto given = tables.answered_variants.find({*model, *representation, t.str(), *variant});
        given != tables.answered_variants.end())
        *variant = given->second;
    const auto& table = tables.representations;
    const auto it = table.find({*model, *representation, t.str(), *variant});
    return push_table_words<host::be_i32>(it == table.end() ? std::vector<int>{} : it->second, list, ier);
}

int gtbssn(const int* model, const int* segment, int* node1, int* node2, int* node3, int* ier) {
    *node1 = *node2 = *node3 = 0;
    if (int e = host::journal::enter("GTBSSN", std::to_string(*segment))) return host::fail(ier, e);
    const auto& t = piping_tables().segment_nodes;
    const auto it = t.find({*model, *segment});
    if (it == t.end()) return host::fail(ier, host::post_error(host::extract::kNotInPipe, {}, {*segment}));
    *node1 = it->second[0];
    *node2 = it->second[1];
    *node3 = it->second[2];
    return host::succeed(ier);
}

int gtbrnd(const int* model, const int* node, double* position, int* ier) {
    if (int e = host::journal::enter("GTBRND", std::to_string(*node))) return host::fail(ier, e);
    const auto& t = piping_tables().nodes;
    const auto it = t.find({*model, *node});
    if (it == t.end()) return host::fail(ier, host::post_error(host::extract::kNoSuchNode, {}, {*node}));
    for (int k = 0; k < 3; ++k) position[k] = it->second[std::size_t(k)];
    return host::succeed(ier);
}

int gtbscr(const int* model, const int* object, const int* /*which*/, const char* kind, int* list, int* ier,
           std::size_t kind_len) {
    *list = 0;
    const host::CharArg k(kind, kind_len);
    if (int e = host::journal::enter("GTBSCR", k.str())) return host::fail(ier, e);
    // Several kinds may be asked at once, 8-character names side by side.
    std::vector<std::string> kinds;
    if (kind_len > 8 && kind_len % 8 == 0) {
        for (std::size_t at = 0; at < kind_len; at += 8) kinds.push_back(host::CharArg(kind + at, 8).str());
    } else {
        kinds.push_back(k.str());
    }
    std::vector<int> points;
    for (const std::string& one : kinds) {
        const auto& t = piping_tables().object_points;
        const auto it = t.find({*model, *object, one});
        if (it != t.end()) points.insert(points.end(), it->second.begin(), it->second.end());
    }
    if (points.empty()) return host::succeed(ier);
    return push_table_words<host::be_i32>(points, list, ier);
}

int gtbrcr(const int* model, const int* point, char* name, double* position, double* direction, double* vector,
           int* ier, std::size_t name_len) {
    host::CharOut(name, name_len).clear();
    if (int e = host::journal::enter("GTBRCR", std::to_string(*point))) return host::fail(ier, e);
    const auto& t = piping_tables().points;
    const auto it = t.find({*model, *point});
    if (it == t.end()) return host::fail(ier, host::post_error(host::extract::kNoSuchNode, {}, {*point}));
    host::CharOut(name, name_len).assign(it->second.name);
    for (std::size_t k = 0; k < 3; ++k) {
        position[k] = it->second.position[k];
        direction[k] = it->second.direction[k];
        vector[k] = it->second.vector[k];
    }
    return host::succeed(ier);
}

int gtbrui(const int* model, const int* point, char* field, int* number, int* list, int* ier,
           std::size_t field_len) {
    *number = 0;
    *list = 0;
    // A field of an identifier's width receives the object's identifier text, number its length.
    if (field_len >= host::objects::kIdentifierLen) {
        host::pad(field, field_len);
        if (int e = host::journal::enter("GTBRUI")) return host::fail(ier, e);
        const host::objects::Object* o = host::objects::find({*model, *point});
        if (!o) return host::fail(ier, host::post_error(host::extract::kNoSuchNode, {}, {*point}));
        host::copy_out(std::string_view(o->identifier).substr(0, field_len), field, field_len);
        *number = int(host::rtrim(std::string_view(o->identifier)).size());
        return push_table_words<host::be_i32>(std::vector<int>{}, list, ier);
    }
    if (int e = host::journal::enter("GTBRUI", host::CharArg(field, field_len).str())) return host::fail(ier, e);
    const auto& t = piping_tables().points;
    const auto it = t.find({*model, *point});
    if (it == t.end()) return host::fail(ier, host::post_error(host::extract::kNoSuchNode, {}, {*point}));
    *number = it->second.number;
    return push_table_words<host::be_i32>(std::vector<int>{}, list, ier);
}

int gwrexp(const int* model, const int* pillar, const char* kind, const char* /*field*/, int* list, int* ier,
           std::size_t kind_len, std::size_t /*field_len*/) {
    *list = 0;
    if (int e = host::journal::enter("GWREXP", host::CharArg(kind, kind_len).str())) return host::fail(ier, e);
    const auto& t = piping_tables().pillar_axes;
    const auto it = t.find({*model, *pillar});
    if (it == t.end()) return host::succeed(ier);
    return push_table_words<host::be_f64>(it->second, list, ier);
}

int gj0irl(const int* model, const int* node, const char*, const char*, const int*, int* a, double* position, int* b,
           int* c, int* ier, std::size_t, std::size_t) {
    *a = *b = *c = 0;
    if (int e = host::journal::enter("GJ0IRL", std::to_string(*node))) return host::fail(ier, e);
    return gtbrnd(model, node, position, ier);
}

int pu3gsid(const int* model, const int* point, int* number, int* ier) {
    *number = 0;
    if (int e = host::journal::enter("PU3GSID", std::to_string(*point))) return host::fail(ier, e);
    const auto& t = piping_tables().points;
    const auto it = t.find({*model, *point});
    if (it == t.end()) return host::fail(ier, host::post_error(host::extract::kNoSuchNode, {}, {*point}));
    *number = it->second.number;
    return host::succeed(ier);
}

int gtbrel(const int* model, const int* pipe, int* line, const char* /*name*/, int* ier, std::size_t /*name_len*/) {
    *line = 0;
    if (int e = host::journal::enter("GTBREL", std::to_string(*pipe))) return host::fail(ier, e);
    const auto& t = piping_tables().pipe_line;
    const auto it = t.find({*model, *pipe});
    if (it != t.end()) *line = it->second;
    return host::succeed(ier);
}

int gtbsps(const int* model, const int* pipe, int* list, int* ier) {
    *list = 0;
    if (int e = host::journal::enter("GTBSPS", std::to_string(*pipe))) return host::fail(ier, e);
    std::vector<int> segments;
    for (const auto& [key, holder] : piping_tables().segment_pipe)
        if (key.first == *model && holder == *pipe) segments.push_back(key.second);
    return push_table_words<host::be_i32>(segments, list, ier);
}

int gtbgas(const int* model, const int* equipment, int* support, int* ier) {
    *support = 0;
    if (int e = host::journal::enter("GTBGAS", std::to_string(*equipment))) return host::fail(ier, e);
    const auto& t = piping_tables().equipment_support;
    const auto it = t.find({*model, *equipment});
    if (it != t.end()) *support = it->second;
    return host::succeed(ier);
}

int gtbras(const int* model, const int* support, int* list, int* ier) {
    *list = 0;
    if (int e = host::journal::enter("GTBRAS", std::to_string(*support))) return host::fail(ier, e);
    const auto& t = piping_tables().support_objects;
    const auto it = t.find({*model, *support});
    const std::vector<int> none;
    return push_table_words<host::be_i32>(it == t.end() ? none : it->second, list, ier);
}

int gtbscc(const int* model, const int* point, int* counterpart, int* ier) {
    *counterpart = 0;
    if (int e = host::journal::enter("GTBSCC", std::to_string(*point))) return host::fail(ier, e);
    const auto& t = piping_tables().counterparts;
    const auto it = t.find({*model, *point});
    if (it != t.end()) *counterpart = it->second;
    return host::succeed(ier);
}

int gtbscn(const int* model, const int* counterpart, const int* /*which*/, char* result, int* objects, int* second,
           int* ier, std::size_t result_len) {
    host::CharOut(result, result_len).clear();
    *objects = *second = 0;
    if (int e = host::journal::enter("GTBSCN", std::to_string(*counterpart))) return host::fail(ier, e);
    const auto& t = piping_tables().connected;
    const auto it = t.find({*model, *counterpart});
    const std::vector<int> none;
    if (push_table_words<host::be_i32>(it == t.end() ? none : it->second, objects, ier)) return host::kFailed;
    if (push_table_words<host::be_i32>(none, second, ier)) {
        int own = 0;
        gusend(objects, &own);
        *objects = 0;
        return host::kFailed;
    }
    return host::succeed(ier);
}

int gtbscs(const int* model, const int* bend, int* first, int* second, int* ier) {
    *first = *second = 0;
    if (int e = host::journal::enter("GTBSCS", std::to_string(*bend))) return host::fail(ier, e);
    const auto& t = piping_tables().bend_neighbours;
    const auto it = t.find({*model, *bend});
    if (it != t.end()) std::tie(*first, *second) = it->second;
    return host::succeed(ier);
}

int rtposip(const int* model, const int* pipe, const int* view, int* cls, int* ier) {
    *cls = 0;
    if (int e = host::journal::enter("RTPOSIP", std::to_string(*pipe))) return host::fail(ier, e);
    const auto& t = piping_tables().pipe_view_class;
    const auto it = t.find({*model, *pipe, *view});
    if (it != t.end()) *cls = it->second;
    return host::succeed(ier);
}

}  // extern "C"
