// A thin RAII layer over the SQLite C API: one owned connection, prepared
// statements that finalize themselves, bound parameters only.
//
// A connection opened without SQLite's own mutex must stay on one thread at a
// time; the statements it prepares belong to that same thread and must not
// outlive it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace store::sqlite {

// True when a result code (primary or extended) says nothing about whether a
// row exists: another connection holds the lock, or the file is damaged or
// cannot be read. The call failed, not because the data is missing.
bool row_may_exist(int code);

// SQLite's `message` for a failed call, saying so when the disk is full:
// SQLite reports running out of space while it grows its lock and log files
// as a plain "disk I/O error". `os_errno` is the system's error number of
// SQLite's last failed system call.
std::string failure_text(std::string message, int code, int os_errno);

class Statement {
public:
    // Binds text or an integer to the 1-based parameter `index`.
    util::Result<void> bind_text(int index, std::string_view text);
    util::Result<void> bind_int64(int index, std::int64_t value);

    // Advances: true when a row is ready, false when the statement is done.
    util::Result<bool> step();
    // The result code of the last failed call on this statement (0 if none).
    int last_code() const { return last_code_; }

    // Column `i` of the current row as text; none when it is NULL.
    std::optional<std::string> column_text(int i) const;
    // Column `i` of the current row as a 64-bit integer; none unless it holds one.
    std::optional<std::int64_t> column_int64(int i) const;

private:
    friend class Connection;
    struct Finalize { void operator()(sqlite3_stmt* s) const; };
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    util::Error error(int code);

    sqlite3* db_;
    std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
    int last_code_ = 0;
};

class Connection {
public:
    // Opens the database file at `path` (UTF-8) with the given sqlite3_open_v2 flags.
    static util::Result<Connection> open(const std::string& path, int flags);

    // Waits up to `ms` milliseconds for another connection's lock before a
    // call gives up with "database is locked".
    void set_busy_timeout(int ms);

    // Prepares one statement; the text is fixed SQL, values go through binds.
    util::Result<Statement> prepare(std::string_view sql);
    // The result code of the last failed prepare (0 if none).
    int last_code() const { return last_code_; }

private:
    struct Close { void operator()(sqlite3* db) const; };
    explicit Connection(sqlite3* db) : db_(db) {}

    std::unique_ptr<sqlite3, Close> db_;
    int last_code_ = 0;
};

}  // namespace store::sqlite
