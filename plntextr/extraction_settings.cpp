// A yes-or-no extraction setting of a drawing view: the view's own override in its application
// data "AUTO_ARR", else the declarations, handed back as a list of one value (none when unset).
#include <algorithm>
#include <cstring>
#include <vector>

#include "host/errors/errors.h"
#include "host/decl/pool.h"
#include "host/dmhost/dmhost.h"
#include "host/lists/lists.h"
#include "host/mmsession/objects.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"

namespace plntextr {
namespace {

// A setting is looked up in two places: first an integer in the view's application data, then,
// when that holds no usable 0 or 1, the declaration the table names for the selector. The value
// goes back as a one-entry list in values. Failures are printed and swallowed: the caller gets a
// normal return with the list handles at 0, so an empty handle is the sign that there is no value.
struct SettingKey {
    int selector;
    const char* root;
    const char* key;
};
// Selectors are not consecutive, so the table is searched by value and not indexed.
constexpr SettingKey kSettingKeys[] = {
    {1, "VLKAEC", "VLKAEC.SETUP.JQR.BEND_TANGENT_SL"},
    {2, "VLKAEC", "VLKAEC.SETUP.JQR.BEND_TANGENT_DL"},
    {3, "VLKAEC", "VLKAEC.SETUP.JQR.ATTACHMENT_LINE"},
    {4, "VLKJQR", "VLKJQR.REF_LINE"},
    {11, "VLKAEC", "VLKAEC.SETUP.JQR.SL_HULL_ATTP"},
};
constexpr int kSettingAttachment = 3;

const SettingKey* setting_key(int selector) {
    for (const SettingKey& k : kSettingKeys)
        if (k.selector == selector) return &k;
    return nullptr;
}

// The result list of one 4-byte value (big-endian, as host lists hold words).
int setting_list(int value, int* values, int* ier) {
    const int size = 4;
    int at = 0;
    if (gusini(&size, values, ier)) return host::kFailed;
    const host::be_i32 word(value);
    return guspus(values, &word, &at, ier);
}

int setting_reader(const int* model, int* view, const int* selector, int* list1, int* list2, int* list3,
                   int* values, int* ier) {
    host::Bracket br("RTBSTUP", ier);
    *ier = 0;
    *list1 = *list2 = *list3 = *values = 0;
    // Common way out after a host error: the message is printed while ier still holds the number,
    // then ier is cleared and the lists are released with a separate error word.
    auto failed = [&]() {
        print_failure_line("rtbstup", ": error in customize setup reading", *ier);
        *ier = 0;
        gj0rjo();
        for (int* h : {list1, list2, values, list3}) {
            int own = 0;
            if (*h != 0) gusend(h, &own);
            *h = 0;
        }
        return br.ok();
    };
    // A view of 0 is replaced by the one found through the model's plane, and the caller's
    // variable is changed with it.
    if (*view == 0) {
        int plane = 0, draft = 0, previous = 0, end = 0;
        if (girbpl(model, &plane, ier)) return failed();
        if (gisvi1(model, &plane, &draft, &previous, view, &end, ier)) return failed();
    }
    // Each selector has its own record in the application data: selector 3 reads record 103,
    // selector 11 record 111.
    const int record = *selector + 100;
    int exists = 0, nint = 0;
    std::vector<int> ints;
    if (*view != 0) {
        const host::Fixed<8> application("AUTO_ARR");
        if (gmappl(application.data(), ier, application.size())) return failed();
        // The buffers take the record whatever its length: a long one still gives its first integer.
        int nreal = 0, ndouble = 0, ntext = 0;
        if (gmdrdl(model, view, &record, &exists, &nint, &nreal, &ndouble, &ntext, ier)) return failed();
        // One spare place keeps every buffer non-empty, so ints[0] exists even when the record has
        // no integers. A negative length is treated as 0.
        const auto room = [](int n) { return static_cast<std::size_t>(std::max(n, 0)) + 1; };
        ints.assign(room(nint), 0);
        std::vector<float> reals(room(nreal));
        std::vector<double> doubles(room(ndouble));
        std::vector<char> texts(room(ntext) * 8);
        // Cleared so that the test below rests on what the second read reports, not on the length
        // query.
        exists = 0;
        if (gmdrdv(model, view, &record, &exists, &nint, ints.data(), &nreal, reals.data(), &ndouble, doubles.data(),
                   &ntext, texts.data(), ier, 8))
            return failed();
    }
    const SettingKey* key = setting_key(*selector);
    // An unknown selector ends without a value, but only after the view has been resolved and its
    // data read.
    if (!key) return br.ok();
    // The order of the tests matters: without a view, ints is empty, and exists being 0 keeps
    // ints[0] from being touched.
    const bool has_value = exists == 1 && nint >= 1 && (ints[0] == 0 || ints[0] == 1);
    if (has_value) return setting_list(ints[0], values, ier) ? failed() : br.ok();
    // For this selector a record that exists without a 0 or 1 settles the matter: no value is
    // returned and the declarations are not asked.
    if (*selector == kSettingAttachment && exists == 1) return br.ok();

    const host::Fixed<host::kDeclRootLen> root(key->root);
    const host::Fixed<host::kDeclKeyLen> name(key->key);
    const int mode = 2;
    int handle = 0;
    if (g7alod(&mode, root.data(), &handle, ier, root.size())) return failed();
    const int key_len = static_cast<int>(host::kDeclKeyLen);
    int length = 0, value = 0;
    if (*selector == kSettingAttachment) {
        const host::Fixed<host::kDeclKeyLen> type("STRING");
        // The whole text is compared: one that only begins with "SINGLE" is another setting.
        char text[host::kDeclKeyLen];
        const int room = static_cast<int>(sizeof text);
        g7aquv(name.data(), &key_len, type.data(), text, &room, &length, ier, name.size(), type.size(), sizeof text);
        // An undeclared or unreadable text gives 1, the same answer as "SINGLE"; any other text
        // gives 0.
        if (*ier != 0) {
            *ier = 0;
            gj0rjo();
            value = 1;
        } else {
            value = host::rtrim({text, sizeof text}) == "SINGLE" ? 1 : 0;
        }
    } else {
        const host::Fixed<host::kDeclKeyLen> type("LOGICAL");
        const int room = 4;
        g7aquv(name.data(), &key_len, type.data(), reinterpret_cast<char*>(&value), &room, &length, ier, name.size(),
               type.size(), sizeof value);
        // Unlike the text setting, a logical that cannot be read has no default: the call ends
        // normally with values at 0.
        if (*ier != 0) {
            *ier = 0;
            gj0rjo();
            return br.ok();
        }
    }
    return setting_list(value, values, ier) ? failed() : br.ok();
}

}  // namespace
}  // namespace plntextr

extern "C" int rtbstup(const int* model, int* view, const int* selector, const int* /*spare*/, int* list1, int* list2,
                       int* list3, int* values, int* ier) {
    return plntextr::setting_reader(model, view, selector, list1, list2, list3, values, ier);
}
