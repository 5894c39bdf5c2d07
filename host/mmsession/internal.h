#pragma once
// What the files of the session services share.

namespace host::mmsession {

void reset_session();
void reset_daemons();
void reset_trace();

}  // namespace host::mmsession
