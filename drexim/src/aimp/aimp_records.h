#pragma once
// Element lists of a mapping information record set aside while a detail or a hatch boundary is
// made: the record keeps its attribute stack and collects the new elements in a list of its own.
#include "aimp/aimp.h"

// Gives the record a new, empty element list for its lifetime and its own list back at the end.
class AIMP_NEW_LIST {
  public:
    explicit AIMP_NEW_LIST(OLM_LIST* record) : record_(record) {
        fresh_ = record_ != nullptr ? olm_CreateList(0, 4, 10, nullptr) : nullptr;
        if (fresh_ == nullptr) return;
        saved_ = *record_;
        void* user = record_->user;
        *record_ = *fresh_;
        record_->user = user;
    }
    ~AIMP_NEW_LIST() {
        if (fresh_ == nullptr) return;
        *fresh_ = *record_;
        fresh_->user = nullptr;
        *record_ = saved_;
        olm_DeleteList(0, fresh_);
    }
    AIMP_NEW_LIST(const AIMP_NEW_LIST&) = delete;
    AIMP_NEW_LIST& operator=(const AIMP_NEW_LIST&) = delete;
    bool ok() const { return fresh_ != nullptr; }

  private:
    OLM_LIST* record_;
    OLM_LIST* fresh_ = nullptr;
    OLM_LIST saved_{};
};

// A scratch record of its own list that carries the attribute stack of `record`.
class AIMP_SCRATCH_RECORD {
  public:
    explicit AIMP_SCRATCH_RECORD(OLM_LIST* record)
        : list_(olm_CreateList(0, 4, 10, record != nullptr ? record->user : nullptr)) {}
    ~AIMP_SCRATCH_RECORD() {
        if (list_ == nullptr) return;
        list_->user = nullptr;
        olm_DeleteList(0, list_);
    }
    AIMP_SCRATCH_RECORD(const AIMP_SCRATCH_RECORD&) = delete;
    AIMP_SCRATCH_RECORD& operator=(const AIMP_SCRATCH_RECORD&) = delete;
    OLM_LIST* get() const { return list_; }

  private:
    OLM_LIST* list_;
};

// The last element of a record's list, 0 when it holds none.
inline int aimp__LastElement(OLM_LIST* record) {
    const void* last = record != nullptr && record->count > 0 ? olm_GetObject(0, record, OLM_LAST) : nullptr;
    return last != nullptr ? *static_cast<const int*>(last) : 0;
}
