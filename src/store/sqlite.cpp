/*
 * Turns SQLite result codes into util::Result values and ties each handle to an owner that
 * releases it. A caller opens a connection, prepares a statement, binds its parameters, steps it,
 * and reads columns while step returns true. Error text comes from the connection, so it is taken
 * before another call there can replace it.
 */
#include "store/sqlite.h"

#include <sqlite3.h>

#include <cerrno>

namespace store::sqlite {

std::string failure_text(std::string message, int code, int os_errno) {
    // Extended codes keep the primary code in the low byte: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xff gives 10, SQLITE_IOERR.
    const int primary = code & 0xff;
    const bool os_failed = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN;
    if (os_failed && (os_errno == ENOSPC || os_errno == EDQUOT)) message += " (the disk is full)";
    return message;
}

namespace {

// The connection's message for its last failure.
std::string failure_of(sqlite3* db) {
    return failure_text(sqlite3_errmsg(db), sqlite3_extended_errcode(db), sqlite3_system_errno(db));
}

}  // namespace

bool row_may_exist(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_IOERR:
        case SQLITE_NOMEM: return true;
        default: return false;
    }
}

void Statement::Finalize::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
// With statements still unfinalized, sqlite3_close_v2 puts off freeing the connection, where
// sqlite3_close would refuse with SQLITE_BUSY.
void Connection::Close::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

util::Error Statement::error(int code) {
    last_code_ = code;
    return util::Error(failure_of(db_));
}

util::Result<void> Statement::bind_text(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive this call.
    const int rc = sqlite3_bind_text64(stmt_.get(), index, text.data(), text.size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) return util::fail(error(rc));
    return {};
}

util::Result<void> Statement::bind_int64(int index, std::int64_t value) {
    const int rc = sqlite3_bind_int64(stmt_.get(), index, value);
    if (rc != SQLITE_OK) return util::fail(error(rc));
    return {};
}

util::Result<bool> Statement::step() {
    const int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    return util::fail(error(rc));
}

std::optional<std::string> Statement::column_text(int i) const {
    if (sqlite3_column_type(stmt_.get(), i) == SQLITE_NULL) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), i));
    if (!text) return std::nullopt;  // out of memory while converting
    // The size is asked for after the conversion, so it counts the UTF-8 bytes and keeps text with
    // embedded NULs whole.
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), i)));
}

std::optional<std::int64_t> Statement::column_int64(int i) const {
    // Without this check SQLite would convert: NULL would read as 0 and the text "12" as 12.
    if (sqlite3_column_type(stmt_.get(), i) != SQLITE_INTEGER) return std::nullopt;
    return sqlite3_column_int64(stmt_.get(), i);
}

util::Result<Connection> Connection::open(const std::string& path, int flags) {
    // c_str() would end at the NUL, and SQLite would open a different, shorter path.
    if (path.find('\0') != std::string::npos)
        return util::fail("database path contains a NUL byte");
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    Connection conn(db);  // owns the handle even when opening failed
    if (rc != SQLITE_OK)
        return util::fail(db ? failure_of(db) : sqlite3_errstr(rc));
    return conn;
}

void Connection::set_busy_timeout(int ms) { sqlite3_busy_timeout(db_.get(), ms); }

util::Result<Statement> Connection::prepare(std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()),
                                      &stmt, nullptr);
    Statement out(db_.get(), stmt);
    if (rc != SQLITE_OK) {
        last_code_ = sqlite3_extended_errcode(db_.get());
        return util::fail(failure_of(db_.get()));
    }
    // SQL holding only spaces or comments prepares with SQLITE_OK but yields no statement to step.
    if (!stmt) return util::fail("empty SQL statement");
    return out;
}

}  // namespace store::sqlite
