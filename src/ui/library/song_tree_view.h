#pragma once

#include <QTreeView>

namespace ui::library {

// The tree view of the song lists (a SongListModel drawn by TitleListDelegate).
// QTreeView takes the height of the model's first item as its guess of every row's
// when it scrolls, and scrolls nothing at all when that is 0: the lists begin with
// an empty section (the search entry, or the untitled heading of a flat list) that is
// 0 high, so a wheel turn or a jump from the section index left the old picture on
// screen while the rows under it (their clicks, the accessibility tree) had moved.
// This view guesses from the first item shown with a height.
class SongTreeView final : public QTreeView {
public:
    explicit SongTreeView(QWidget* parent = nullptr);

    int sizeHintForRow(int row) const override;
};

}  // namespace ui::library
