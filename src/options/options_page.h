// TOptionsPage: one page of the options dialog, built from its table.
//
// The page adds itself to the dialog's page control, creates its controls
// in the order of the table and reads and writes its keys through it. A page
// with keys of its own (kPageOwn) handles them in LoadOwnKey and SaveOwnKey.
#pragma once

#include <QString>
#include <QWidget>

#include "options/page_table.h"

class QTabWidget;

namespace options {

// Side of the caption-less scale check boxes.
inline constexpr int kScaleBoxSize = 17;

class TOptionsPage : public QWidget {
  Q_OBJECT

 public:
  // form is the dialog, which owns the language list of a page.
  TOptionsPage(QTabWidget* pages, const TPageTable& table, QWidget* form);

  const TPageTable& Table() const { return table_; }

  // Reads every key of the table, in its order, into the controls.
  void Load();
  // Writes every key that OK writes, in the order of their save ranks.
  void Save();

  // The control of the page with that object name; it must exist.
  template <typename Control>
  Control* Find(const char* name) const {
    auto* control = findChild<Control*>(QString::fromLatin1(name));
    Q_ASSERT(control != nullptr);
    return control;
  }

 protected:
  virtual void LoadOwnKey(const TKeyRow& row);
  virtual void SaveOwnKey(const TKeyRow& row);
  // Called after the last key has been written.
  virtual void Saved() {}

 private:
  void CreateControl(const TControlRow& row, QWidget* form);
  void LoadKey(const TKeyRow& row);
  void SaveKey(const TKeyRow& row);

  const TPageTable& table_;
};

}  // namespace options
