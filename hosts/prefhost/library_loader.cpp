#include "library_loader.h"

#include <dlfcn.h>

#include "platform/core/exe_path.h"

namespace prefhost {

LoadedLibrary::LoadedLibrary() {
  const std::string path = platform::ExePath() + kLibraryName;
  handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = ::dlerror();
    error_ = why != nullptr ? why : "cannot load " + path;
  }
}

LoadedLibrary::~LoadedLibrary() {
  if (handle_ != nullptr) ::dlclose(handle_);
}

void* LoadedLibrary::Symbol(const char* name) const {
  return handle_ != nullptr ? ::dlsym(handle_, name) : nullptr;
}

}  // namespace prefhost
