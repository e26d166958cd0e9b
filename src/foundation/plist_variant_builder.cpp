/*
 * Turns property-list events into nested QVariants with a stack of open containers. A begin event
 * pushes a frame; its end event pops it and hands the finished container to add(), which stores it
 * in the frame below or, with none left, as the root. Keys and ends need an open frame, so events
 * must come properly nested.
 */
#include "foundation/plist_variant_builder.h"

namespace foundation {

void PlistVariantBuilder::add(QVariant value) {
    if (m_frames.empty()) {
        m_root = std::move(value);
        return;
    }
    Frame& top = m_frames.back();
    if (top.isDict) {
        top.map.insert(top.key, std::move(value));
    } else {
        top.list.append(std::move(value));
    }
}

bool PlistVariantBuilder::beginArray() {
    m_frames.push_back({});
    return true;
}

bool PlistVariantBuilder::endArray() {
    // Moved out before the pop destroys the frame; add() must then find the parent on top.
    QVariantList list = std::move(m_frames.back().list);
    m_frames.pop_back();
    add(QVariant(std::move(list)));
    return true;
}

bool PlistVariantBuilder::beginDict() {
    Frame frame;
    frame.isDict = true;
    m_frames.push_back(std::move(frame));
    return true;
}

bool PlistVariantBuilder::endDict() {
    QVariantMap map = std::move(m_frames.back().map);
    m_frames.pop_back();
    add(QVariant(std::move(map)));
    return true;
}

bool PlistVariantBuilder::key(const QString& key) {
    m_frames.back().key = key;
    return true;
}

bool PlistVariantBuilder::string(const QString& text) {
    add(QVariant(text));
    return true;
}

bool PlistVariantBuilder::scalar(const QVariant& value) {
    add(value);
    return true;
}

}  // namespace foundation
