// Text read from the system's files: UTF-8 when it is valid UTF-8, otherwise
// Latin-1, as older files were written.
#pragma once

#include <QString>
#include <string>

namespace components {

QString DecodeFileText(const std::string& bytes);

// Upper case of the letters a to z only, as the system compares names.
QString AsciiUpperCase(const QString& text);

}  // namespace components
