#include "subroutine_folder.h"

#include <utility>

#include "program_file.h"

namespace simhost {

SubroutineFolder::SubroutineFolder(std::filesystem::path folder, size_t maxBytes)
    : folder_(std::move(folder)), bytesLeft_(maxBytes) {}

std::optional<gcode::TSubroutineFile> SubroutineFolder::Find(std::string_view name,
                                                             std::string& why) {
  const std::string fileName = gcode::SubroutineFileName(name);
  if (!gcode::IsPlainSubroutineName(name)) {
    why = "its name cannot be looked up as a file";
    return std::nullopt;
  }
  const std::filesystem::path path = folder_ / fileName;
  std::string error;
  std::unique_ptr<ProgramFile> text =
      ProgramFile::Open(path.string(), bytesLeft_, error, ProgramFile::Links::Refuse);
  if (!text) {
    // The reason without the folder: the message names the file beside the program.
    why = fileName + " beside the program cannot be read: " +
          (error.starts_with("cannot read ") ? error.substr(error.rfind(": ") + 2) : "too large");
    return std::nullopt;
  }
  bytesLeft_ -= text->Size();
  return gcode::TSubroutineFile{fileName, std::move(text)};
}

}  // namespace simhost
