// Holds the precompiled standard headers that every library and module reuses.
#include <string>
