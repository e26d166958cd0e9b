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

QAccessibleInterface* chordRoles(const QString&, QObject* object) {
    if (auto* view = qobject_cast<ChordViewBase*>(object))
        return new DiagramAccessible(view);
    if (auto* carousel = qobject_cast<Carousel*>(object))
        return new QAccessibleWidget(carousel, QAccessible::List);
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
