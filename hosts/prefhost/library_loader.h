// The options library, loaded from the directory of this program.
#pragma once

#include <string>

namespace prefhost {

inline constexpr const char* kLibraryName = "libPrefdlg.so";

class LoadedLibrary {
 public:
  // Loads kLibraryName from the program's directory; on failure Loaded() is
  // false and Error() says why.
  LoadedLibrary();
  ~LoadedLibrary();
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  const std::string& Error() const { return error_; }
  // The address of an exported symbol, or nullptr.
  void* Symbol(const char* name) const;

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace prefhost
