#include "support/program_run.h"

#include "support/child_process.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>

namespace host_test {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() : work_(std::filesystem::path(root_.Path()) / "work") {
  fs::create_directories(work_ / "windows");
}

ScratchFolder::~ScratchFolder() = default;

pid_t ScratchFolder::Start(const std::string& program,
                           const std::vector<std::string>& arguments) const {
  const std::string out = root_ / "out", err = root_ / "err";
  const std::string windows = (work_ / "windows").string();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFile = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outFile < 0 || errFile < 0 || dup2(outFile, STDOUT_FILENO) < 0 ||
        dup2(errFile, STDERR_FILENO) < 0 || chdir(work_.c_str()) != 0)
      _exit(127);
    setenv("WINDIR", windows.c_str(), 1);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return child;
}

ProgramRun ScratchFolder::Wait(pid_t child) const {
  ProgramRun run;
  run.status = test_support::WaitForChild(child);
  run.out = ReadText(root_ / "out");
  run.err = ReadText(root_ / "err");
  return run;
}

ProgramRun ScratchFolder::RunOnTerminal(const std::string& program,
                                        const std::vector<std::string>& arguments) const {
  const std::string windows = (work_ / "windows").string();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ProgramRun run;
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0) {
    if (chdir(work_.c_str()) != 0) _exit(127);
    setenv("WINDIR", windows.c_str(), 1);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  if (child < 0) return run;
  char buffer[4096];
  // Reading ends with an error once the program has closed its side.
  for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;)
    run.out.append(buffer, static_cast<size_t>(n));
  close(terminal);
  run.status = test_support::WaitForChild(child);
  return run;
}

ProgramRun ScratchFolder::Run(const std::string& program, const std::vector<std::string>& arguments,
                              ProgramSetting setting) const {
  if (setting.folder.empty()) setting.folder = work_;
  setting.variables.insert(setting.variables.begin(), {"WINDIR", (work_ / "windows").string()});
  return RunProgram(program, arguments, setting);
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const ProgramSetting& setting) {
  // Input and output go through files, so that no pipe fills while nobody reads.
  const TempDir files;
  const std::string in = files.Write("in", setting.input), out = files / "out", err = files / "err";
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ProgramRun run;
  const pid_t child = fork();
  if (child == 0) {
    const int inFile = open(in.c_str(), O_RDONLY);
    const int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFile = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (inFile < 0 || outFile < 0 || errFile < 0 || dup2(inFile, STDIN_FILENO) < 0 ||
        dup2(outFile, STDOUT_FILENO) < 0 || dup2(errFile, STDERR_FILENO) < 0 ||
        (!setting.folder.empty() && chdir(setting.folder.c_str()) != 0))
      _exit(127);
    for (const auto& [name, value] : setting.variables) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    // The alarm outlives exec and ends the program by default.
    if (setting.timeLimitSeconds > 0) alarm(setting.timeLimitSeconds);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  run.status = test_support::WaitForChild(child);
  run.timedOut = setting.timeLimitSeconds > 0 && run.status == 128 + SIGALRM;
  run.out = ReadText(out);
  run.err = ReadText(err);
  return run;
}

std::vector<std::string> ScratchFolder::Entries() const {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(work_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  bool quoted = false, inWord = false;
  for (const char c : text) {
    if (c != ' ' || quoted) {
      if (!inWord) words.emplace_back();
      inWord = true;
      if (c == '\'')
        quoted = !quoted;
      else
        words.back() += c;
    } else {
      inWord = false;
    }
  }
  return words;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string Fixture(const std::string& name) { return std::string(TORVIX_FIXTURES) + "/" + name; }

}  // namespace host_test
