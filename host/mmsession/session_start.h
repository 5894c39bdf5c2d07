#pragma once
// The multi-model session as the host opens it: the management object of the session's structure
// and the visu object that shows the first model number.

namespace host::mmsession {

struct SessionFrame {
    int manager = 0, visu = 0;
};

// A visu object that no host model shows yet.
int make_visu();
// Makes the session's structure, its management object and its default visu object.
SessionFrame start_session();

}  // namespace host::mmsession
