#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <vector>

#include "foundation/plist_xml_reader.h"

namespace foundation {

// Builds the QVariant of a property list from the reader's events: lists as
// QVariantList, dictionaries as QVariantMap (a repeated key keeps its last value).
class PlistVariantBuilder final : public PlistXmlEvents {
public:
    bool beginArray() override;
    bool endArray() override;
    bool beginDict() override;
    bool endDict() override;
    bool key(const QString& key) override;
    bool string(const QString& text) override;
    bool scalar(const QVariant& value) override;

    // The root value, once the read has finished (or the last value completed).
    QVariant take() { return std::move(m_root); }
    // Whether every container opened has been closed again.
    bool complete() const { return m_frames.empty(); }

private:
    struct Frame {
        bool isDict = false;
        QVariantList list;
        QVariantMap map;
        QString key;
    };
    void add(QVariant value);

    std::vector<Frame> m_frames;
    QVariant m_root;
};

}  // namespace foundation
