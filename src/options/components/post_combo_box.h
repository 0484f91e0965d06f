// A drop-down list of the machines described by the "*.ppc" files of a post
// directory, exposing the keys of the selected description.
#pragma once

#include <QComboBox>
#include <QString>
#include <memory>
#include <vector>

#include "options/components/post_item.h"

namespace components {

class TPostComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TPostComboBox(QWidget* parent = nullptr);
  ~TPostComboBox() override;

  QString Post() const { return post_; }
  void SetPost(const QString& v);
  QString PostDirectory() const { return postDirectory_; }
  // Stores the directory, rebuilds the list and raises OnChange.
  void SetPostDirectory(const QString& directory);

  QString PostFileName() const { return postFileName_; }
  float PostTimeFactor() const { return postTimeFactor_; }
  QString PostDefExt() const { return postDefExt_; }
  QString PostDefDir() const { return postDefDir_; }
  double DefXYFeed() const { return defXYFeed_; }
  double DefZFeed() const { return defZFeed_; }
  double DefSpeed() const { return defSpeed_; }
  double DefRetract() const { return defRetract_; }

  // Entries in alphabetical order (stable for equal names) when on.
  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);

  // The item of entry index, or null.
  const TPostItem* PostItem(int index) const;

  virtual void RebuildList();
  void ApplyPostItem();

 signals:
  // The control's change notification.
  void OnChange();
  // An entry was picked by the user; raised before ApplyPostItem.
  void OnClick();

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The list read afresh and Post selected again, as when the window is made.
  void WindowCreated();
  void AddEntry(std::unique_ptr<TPostItem> item);
  void EntryPicked(int index);
  void UpdateItemHeight();

  QString post_;
  QString postDirectory_;
  QString postFileName_;
  float postTimeFactor_ = 0.0f;
  QString postDefExt_ = QStringLiteral("*.cnc");
  QString postDefDir_;
  double defXYFeed_ = 100.0;
  double defZFeed_ = 50.0;
  double defSpeed_ = 20000.0;
  double defRetract_ = 1.0;
  bool sorted_ = false;
  bool created_ = false;  // shown at least once
  // Owned items; each entry's data holds the index into this list.
  std::vector<std::unique_ptr<TPostItem>> items_;
};

}  // namespace components
