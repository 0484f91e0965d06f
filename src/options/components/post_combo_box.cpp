#include "options/components/post_combo_box.h"

#include <QEvent>

#include "options/components/file_text.h"
#include "options/components/fixed_height_delegate.h"
#include "platform/core/dir_search.h"
#include "platform/core/file_names.h"

namespace components {

TPostComboBox::TPostComboBox(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new FixedHeightDelegate(this, fontMetrics().height()));
  connect(this, &QComboBox::activated, this, &TPostComboBox::EntryPicked);
}

TPostComboBox::~TPostComboBox() = default;

void TPostComboBox::UpdateItemHeight() {
  static_cast<FixedHeightDelegate*>(itemDelegate())->SetHeight(fontMetrics().height());
}

void TPostComboBox::WindowCreated() {
  RebuildList();
  SetPost(post_);
}

void TPostComboBox::showEvent(QShowEvent* event) {
  QComboBox::showEvent(event);
  // The control's window comes into being at its first show.
  if (created_) return;
  created_ = true;
  WindowCreated();
}

void TPostComboBox::changeEvent(QEvent* event) {
  QComboBox::changeEvent(event);
  if (event->type() != QEvent::FontChange) return;
  // A new font gives new item heights and, once the window exists, a new
  // window with a freshly read list.
  UpdateItemHeight();
  if (created_) WindowCreated();
}

void TPostComboBox::SetSorted(bool sorted) {
  if (sorted == sorted_) return;
  sorted_ = sorted;
  // An existing window is made anew, which lists the entries in the new order.
  if (created_) WindowCreated();
}

const TPostItem* TPostComboBox::PostItem(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return items_[static_cast<size_t>(itemData(index).toInt())].get();
}

void TPostComboBox::AddEntry(std::unique_ptr<TPostItem> item) {
  const QString text = DecodeFileText(item->MachineName);
  int position = count();
  if (sorted_) {
    // After every entry that does not sort behind the new one, so that equal
    // names keep the order of the files.
    position = 0;
    while (position < count() &&
           QString::compare(itemText(position), text, Qt::CaseInsensitive) <= 0)
      ++position;
  }
  insertItem(position, text, static_cast<int>(items_.size()));
  items_.push_back(std::move(item));
}

void TPostComboBox::RebuildList() {
  clear();
  items_.clear();
  // Without a directory there is nothing to list.
  if (!postDirectory_.isEmpty()) {
    const std::string directory = postDirectory_.toStdString();
    for (const std::string& name : platform::FindFiles(directory, "*.ppc")) {
      AddEntry(std::make_unique<TPostItem>(ReadPostItem(platform::JoinFileName(directory, name))));
    }
  }
  setCurrentIndex(findText(post_, Qt::MatchExactly | Qt::MatchCaseSensitive));
  ApplyPostItem();
}

void TPostComboBox::ApplyPostItem() {
  postFileName_.clear();
  postTimeFactor_ = 1.0f;
  const TPostItem* item = PostItem(currentIndex());
  if (item == nullptr) return;
  post_ = DecodeFileText(item->MachineName);
  postFileName_ = DecodeFileText(item->FileName);
  postTimeFactor_ = item->TimeFactor;
  postDefExt_ = DecodeFileText(item->OutputExtension);
  postDefDir_ = DecodeFileText(item->OutputDirectory);
  defXYFeed_ = item->XYFeed;
  defZFeed_ = item->ZFeed;
  defSpeed_ = item->Speed;
  defRetract_ = item->Retract;
}

void TPostComboBox::SetPost(const QString& v) {
  if (currentIndex() >= 0 && AsciiUpperCase(v) == AsciiUpperCase(post_)) return;
  if (!v.isEmpty()) {
    post_ = AsciiUpperCase(v);
    for (int i = 0; i < count(); ++i) {
      if (AsciiUpperCase(itemText(i)) != post_) continue;
      setCurrentIndex(i);
      ApplyPostItem();
      break;
    }
  } else {
    post_.clear();
    setCurrentIndex(-1);
  }
  emit OnChange();
}

void TPostComboBox::SetPostDirectory(const QString& directory) {
  postDirectory_ = directory;
  RebuildList();
  emit OnChange();
}

void TPostComboBox::EntryPicked(int index) {
  emit OnClick();
  if (index >= 0) ApplyPostItem();
}

}  // namespace components
