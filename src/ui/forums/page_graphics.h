#pragma once

namespace ui::forums {

// Keeps the web engine from setting up OpenGL as the application object starts: the
// context its pages share is made by preparePageGraphics() instead, when the first page
// is about to be made. Must run before the application object exists; later calls do
// nothing.
void deferPageGraphics();
// Main thread, before the first web page: makes the context deferred by
// deferPageGraphics() (nothing when none was deferred).
void preparePageGraphics();

}  // namespace ui::forums
