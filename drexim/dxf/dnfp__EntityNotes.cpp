// What the kit set aside for entities it flagged while loading: the first real of an entity that
// could not be read, and an owner the file gave that is not the entity's space. Kept by handle
// text beyond the read, for the import that names such entities.
#include <cstring>
#include <string>
#include <unordered_map>

#include "dxf/dnfp.h"

namespace {
std::unordered_map<std::string, DNFP_ENTITY_NOTE>& Notes() {
    static std::unordered_map<std::string, DNFP_ENTITY_NOTE> notes;
    return notes;
}
}  // namespace

void dnfp__NoteEntity(const char* handle) {
    const AdEntHdr& k = *dnfp_g.enthdr;
    if ((k.flags & (kEntRealUnread | kEntOwnerMoved)) == 0) return;
    DNFP_ENTITY_NOTE& n = Notes()[handle];
    n = DNFP_ENTITY_NOTE{};
    if (k.flags & kEntRealUnread) n.unread_code = adEntityUnreadReal(dnfp_g.dwg, &k.handle, n.unread_text);
    AdHandle owner;
    if ((k.flags & kEntOwnerMoved) && adEntityOwnerRead(dnfp_g.dwg, &k.handle, &owner, n.owner_name))
        adBinaryObjhandleToAscii(&owner, n.owner_handle);
}

void dnfp__NoteUnreadPart(const char* part, const char* whole) {
    const auto& notes = Notes();
    const auto at = notes.find(part);
    if (at == notes.end() || at->second.unread_code == 0) return;
    DNFP_ENTITY_NOTE& n = Notes()[whole];
    if (n.unread_code != 0) return;
    n.unread_code = at->second.unread_code;
    std::memcpy(n.unread_text, at->second.unread_text, sizeof n.unread_text);
}

const DNFP_ENTITY_NOTE* dnfp__EntityNote(const char* handle) {
    const auto at = Notes().find(handle);
    return at != Notes().end() ? &at->second : nullptr;
}

void dnfp__ForgetEntityNotes() {
    Notes().clear();
}
