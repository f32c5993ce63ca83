/*
 * These helpers run a program through /bin/sh for tests that need a prepared situation, and gather
 * what the run leaves behind. Capturing to a file builds on the script runner, and both hand back
 * the harness's run result.
 */
#include "reliability_support.hpp"

#include <algorithm>
#include <filesystem>

namespace reliability {

test_t_support::run_result run_script(const std::string &script, const std::string &program,
                                      const std::vector<std::string> &arguments,
                                      const test_t_support::run_options &options) {
    // With sh -c, the first word after the script becomes $0 and the rest $1 onwards, so "$@"
    // holds the arguments without the program.
    std::vector<std::string> shell{"-c", script, program};
    shell.insert(shell.end(), arguments.begin(), arguments.end());
    return test_t_support::run_program("/bin/sh", shell, options);
}

test_t_support::run_result run_into_file(const std::string &program,
                                         const std::vector<std::string> &arguments,
                                         const test_t_support::run_options &options) {
    test_t_support::run_result result =
        run_script("exec \"$0\" \"$@\" >report.txt", program, arguments, options);
    // The script writes report.txt relative to its working folder, so options.directory must name
    // that folder here too.
    result.out = test_t_support::read_file(options.directory + "/report.txt");
    return result;
}

std::vector<std::string> sanitizers_for_early_ends() {
    const std::string flags = "handle_segv=0:handle_sigbus=0:handle_sigfpe=0";
    return {"ASAN_OPTIONS=" + flags, "TSAN_OPTIONS=" + flags + ":report_thread_leaks=0"};
}

std::vector<std::string> log_files_in(const std::string &directory) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(directory)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("log_thread_", 0) == 0 || name.rfind("log_principal_thread_", 0) == 0)
            names.push_back(name);
    }
    // Directory iteration has no fixed order. The sort is by text, so thread_10 comes before
    // thread_2.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace reliability
