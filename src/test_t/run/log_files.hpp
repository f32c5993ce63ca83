// The files of a parallel run: the per-thread logs, the save file and the
// folder that holds them.
#ifndef TEST_T_LOG_FILES_HPP
#define TEST_T_LOG_FILES_HPP

#include <cstddef>
#include <cstdio>

namespace test_t_internal {

// Fixes the folder of the run's logs and save file: the current one. A test
// that changes the working folder later moves nothing. Closed standard
// descriptors (0 to 2) are first reopened on /dev/null, so that no file of
// the run takes one of them and receives text meant for another.
void fix_run_folder();

// Forgets the folder at the end of the run.
void release_run_folder();

// The run folder's path, for messages ("." when it has none any more).
// Signal-safe.
const char *run_folder_path();

// Creates the log `name` (a buffer of `size` bytes) in the run folder for
// reading and writing. It never follows a symbolic link and never opens a
// file that exists: when the name is taken, a unique variant of it
// ("<name>_1", "<name>_2", ...) is created and written back into `name`.
// Null, with a message for the first such log of the run, when none can be
// created; that thread then reports on standard output.
FILE *open_log(char *name, std::size_t size, std::size_t index);

// Closes a log of open_log and frees its buffer.
void close_log(FILE *log);

// Creates or empties the save file `name` in the run folder, as a shell
// redirection does; null with a message when that fails.
FILE *open_save_file(const char *name);

// The same as a descriptor for writing, -1 when it cannot be opened; no
// message. Signal-safe.
int open_save_descriptor(const char *name);

// Removes the log `name` from the run folder.
void remove_log(const char *name);

// Copies every byte of `log`, from its start, to standard output and, when
// `save` is not null, to `save`.
void copy_log(FILE *log, FILE *save);

// True when the last byte of `log` is not a line end: its last line is cut
// (a log ends with its thread's summary when all of it got through).
bool log_ends_mid_line(FILE *log);

} // namespace test_t_internal

#endif
