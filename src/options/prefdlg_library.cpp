// Module initialiser of libPrefdlg.so: loading the library runs the shared
// start-up, unloading it the clean-up (which writes nothing).
#include "shared/library_startup.h"

namespace {

struct PrefdlgModule {
  PrefdlgModule() { shared::StartLibrary(); }
  ~PrefdlgModule() { shared::StopLibrary(); }
};

PrefdlgModule prefdlgModule;

}  // namespace
