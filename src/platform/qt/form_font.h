// The fonts our windows are laid out for.
//
// The forms keep the pixel geometry they were designed with for an 11-pixel
// "MS Sans Serif". Linux has no such face, so the family names are kept and Qt
// is told which installed faces stand in for them: a narrow sans for
// "MS Sans Serif" so that labels fit beside their edits, and Japanese-capable
// faces (when installed) for "MS PGothic".
#pragma once

#include <QFont>

namespace platform {

inline constexpr char kFormFontFamily[] = "MS Sans Serif";
inline constexpr int kFormFontPixelSize = 11;

// "MS Sans Serif" at 11 pixels: the font of a form that takes no font of its
// own (a top-level form has no parent to inherit one from).
QFont DefaultFormFont();

// Registers the stand-in faces with Qt's font matching. Harmless to repeat;
// the application guard runs it for every library call.
void InstallFontSubstitutes();

}  // namespace platform
