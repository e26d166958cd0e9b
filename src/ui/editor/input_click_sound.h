#pragma once

namespace ui::editor {

// What the editor asks for on each key of its chart keyboard that clicks: the program
// decides whether and how loud (its setting) and plays it without waiting.
class InputClickSound {
public:
    virtual ~InputClickSound() = default;
    virtual void playInputClick() = 0;
};

}  // namespace ui::editor
