// Windows of the host and their streams of items, as far as a query window is read and answered.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/journal/journal.h"

namespace host::dm {

namespace {
struct Open {
    Window w;
    std::string name;
    bool open = false;
    int position = 0;
    std::optional<EditWindow> edit;
};
std::map<int, Open>& streams() {
    static std::map<int, Open> s;
    return s;
}
std::optional<Handoff>& handoff() {
    static std::optional<Handoff> h;
    return h;
}
std::string key(const char* s, std::size_t n) { return std::string(host::rtrim({s, std::min<std::size_t>(n, 16)})); }
Open* find(const int* stream) {
    auto it = streams().find(*stream);
    return it == streams().end() ? nullptr : &it->second;
}
Open* named(const char* window, std::size_t len) {
    const std::string k = key(window, len);
    for (auto& [id, o] : streams())
        if (o.name == k) return &o;
    return nullptr;
}
}  // namespace

void set_window(std::string_view name, Window window) {
    const std::string k = key(name.data(), name.size());
    for (auto& [id, o] : streams())
        if (o.name == k) return void(o.w = std::move(window));
    const int id = int(streams().size()) + 1;
    streams()[id] = Open{std::move(window), k, false, 0, std::nullopt};
}
const std::optional<Handoff>& last_handoff() { return handoff(); }
std::optional<EditWindow> edit_window(std::string_view name) {
    const std::string k = key(name.data(), name.size());
    for (auto& [id, o] : streams())
        if (o.name == k) return o.edit;
    return std::nullopt;
}
bool stream_open(std::string_view window) {
    const std::string k = key(window.data(), window.size());
    for (auto& [id, o] : streams())
        if (o.name == k) return o.open;
    return false;
}
void reset_windows() {
    streams().clear();
    handoff().reset();
}

}  // namespace host::dm

using host::dm::find, host::dm::named;

extern "C" {

int dmwq2w(const char* window, int* stream, int* ier, std::size_t window_len) {
    const std::string k = host::dm::key(window, window_len);
    *stream = 0;
    if (int e = host::journal::enter("DMWQ2W", k)) return host::fail(ier, e);
    for (auto& [id, o] : host::dm::streams())
        if (o.name == k) return *stream = id, host::succeed(ier);
    return host::fail(ier, 1);
}

int dmgqbl(const int* stream, const int* item, int* ier) {
    if (int e = host::journal::enter("DMGQBL", std::to_string(*item))) return host::fail(ier, e);
    const host::dm::Open* o = find(stream);
    if (!o || std::find(o->w.refused.begin(), o->w.refused.end(), *item) != o->w.refused.end())
        return host::fail(ier, 1);
    return host::succeed(ier);
}

int ggopst(const int* stream, int* ier) {
    if (int e = host::journal::enter("GGOPST")) return host::fail(ier, e);
    host::dm::Open* o = find(stream);
    if (!o) return host::fail(ier, 1);
    o->open = true;
    return host::succeed(ier);
}

int ggclst(const int* stream, int* ier) {
    if (int e = host::journal::enter("GGCLST")) return host::fail(ier, e);
    host::dm::Open* o = find(stream);
    if (!o || !o->open) return host::fail(ier, 2);
    o->open = false;
    return host::succeed(ier);
}

int ggqstv(const int* stream, int* state, int* ier) {
    *state = 0;
    if (int e = host::journal::enter("GGQSTV")) return host::fail(ier, e);
    const host::dm::Open* o = find(stream);
    if (!o) return host::fail(ier, 1);
    *state = o->open ? 2 : 1;
    return host::succeed(ier);
}

int ggqep(const int* stream, int* position, int* ier) {
    if (int e = host::journal::enter("GGQEP")) return host::fail(ier, e);
    const host::dm::Open* o = find(stream);
    if (!o) return host::fail(ier, 1);
    *position = o->position;
    return host::succeed(ier);
}

int ggep(const int* stream, const int* position, int* ier) {
    if (int e = host::journal::enter("GGEP")) return host::fail(ier, e);
    host::dm::Open* o = find(stream);
    if (!o) return host::fail(ier, 1);
    o->position = *position;
    return host::succeed(ier);
}

int ggqe(const int* stream, const int* item, const int* code, char* answer, int* ier, std::size_t answer_len) {
    if (int e = host::journal::enter("GGQE", std::to_string(*item) + "/" + std::to_string(*code)))
        return host::fail(ier, e);
    const host::dm::Open* o = find(stream);
    if (!o || !o->open) return host::fail(ier, 2);
    host::pad(answer, answer_len);
    if (*item == 1 && *code == 7 && answer_len >= 26) {
        host::store_be16(answer + 24, std::uint16_t(o->w.type));
    } else if (*item == 1 && *code == 9 && answer_len >= 33) {
        std::memcpy(answer + 6, o->w.environment.data(), std::min<std::size_t>(o->w.environment.size(), 27));
    } else if (*item == 10 && *code == 1024 && answer_len >= 2) {
        const std::size_t n = std::min(o->w.text.size(), answer_len - 2);
        host::store_be16(answer, std::uint16_t(n));
        std::memcpy(answer + 2, o->w.text.data(), n);
    } else {
        return host::fail(ier, 3);
    }
    return host::succeed(ier);
}

int dmwcw1(const char* window, const char* text, const char* variable, const char* environment, void* a2, void* a3,
           void* a4, void* a5, void* a6, int* ier, std::size_t window_len, std::size_t text_len,
           std::size_t variable_len, std::size_t environment_len) {
    const auto lp = [](const char* s, std::size_t n) {
        const std::size_t l = n < 2 ? 0 : std::min<std::size_t>(host::load_be16(s), n - 2);
        return std::string(s + 2, l);
    };
    host::dm::Handoff h{std::string(window, std::min<std::size_t>(window_len, 16)), lp(text, text_len),
                        std::string(variable, std::min<std::size_t>(variable_len, 30)), lp(environment, environment_len),
                        {a2, a3, a4, a5, a6}};
    if (int e = host::journal::enter("DMWCW1")) return host::fail(ier, e);
    host::dm::handoff() = std::move(h);
    return host::succeed(ier);
}

int dmwcew(const char* window, const int* width, int* ier, std::size_t window_len) {
    if (int e = host::journal::enter("DMWCEW")) return host::fail(ier, e);
    if (*width < 1) return host::fail(ier, 1);
    host::dm::Open* o = named(window, window_len);
    if (!o) {
        host::dm::set_window(std::string_view(window, window_len), {});
        o = named(window, window_len);
    }
    o->edit = host::dm::EditWindow{*width, {}, false, {}};
    return host::succeed(ier);
}

int dmwwew(const char* window, const int* n, const char* text, const int* width, int* ier, std::size_t window_len,
           std::size_t text_len) {
    if (int e = host::journal::enter("DMWWEW")) return host::fail(ier, e);
    host::dm::Open* o = named(window, window_len);
    if (!o || !o->edit || o->edit->width != *width || *n < 0 || std::size_t(*n) > text_len) return host::fail(ier, 1);
    for (int at = 0; at < *n; at += *width)
        o->edit->lines.emplace_back(text + at, std::size_t(std::min(*width, *n - at)));
    return host::succeed(ier);
}

int dmwvwd(const char* window, int* ier) {
    if (int e = host::journal::enter("DMWVWD")) return host::fail(ier, e);
    host::dm::Open* o = named(window, 16);
    if (!o || !o->edit) return host::fail(ier, 1);
    o->edit->shown = true;
    return host::succeed(ier);
}

int gginad(const int* stream, const void* data, const int* len, int* ier) {
    if (int e = host::journal::enter("GGINAD")) return host::fail(ier, e);
    host::dm::Open* o = find(stream);
    if (!o || !o->open || *len < 0) return host::fail(ier, 2);
    if (!o->edit) o->edit = host::dm::EditWindow{};
    o->edit->app_data.emplace_back(static_cast<const char*>(data), std::size_t(*len));
    return host::succeed(ier);
}

}  // extern "C"
