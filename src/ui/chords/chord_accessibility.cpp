#include "ui/chords/chord_accessibility.h"

#include "ui/chords/carousel.h"
#include "ui/chords/chord_view_base.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace ui::chords {
namespace {

// A diagram: a button whose press is a tap.
class DiagramAccessible final : public QAccessibleWidget {
public:
    explicit DiagramAccessible(ChordViewBase* view) : QAccessibleWidget(view, QAccessible::Button) {
        addControllingSignal(QStringLiteral("chordSelected()"));
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction())
            Q_EMIT static_cast<ChordViewBase*>(widget())->chordSelected();
    }
};

// Asked once per class of the object's chain, for objects of every library: the name
// is read first, as an object of a library built without type information (the web
// engine's) must not be cast.
QAccessibleInterface* chordRoles(const QString& className, QObject* object) {
    if (className == QLatin1String(ChordViewBase::staticMetaObject.className())) {
        if (auto* view = qobject_cast<ChordViewBase*>(object))
            return new DiagramAccessible(view);
    }
    if (className == QLatin1String(Carousel::staticMetaObject.className())) {
        if (auto* carousel = qobject_cast<Carousel*>(object))
            return new QAccessibleWidget(carousel, QAccessible::List);
    }
    return nullptr;
}

}  // namespace

void installChordAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(chordRoles);
        return true;
    }();
    (void)installed;
}

}  // namespace ui::chords
