// The file that TEST_PREMATURE_EXIT_FILE names: there while the run is under
// way, so that a run that ends early (a crash, a time limit, a signal) leaves
// it behind for the tool that started the program.
#ifndef TEST_T_PREMATURE_EXIT_FILE_HPP
#define TEST_T_PREMATURE_EXIT_FILE_HPP

#include <string>
#include <sys/types.h>

namespace test_t_internal {

class premature_exit_file {
  public:
    // Creates the file at `path`. Whatever is there already (a file, a
    // folder, a symbolic link) is not this run's: it is left alone, and a
    // line on standard error says so.
    explicit premature_exit_file(std::string path);

    // At the normal end of the run: removes the file if this run created it
    // and it is still the same file.
    void remove_at_end() const;

  private:
    std::string path_;
    bool created_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

} // namespace test_t_internal

#endif
