#include <string>

#include "dxf/dnfp.h"
#include "kxelib/mda/mda_int.h"

namespace {

// The model's line-type table, locked for reading while the style is read; null when none.
struct LineTypes {
    LineTypes() {
        MDA_ENTITY_LIST* lists = mda__CurModel->entity_lists;
        if (lists == nullptr || lists->counts[DXF_LINE_TYPE_TABLE_TFI] <= 0) return;
        ptr = lists->heads[DXF_LINE_TYPE_TABLE_TFI];
        void* e = nullptr;
        rc = mda_LockEntity(0, ptr, &e);
        if (rc == 0)
            table = static_cast<dxf_line_type_table*>(e);
        else
            ptr = 0;
    }
    ~LineTypes() {
        if (ptr != 0) mda_UnlockEntity(0, ptr);
    }
    LineTypes(const LineTypes&) = delete;
    LineTypes& operator=(const LineTypes&) = delete;
    MDA_PTR At(int index) const {
        if (table == nullptr || index < 0 || index >= table->num_entries) return 0;
        return table->table_data[index];
    }
    MDA_PTR ptr = 0;
    dxf_line_type_table* table = nullptr;
    KXX_CODE rc = 0;
};

KXX_CODE ReadMlineStyleObject(void* object) {
    auto* s = static_cast<dxf_mlinestyle_object*>(object);
    const AdObj& k = *dnfp_g.obj;
    const AdProps& p = k.props;
    dxfi__CopyName(s->name, sizeof s->name, std::string(p.text(2)).c_str());
    dxfi__CopyName(s->description, sizeof s->description, std::string(p.text(3)).c_str());
    s->start_ang = dnfp__ToDegrees(p.real(51));
    s->end_ang = dnfp__ToDegrees(p.real(52));
    s->color = static_cast<std::uint16_t>(p.integer(62));
    s->attflag = static_cast<std::uint16_t>(p.integer(70));
    const LineTypes types;
    if (types.rc != 0) return types.rc;
    const long count = static_cast<unsigned char>(k.count);
    s->linesinstyle = static_cast<std::int32_t>(count);
    if (count > 0) {
        AdBlobCursor in = k.blob[0] != nullptr ? adStartBlobRead(k.blob[0]) : nullptr;
        dnfp__CheckKit();
        if (in == nullptr || count * 12 > adBlobSize(in)) {
            if (in != nullptr) adEndBlobRead(in);
            dnfp__WarnIncomplete("MLINE STYLE (elements)", dnfp_g.objhdr->handle);
        } else {
            KXX_CODE rc = mda_Malloc(0, object, sizeof *s->element * std::size_t(count), &s->element);
            if (rc == 0) s->num_elm = static_cast<MDA_COUNT>(count);
            for (long i = 0; rc == 0 && i < count; ++i) {
                AdMlstyleSeg seg;
                adReadMlstyleSeginfo(in, &seg);
                dnfp__CheckKit();
                s->element[i].elm_offset = seg.offset;
                s->element[i].elm_color = seg.color;
                s->element[i].ltype = types.At(seg.ltindex);
            }
            adEndBlobRead(in);
            dnfp__CheckKit();
            if (rc != 0) return rc;
        }
    }
    return dnfp__ReadHandleStream(dnfp_g.objhdr->reactors, dnfp_g.objhdr->numreactors,
                                  "MLINE STYLE (soft back ptr)", object, &s->num_soft_back_ptr,
                                  &s->soft_back_ptr);
}

}  // namespace

KXX_CODE dnfp__ParseMlineStyleObject() {
    return dnfp__ParseObject(DXF_MLINESTYLE_OBJECT_TF, ReadMlineStyleObject);
}
