#include "output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "interrupt.h"

namespace simhost {

OutputFile::OutputFile(std::string path)
    : path_(std::move(path)), temporary_(path_ + ".part-" + std::to_string(::getpid())) {
  RemoveOnInterrupt(temporary_);
}

OutputFile::~OutputFile() {
  if (!committed_) std::remove(temporary_.c_str());
}

bool OutputFile::Commit(std::string& error) {
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error = "cannot write " + path_ + ": " + std::strerror(errno);
    std::remove(temporary_.c_str());
    return false;
  }
  committed_ = true;
  return true;
}

}  // namespace simhost
