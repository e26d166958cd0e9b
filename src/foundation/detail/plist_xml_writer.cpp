/*
 * Turns a QVariant into XML by recursion over its containers, each value going straight to the
 * streaming writer. Two kinds of stop are kept apart: write returns false when the value must go
 * to libplist, and returns true with the writer no longer ok() when there is an error to report.
 * writeXmlDirectly turns the first into std::nullopt, dropping what was written so far, and leaves
 * the second to finish().
 */
#include "foundation/detail/plist_xml_writer.h"

#include "foundation/detail/plist_value_kind.h"
#include "foundation/plist_xml_writer.h"

#include <QStringList>
#include <QVariantHash>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>
#include <limits>

namespace foundation::detail {
namespace {

// Walks a QVariant into the streaming writer; false when libplist must decide.
class VariantWalk {
public:
    explicit VariantWalk(PlistXmlWriter& out) : m_out(out) {}

    bool write(const QVariant& value) {
        switch (plistValueKind(value)) {
            case PlistValueKind::Array:
                return array(value.toList());
            case PlistValueKind::StringArray: {
                const QStringList strings = value.toStringList();
                m_out.beginArray();
                for (const QString& text : strings) {
                    m_out.string(text);
                }
                m_out.endArray();
                return true;
            }
            case PlistValueKind::Dict:
                return dict(value.toMap());
            case PlistValueKind::Hash:
                return dict(value.toHash());
            case PlistValueKind::String:
                m_out.string(value.toString());
                return true;
            case PlistValueKind::Bool:
                m_out.boolean(value.toBool());
                return true;
            case PlistValueKind::Real:
                // One infinite or NaN real, however deep, sends the whole document to libplist.
                if (!std::isfinite(value.toDouble())) {
                    return false;
                }
                m_out.real(value.toDouble());
                return true;
            case PlistValueKind::Unsigned:
                // 9223372036854775807 is still written; one more fails, since the cast below would
                // turn it negative.
                if (value.toULongLong() >
                    static_cast<quint64>(std::numeric_limits<qint64>::max())) {
                    m_out.fail(
                        makeError(QStringLiteral("error.plist.unsupported"),
                                  QStringLiteral("unsigned integer above the qint64 range")));
                    // True although nothing was written: the walk has its answer, and false would
                    // send the value to libplist and lose this error.
                    return true;
                }
                m_out.integer(static_cast<qint64>(value.toULongLong()));
                return true;
            case PlistValueKind::Integer:
                m_out.integer(value.toLongLong());
                return true;
            case PlistValueKind::Data:
            case PlistValueKind::Date:
            case PlistValueKind::Uid:
            case PlistValueKind::None:
                // libplist's path decides these, including the error of a value with no form.
                break;
        }
        return false;
    }

private:
    bool array(const QVariantList& list) {
        m_out.beginArray();
        for (const QVariant& item : list) {
            // The array is left open here, which does no harm because the caller throws the
            // writer's output away.
            if (!write(item)) {
                return false;
            }
            // Stops at the first error instead of walking the remaining items; each enclosing
            // container makes the same test and stops too.
            if (!m_out.ok()) {
                return true;
            }
        }
        m_out.endArray();
        return true;
    }

    // Serves both map types. A QVariantMap gives its keys sorted, a QVariantHash in no fixed
    // order, so the same hash may be written in different orders.
    template <typename Map>
    bool dict(const Map& map) {
        m_out.beginDict();
        for (auto it = map.begin(); it != map.end(); ++it) {
            m_out.key(it.key());
            if (!write(it.value())) {
                return false;
            }
            if (!m_out.ok()) {
                return true;
            }
        }
        m_out.endDict();
        return true;
    }

    PlistXmlWriter& m_out;
};

}  // namespace

std::optional<Result<QByteArray>> writeXmlDirectly(const QVariant& value) {
    PlistXmlWriter out;
    if (!VariantWalk(out).write(value)) {
        return std::nullopt;
    }
    return std::move(out).finish();
}

}  // namespace foundation::detail
