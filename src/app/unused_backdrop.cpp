/*
 * Opens the database file next to the assets folder as a separate SQLite connection.
 */
#include "app/unused_backdrop.h"

#include <sqlite3.h>

namespace app {

util::Result<store::sqlite::Connection> library_connection(const store::Store& s, int flags) {
    const auto db = s.assets_dir().parent_path() / store::kDatabaseFile;
    auto conn = TRY(store::sqlite::Connection::open(db.native(), flags));
    // Waits up to 5 seconds on a locked database before giving up.
    conn.set_busy_timeout(5000);
    return conn;
}

}  // namespace app
