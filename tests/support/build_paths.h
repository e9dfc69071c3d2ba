// Where the source tree and the built programs are. The build sets them for
// build_paths.cpp alone, so no other test object depends on the build folder
// (and a compiler cache can share those objects between checkouts).
#pragma once

namespace test_paths {

const char* source_dir();
const char* sorvel_binary();          // the shipped program
const char* sorvel_editor_binary();   // the shipped editor, which `sorvel` starts
const char* sorvel_testing_binary();  // the same program with the window tests' hook
const char* sorvel_editor_testing_binary();  // the editor that one starts, with the hook
const char* contact_sheet_binary();

}  // namespace test_paths
