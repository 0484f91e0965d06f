// Runs a host program as a user would, in a folder of its own with its own
// settings ($WINDIR), and collects its exit status and output.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace host_test {

struct ProgramRun {
  int status = -1;  // the exit status; 128 + N after signal N
  std::string out;
  std::string err;
  bool timedOut = false;  // stopped at the time limit
};

// How a program is run beyond its arguments. The environment is this
// process's, with the variables given set (or removed, without a value).
struct ProgramSetting {
  std::filesystem::path folder;  // the working folder; empty: this process's
  std::vector<std::pair<std::string, std::optional<std::string>>> variables;
  std::string input;              // standard input
  unsigned timeLimitSeconds = 0;  // 0: none; beyond it the program is killed
};

// Runs the program and waits for it, catching its output.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const ProgramSetting& setting);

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
  // Runs it in Work() with WINDIR=Work()/windows and the further setting
  // (its folder, when empty, is Work()).
  ProgramRun Run(const std::string& program, const std::vector<std::string>& arguments,
                 ProgramSetting setting) const;

  // Runs the program with standard output and standard error on a pseudo
  // terminal, as a user at a terminal sees it; both arrive in out.
  ProgramRun RunOnTerminal(const std::string& program,
                           const std::vector<std::string>& arguments) const;

  // Names of the entries of Work(), sorted.
  std::vector<std::string> Entries() const;

 private:
  TempDir root_;  // work/ and the caught output
  std::filesystem::path work_;
};

// The words of a command line, separated by spaces; a part in single quotes
// may hold spaces (the quotes are dropped), as a shell reads it.
std::vector<std::string> Words(const std::string& text);

std::string ReadText(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, const std::string& text);

// The path of a stored fixture.
std::string Fixture(const std::string& name);

}  // namespace host_test
