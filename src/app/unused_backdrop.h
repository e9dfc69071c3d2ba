// The editor's Replace… and Remove leave the old backdrop file unused: it is
// deleted with the save that drops it, unless another project (a copy made
// with Save a copy, say) still uses it. The library itself never deletes a
// file; this runs on a second connection to its database, under the store lock.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/sqlite.h"
#include "store/store.h"

namespace app {

// A second connection to the library's database (the store keeps its own to itself).
util::Result<store::sqlite::Connection> library_connection(const store::Store& s, int flags);

// The asset id of the stored project's backdrop; none when it has none or
// cannot be read. Read beside the store, so that its revision is not taken as
// known: a later save still fails over another program's change.
std::optional<std::string> stored_backdrop_asset(const store::Store& s, std::string_view project_id);

// Deletes asset `asset_id` when no stored project uses it as its song,
// background sound or backdrop; true when it was deleted. While any row cannot
// be read, or the table cannot, the file stays.
bool remove_asset_if_unused(const store::Store& s, std::string_view asset_id);

}  // namespace app
