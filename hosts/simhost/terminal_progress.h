// A progress bar on standard error, drawn only when standard error is a
// terminal.
#pragma once

namespace simhost {

class TerminalProgress {
 public:
  TerminalProgress();
  // Shows the whole percentage; redraws only when it changes.
  void Show(int percent);
  // Ends the bar's line, if one was drawn.
  void Done();

 private:
  bool enabled_;
  int shown_ = -1;
};

}  // namespace simhost
