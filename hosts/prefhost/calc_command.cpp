#include <charconv>
#include <iostream>
#include <string>

#include "commands.h"
#include "options/components/calculator/calculator.h"
#include "shared/number_text.h"

namespace prefhost {

int RunCalc(const Arguments& args) {
  // "--" ends the options, so that an expression may start with "-".
  const bool separated = !args.empty() && args[0] == "--";
  const size_t first = separated ? 1 : 0;
  if (args.size() != first + 1 || (!separated && !args[0].empty() && args[0][0] == '-')) {
    std::cerr << "usage: prefhost calc [--] EXPR\n";
    return kExitBadArguments;
  }
  // An empty EXPR is the empty text of the code table (-1). A numeric field
  // treats its emptied text apart, before it calculates, so the calculator
  // itself reads "" as the bare end of an expression, 0.
  int32_t code = components::kCalcBadText;
  const double value = args[first].empty() ? 0 : components::CalculateExpression(args[first], code);
  std::cout << "value=" << shared::FormatShortest(value) << " code=" << code << "\n";
  return kExitDone;
}

}  // namespace prefhost
