// prefhost: stands in for the host application's call of the options library.
#include "commands.h"

int main(int argc, char** argv) {
  return prefhost::Dispatch(prefhost::Arguments(argv + 1, argv + argc));
}
