// What the conversion, flip and validation steps share (see report_lines.h).
#include "hulfpdlg/conversion/report_lines.h"

#include <algorithm>

#include "host/callconv.h"
#include "host/decl/pool.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/information.h"
#include "host/dialogue/interface_values.h"
#include "host/dialogue/named_lists.h"
#include "host/dialogue/variable_names.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/routines.h"
#include "host/piping/piping.h"
#include "host/ship/area_attachment.h"
#include "host/ship/part_positioning.h"
#include "host/ship/ship_services.h"
#include "host/strings/strings.h"

namespace hulfpdlg::conversion {

int step_failed(int* ier) {
    gueror(ier);
    return host::kFailed;
}

std::string number(long value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() > width) return std::string(width, '*');
    return std::string(width - digits.size(), ' ') + digits;
}

std::string padded(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, std::min(text.size(), width)));
    s.resize(width, ' ');
    return s;
}

int Report::open(int* ier) {
    const int size = int(kLineLen);
    return gusini(&size, lines.out(), ier);
}

int Report::add(std::string_view text, int* ier) {
    const std::string l = padded(text, kLineLen);
    int at = 0;
    return guspus(lines.in(), l.data(), &at, ier);
}

int Report::header(std::string_view title, std::string_view lead, int* ier) {
    char date[28], time[8];
    const int format = 4;
    dater(date, time, &format, sizeof date, sizeof time);
    const std::string dated =
        std::string(lead) + std::string(date, sizeof date) + " at " + std::string(time, sizeof time);
    const std::string rule = "/ " + std::string(77, '-');
    const std::string titled = "/" + std::string(29, ' ') + std::string(title) + " ";
    for (std::string_view l : {std::string_view(rule), std::string_view("/  "), std::string_view(titled),
                               std::string_view("/  "), std::string_view(dated), std::string_view("/  "),
                               std::string_view("/  ")})
        if (add(l, ier)) return host::kFailed;
    return host::kOk;
}

int Report::selected(int count, int* ier) {
    if (add("/   Number of Selected parts: " + number(count, 6), ier)) return host::kFailed;
    return add("/", ier);
}

int Report::counted(std::string_view lead, int i, int n, int* ier) {
    return add(padded(lead, 31) + number(i, 4) + "/" + number(n, 4), ier);
}

int Report::write_member(std::string_view member, int* ier) const {
    const host::Name8 m(member);
    return free_j70xwfe(lines.in(), "VLKKEEL ", "COPY_OUT", m.data(), ier, 8, 8, 8);
}

bool report_file_wanted() {
    int ier = 0;
    const int one = 1, room = 128;
    int count = 0, keylen = 0, vallen = 0;
    char key[host::kDeclKeyLen], value[128];
    const host::Fixed<host::kDeclRootLen> root("VLKAEC");
    const host::Fixed<host::kDeclKeyLen> name("VLKAEC.DATA.QWT.PNX.COPY_OUT"), type("STRING");
    if (g7aqry(root.data(), name.data(), type.data(), &one, &room, &one, &count, key, &keylen, value, &vallen, &ier,
               root.size(), name.size(), type.size(), sizeof key, sizeof value)) {
        roll_back(&ier);
        return false;
    }
    if (count < 1) return false;
    // The area is attached from its declaration before it is probed, and released after.
    int work = 0;
    if (j70fall("VLKKEEL ", "COPY_OUT", "OLD", &work, &ier, 8, 8, 3)) {
        roll_back(&ier);
        return false;
    }
    bool wanted = true;
    const int write = 2;
    int unit = 0;
    if (gufsop("COPY_OUT", "TEST    ", &write, &unit, &ier, 8, 8)) {
        // 657 and 658 are the host's "no such area"; the stand-in's own numbers say the same.
        if (ier == 657 || ier == 658 || ier == host::piping::kNoFileArea || ier == host::piping::kBadFile)
            wanted = false;
        roll_back(&ier);
    } else if (gufscl(&unit, &ier)) {
        host::piping::discard_file(unit);
        roll_back(&ier);
    }
    if (gufsde("COPY_OUT", "TEST    ", &ier, 8, 8)) roll_back(&ier);
    if (gifres("COPY_OUT", &ier, 8)) roll_back(&ier);
    return wanted;
}

int field_name(const int* field, std::string* name, int* ier) {
    host::Name8 raw;
    if (gminam(field, raw.data(), ier, raw.size())) return host::kFailed;
    const int length = int(raw.size());
    int first = 0, last = 0;
    if (gumchn(raw.data(), &length, &first, &last, ier, raw.size())) return host::kFailed;
    name->assign(first > 0 ? raw.raw().substr(std::size_t(first - 1), std::size_t(last - first + 1)) : "");
    return host::kOk;
}

int field_key(const int* field, host::Name8* key, int* ier) {
    std::string name;
    if (field_name(field, &name, ier)) return host::kFailed;
    *key = host::Name8(name);
    return host::kOk;
}

int read_column(const int* field, bool integers, HostList* list, int* ier) {
    host::Name8 key;
    if (field_key(field, &key, ier)) return host::kFailed;
    const int length = int(key.size());
    return integers ? ibimi4(&length, key.data(), list->out(), ier, key.size())
                    : ibimch(&length, key.data(), list->out(), ier, key.size());
}

int replace_column(const int* field, const HostList& texts, int* ier) {
    host::Name8 key;
    if (field_key(field, &key, ier)) return host::kFailed;
    if (gmoral(field, ier)) return host::kFailed;
    if (texts.handle() != 0 && ibomch(key.data(), texts.in(), ier, key.size())) return host::kFailed;
    return hmkhlt(key.data(), ier, key.size());
}

int show_count(int count, std::string_view text, int* ier) {
    const std::string line = padded(number(count, 5) + std::string(text), 35);
    const int zero = 0, one = 1;
    int answer = 0;
    return giistp(line.data(), &zero, &one, &zero, &answer, ier, line.size());
}

int element_text(int element, std::size_t width, std::string* text, int* ier) {
    std::string buffer(width, ' ');
    int length = 0;
    if (giride(&kModel, &element, &length, buffer.data(), ier, buffer.size())) return host::kFailed;
    const std::size_t kept = std::size_t(std::clamp(length, 0, int(width)));
    *text = padded(std::string_view(buffer).substr(0, kept), width);
    return host::kOk;
}

int object_text(int object, std::string* text, int* ier) {
    std::string buffer(kIdentLen, ' ');
    int length = 0;
    if (gj0rid(&kModel, &object, buffer.data(), &length, ier, buffer.size())) return host::kFailed;
    *text = std::move(buffer);
    return host::kOk;
}

int structure_parts(std::vector<int>* parts, int* ier) {
    parts->clear();
    const int mode = 1;
    for (const char* kind : {"F8MEMPHY", "F2BPLATE"}) {
        HostList objects, classes;
        if (gj0esx(&mode, &kModel, kind, "        ", objects.out(), classes.out(), ier, 8, 8)) return host::kFailed;
        std::vector<int> found;
        if (objects.handle() != 0 && host::read_handles(objects.handle(), found, ier)) return host::kFailed;
        parts->insert(parts->end(), found.begin(), found.end());
    }
    return host::kOk;
}

void roll_back(int* ier) {
    gj0rjo();
    *ier = 0;
}

int unhighlight_parts(int* ier) {
    std::vector<int> parts;
    if (structure_parts(&parts, ier)) return host::kFailed;
    const int off = 0;
    for (int part : parts) {
        int element = 0;
        if (gwrsgr(&kModel, &part, &element, ier) || (element != 0 && giihlt(&kModel, &element, &off, ier)))
            roll_back(ier);
    }
    return host::kOk;
}

int named_integer(std::string_view name, int* value, int* ier) {
    const host::Name8 key(name);
    const int length = int(key.size());
    int count = 0;
    return ibiki4(&length, key.data(), &count, value, ier, key.size());
}

int chosen_parts(std::vector<int>* parts, int* mode_sel, bool shade_all, int* ier) {
    parts->clear();
    if (named_integer("MODE_SEL", mode_sel, ier)) return host::kFailed;
    if (*mode_sel == 0) {
        int picked = 0;
        if (named_integer("STSE_PIL", &picked, ier)) return host::kFailed;
        return picked == 0 ? host::kOk : host::read_handles(picked, *parts, ier);
    }
    std::vector<int> all;
    if (structure_parts(&all, ier)) return host::kFailed;
    const int on = 1;
    for (int part : all) {
        int element = 0, show = 0, pick = 0, colour = 0, reserved = 0, width = 0, line_type = 0;
        if (gwrsgr(&kModel, &part, &element, ier)) {
            roll_back(ier);
            continue;
        }
        if (element == 0) continue;
        if (shade_all) {
            int shaded = 0;
            if (girgra(&kModel, &element, "VISUALIZATION   ", &shaded, ier, 16) ||
                (shaded != 1 && gicgra(&kModel, &element, "VISUALIZATION   ", &on, ier, 16))) {
                roll_back(ier);
                continue;
            }
        }
        if (girvis(&kModel, &element, &show, &pick, &colour, &reserved, &width, &line_type, ier)) {
            roll_back(ier);
            continue;
        }
        if (show == 1) parts->push_back(part);
    }
    return host::kOk;
}

}  // namespace hulfpdlg::conversion
