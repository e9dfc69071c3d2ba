// SQLite's failures as the user reads them: a full disk is named as such,
// even where SQLite itself only says "disk I/O error".
#include "store/sqlite.h"

#include <cerrno>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

TEST(SqliteFailure, AFullDiskIsNamed) {
    struct Case {
        const char* message;
        int code;
        int os_errno;
        const char* shown;
    };
    const Case cases[] = {
        {"disk I/O error", SQLITE_IOERR_SHMSIZE, ENOSPC, "disk I/O error (the disk is full)"},
        {"disk I/O error", SQLITE_IOERR_WRITE, EDQUOT, "disk I/O error (the disk is full)"},
        {"unable to open database file", SQLITE_CANTOPEN, ENOSPC, "unable to open database file (the disk is full)"},
        {"disk I/O error", SQLITE_IOERR_READ, EIO, "disk I/O error"},
        {"database or disk is full", SQLITE_FULL, ENOSPC, "database or disk is full"},
        // An error number left over from an earlier call says nothing here.
        {"UNIQUE constraint failed", SQLITE_CONSTRAINT, ENOSPC, "UNIQUE constraint failed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store::sqlite::failure_text(c.message, c.code, c.os_errno), c.shown) << c.message << " " << c.code;
}

}  // namespace
