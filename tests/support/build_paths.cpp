/*
 * Turns the build's path macros into plain functions, so code that needs a path links against this
 * object and never sees the macros.
 */
#include "build_paths.h"

namespace test_paths {

const char* source_dir() { return SORVEL_SOURCE_DIR; }
const char* sorvel_binary() { return SORVEL_BINARY; }
const char* sorvel_editor_binary() { return SORVEL_EDITOR_BINARY; }
const char* sorvel_testing_binary() { return SORVEL_TESTING_BINARY; }
const char* sorvel_editor_testing_binary() { return SORVEL_EDITOR_TESTING_BINARY; }
const char* contact_sheet_binary() { return SORVEL_CONTACT_SHEET; }

}  // namespace test_paths
