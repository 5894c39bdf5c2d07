// Host routines on the strings of annotation texts and the font tables: the strings of a line, the
// sizes of one string, the parts of a dimension's text, and a font's character metrics. A line
// holds one string here, and each text of a dimension is one text part of it.
#include "host/drafting/view_texts.h"
#include "host/journal/journal.h"
#include "host/model/annotation_data.h"
#include "host/model/routines.h"

#include <string>

using namespace host::model;

namespace {

const TextLine* string_of(const AnnotationData& a, int line, int item) {
    if (line < 1 || static_cast<std::size_t>(line) > a.texts.size() || item != 1) return nullptr;
    return &a.texts[static_cast<std::size_t>(line) - 1];
}

}  // namespace

extern "C" {

int gynaix(const int* n, const int* elem, const int*, const int*, const int* line, int* count,
           int* ier) {
    if (int e = host::journal::enter("GYNAIX", std::to_string(*elem))) return host::fail(ier, e);
    if (const Model* m = slot(*n)) {
        host::drafting::ViewTextLines composed;
        if (host::drafting::view_text_lines(*m, *elem, &composed)) {
            if (*line < 1 || static_cast<std::size_t>(*line) > composed.size())
                return refuse(ier, err::kBadValue, {}, {*line});
            *count = static_cast<int>(composed[static_cast<std::size_t>(*line) - 1].size());
            return host::succeed(ier);
        }
    }
    return read_annotation(n, *elem, 0, ier, [&](const Model&, const AnnotationData& a) {
        if (!string_of(a, *line, 1)) return err::kBadValue;
        *count = 1;
        return 0;
    });
}

int gyraxr(const int* n, const int* elem, const int* line, const int* item, double* values,
           int* ier) {
    return read_annotation(n, *elem, 0, ier, [&](const Model&, const AnnotationData& a) {
        const TextLine* t = string_of(a, *line, *item);
        if (!t) return err::kBadValue;
        values[0] = t->height;
        values[1] = t->width;
        values[2] = t->slant;
        values[3] = t->spacing;
        return 0;
    });
}

int gyxdvx(const int* n, const int* dim, const int* part, int* kind, int* strings, int* ier) {
    return read_annotation(n, *dim, 2, ier, [&](const Model&, const AnnotationData& a) {
        if (*part < 1) return err::kBadValue;
        const bool text = static_cast<std::size_t>(*part) <= a.texts.size();
        *kind = text ? 2 : 0;
        *strings = text ? 1 : 0;
        return 0;
    });
}

int tculsg(const char* name, int* font, int* ier, std::size_t name_len) {
    const std::string_view gname(name, name_len);
    const Graphism* g = graphism_by_name(gname);
    if (!g) return refuse(ier, err::kNoSuchResource, {host::rtrim(gname)});
    *font = g->number;
    return host::succeed(ier);
}

int cgqcfo(const int* font, double* width, double* height, int* ier) {
    const Graphism* g = graphism_by_number(*font);
    if (!g) return refuse(ier, err::kNoSuchResource, {}, {*font});
    *width = g->spacing;
    *height = 1.0;
    return host::succeed(ier);
}

}  // extern "C"
