#include "scoped_hive.h"

namespace qvtest {

// The variable is declared after the folder, so it is put back before the folder goes.
ScopedHive::ScopedHive() : variable_("QUIVERA_HIVE_DIR", folder_.path().c_str()) {}

}  // namespace qvtest
