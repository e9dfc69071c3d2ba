// A second connection to the library's database, for what the store does
// not do itself (deleting a project), still under the store lock.
#pragma once

#include "store/sqlite.h"
#include "store/store.h"

namespace app {

// A second connection to the library's database (the store keeps its own to itself).
util::Result<store::sqlite::Connection> library_connection(const store::Store& s, int flags);

}  // namespace app
