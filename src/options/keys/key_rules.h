// How the option keys' texts map to the dialog's controls.
#pragma once

#include <string>

#include "shared/settings.h"

namespace options {

// True when the upper-cased value contains "YES" anywhere.
bool YesTest(const std::string& value);
// True when the first character, upper-cased, is "Y".
bool YTest(const std::string& value);
// True when the first character is an upper-case "Y" (the Draftor flags).
bool StartsWithCapitalY(const std::string& value);

inline const char* YesNo(bool on) { return on ? "YES" : "NO"; }
inline const char* YN(bool on) { return on ? "Y" : "N"; }

// Item of the kerning list: 2 when the value, lower-cased, is a non-empty
// part of "constant", else 1 when it is one of "width", else 0 ("Kern").
int KerningIndex(const std::string& value);
// "Kern", "Width" or "Constant" for items 0, 1, 2; "Kern" for any other.
const char* KerningText(int index);

// True when the upper-cased value contains "FILE" (output sent to a file).
bool IsFileSend(const std::string& value);

// True when the value names inch units (the settings' one rule).
inline bool IsInchUnits(const std::string& value) { return shared::NamesInches(value); }

// text cut to at most maxBytes bytes, never inside a UTF-8 sequence.
std::string HoldTo(const std::string& text, std::size_t maxBytes);

}  // namespace options
