#pragma once

class QLineEdit;

namespace ui::kit {

// Gives `field` the platform's clear button once it first holds text (at once if it
// does): the button shows only over text, and its icon comes from the desktop's icon
// theme, whose first lookup (some 10 ms) would otherwise hold up every start.
void enableClearButtonWithFirstText(QLineEdit& field);

}  // namespace ui::kit
