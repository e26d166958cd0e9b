#pragma once

#include <functional>

class QAbstractItemView;
class QLineEdit;

namespace ui::kit {

// Gives `field` the platform's clear button once it first holds text (at once if it
// does): the button shows only over text, and its icon comes from the desktop's icon
// theme, whose first lookup (some 10 ms) would otherwise hold up every start.
void enableClearButtonWithFirstText(QLineEdit& field);

// Escape ends a list's search wherever the list has the keyboard: in its search field
// (which also gives the keyboard up) and, while `searching()` holds, in its results (a
// result clicked or reached with the arrows has the keyboard, and the search still
// shows). The field is emptied, then `end()` runs. Every list with a search field
// calls it once; the watch goes with the field.
void endSearchWithEscape(QLineEdit& field, QAbstractItemView& results,
                         std::function<bool()> searching, std::function<void()> end);

}  // namespace ui::kit
