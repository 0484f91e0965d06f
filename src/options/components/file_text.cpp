/*
 * Turns raw bytes into text by trying strict UTF-8 first, and upper-cases text without touching
 * characters outside ASCII.
 */
#include "options/components/file_text.h"

#include <QStringDecoder>

#include "platform/core/ascii_case.h"

namespace components {

QString DecodeFileText(const std::string& bytes) {
  // Stateless makes a sequence cut off at the end count as an error, which selects Latin-1.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString AsciiUpperCase(const QString& text) {
  QString upper = text;
  for (QChar& c : upper) {
    // Without the range check, narrowing to char would turn U+0161 into "a".
    if (c.unicode() < 0x80) c = QChar(platform::AsciiUpper(static_cast<char>(c.unicode())));
  }
  return upper;
}

}  // namespace components
