#include "store/store.h"

#include <system_error>

#include <unistd.h>

#include "store/asset_files.h"
#include "store/file_names.h"

namespace store {

namespace {

// Read-write, create, URI file names, no SQLite-level mutex.
constexpr int kOpenFlags = 0x8046;
// Read-only, URI file names, no SQLite-level mutex.
constexpr int kReadOnlyFlags = 0x8041;

// How long a call waits for another connection (the editor, the command
// line) to finish writing before it gives up.
constexpr int kBusyTimeoutMs = 10000;

constexpr std::string_view kCreateTable =
    "CREATE TABLE IF NOT EXISTS projects (\n"
    "                id TEXT PRIMARY KEY,\n"
    "                title TEXT NOT NULL,\n"
    "                json TEXT NOT NULL,\n"
    "                updated_at INTEGER NOT NULL\n"
    "            )";

util::Result<void> create_dirs(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return util::fail(ec.message());
    // create_directories reports success when a file already holds the name.
    if (!std::filesystem::is_directory(dir, ec))
        return util::fail(std::make_error_code(std::errc::not_a_directory).message());
    return {};
}

// A database file on media this process cannot write (a read-only mount):
// as an immutable URI, SQLite reads it without the lock and index files it
// could not create there.
std::string immutable_uri(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

util::Result<Store> Store::open(const std::filesystem::path& dir) {
    if (auto made = create_dirs(dir); !made)
        return util::fail(std::move(made.error()).context("creating store root " +
                                                           quote_debug(dir.native())));
    auto assets = dir / "assets";
    auto exports = dir / "exports";
    TRY_VOID(create_dirs(assets));
    TRY_VOID(create_dirs(exports));
    // Copies left by imports that were killed before they ended.
    sweep_pending_assets(assets);

    // An absolute path: with URI names enabled, a relative folder that begins
    // with "file:" would otherwise be read as a URI with options.
    std::error_code ec;
    const auto db_path = std::filesystem::absolute(dir / kDatabaseFile, ec);
    if (ec) return util::fail(ec.message());
    if (::access(dir.c_str(), W_OK) != 0 && std::filesystem::exists(db_path, ec)) {
        // Reads work as ever; every save says why it cannot be.
        auto conn = TRY(sqlite::Connection::open(immutable_uri(db_path.native()), kReadOnlyFlags));
        Store store = TRY(init(std::move(conn), std::move(assets), std::move(exports)));
        store.read_only_ = true;
        return store;
    }
    auto conn = TRY(sqlite::Connection::open(db_path.native(), kOpenFlags));
    return init(std::move(conn), std::move(assets), std::move(exports));
}

util::Result<Store> Store::init(sqlite::Connection conn, std::filesystem::path assets_dir,
                                std::filesystem::path exports_dir) {
    conn.set_busy_timeout(kBusyTimeoutMs);
    // Write-ahead logging lets readers go on while another store writes; where
    // the file system cannot have it, the default journal still works.
    if (auto wal = conn.prepare("PRAGMA journal_mode=WAL")) (void)wal->step();
    auto create = TRY(conn.prepare(kCreateTable));
    TRY_VOID(create.step());
    return Store(std::move(conn), std::move(assets_dir), std::move(exports_dir));
}

std::string Store::library_named() const { return "library " + quote_debug(assets_dir_.parent_path().native()); }

util::Result<std::filesystem::path> Store::asset_path(std::string_view id) const {
    return store::asset_path(assets_dir_, id);
}

}  // namespace store
