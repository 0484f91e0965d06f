// A one-line edit that takes a number or an arithmetic expression and keeps
// the last accepted value within optional limits.
#pragma once

#include <QLineEdit>
#include <QString>
#include <cstdint>

namespace components {

class TCalcEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TCalcEdit(QWidget* parent = nullptr);

  int32_t Decimals() const { return decimals_; }
  void SetDecimals(int32_t decimals) { decimals_ = decimals; }
  double MinValue() const { return minValue_; }
  void SetMinValue(double v) { minValue_ = v; }
  double MaxValue() const { return maxValue_; }
  void SetMaxValue(double v) { maxValue_ = v; }

  // The last accepted value.
  double Value() const { return value_; }
  // Stores v and shows it formatted when it is within the limits; a value
  // outside them changes nothing.
  void SetValue(double v);
  // True without limits (MinValue == MaxValue), else MinValue <= v <= MaxValue.
  bool InRange(double v) const;
  // Calculates the current text; an accepted result replaces the text and
  // the value, a refused one gives the focus back to the field.
  void CalculateText();

  int32_t ErrorCode() const { return errorCode_; }
  QString LastText() const { return lastText_; }
  bool JustCalculated() const { return justCalculated_; }

  // v in fixed-point notation with the given decimals, trailing zeros and a
  // trailing point removed.
  static QString FormatValue(double v, int32_t decimals);

 signals:
  // The focus left the field with its text accepted (or emptied).
  void OnExit();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Runs the calculation; true when the result was accepted.
  bool CalculateAndAccept(const QString& text);
  void TakeFocusBack();

  int32_t decimals_ = 0;
  int32_t errorCode_ = 0;
  QString lastText_;
  double value_ = 0.0;
  double minValue_ = 0.0;
  double maxValue_ = 0.0;
  bool justCalculated_ = false;
};

}  // namespace components
