// Starting the windowed editor from the command-line program, and the short
// usage text for a first word that is neither "cli" nor absent.
#pragma once

namespace launch {

// Replaces this process with the editor program that sits beside the running
// executable, keeping the arguments (so the window keeps this program's
// name). Returns only when that fails, with exit status 1 after a message.
int exec_editor(char** argv);

// "--help", "-h" and "help" print the two ways to start on standard output
// (status 0); any other word is a usage error on standard error (status 2).
int print_usage(const char* program, const char* first_word);

}  // namespace launch
