// Runs a host program as a user would, in a folder of its own with its own
// settings ($WINDIR), and collects its exit status and output.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace host_test {

struct ProgramRun {
  int status = -1;  // the exit status; 128 + N after signal N
  std::string out;
  std::string err;
};

// A scratch folder removed at the end; the program runs in Work() with
// WINDIR=Work()/windows, and its output is caught outside Work().
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Work() const { return work_; }

  // Starts the program with the arguments; Wait collects it.
  pid_t Start(const std::string& program, const std::vector<std::string>& arguments) const;
  ProgramRun Wait(pid_t child) const;
  ProgramRun Run(const std::string& program, const std::vector<std::string>& arguments) const {
    return Wait(Start(program, arguments));
  }

  // Runs the program with standard output and standard error on a pseudo
  // terminal, as a user at a terminal sees it; both arrive in out.
  ProgramRun RunOnTerminal(const std::string& program, const std::vector<std::string>& arguments) const;

  // Names of the entries of Work(), sorted.
  std::vector<std::string> Entries() const;

 private:
  TempDir root_;  // work/ and the caught output
  std::filesystem::path work_;
};

std::string ReadText(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, const std::string& text);

// The path of a stored fixture.
std::string Fixture(const std::string& name);

}  // namespace host_test
