/*
 * Two independent helpers for a search field. One holds the clear button back until the first text
 * arrives, through a connection that removes itself. The other puts one event filter on both the
 * field and its results, and the filter acts on Escape through the two callbacks it was given.
 */
#include "ui/kit/search_field.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <memory>
#include <utility>

namespace ui::kit {
namespace {

// Hears Escape in the field and in the results. It looks at nothing but a key press,
// so the parts' last events as they go reach it harmlessly.
class SearchEscape final : public QObject {
public:
    SearchEscape(QLineEdit& field, QAbstractItemView& results, std::function<bool()> searching,
                 std::function<void()> end)
        : QObject(&field),
          m_field(&field),
          m_results(&results),
          m_searching(std::move(searching)),
          m_end(std::move(end)) {
        // One filter serves both widgets, so eventFilter tells them apart by `watched`.
        field.installEventFilter(this);
        results.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The type is tested before the cast, which is valid only for key events.
        if (event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape || !m_field) {
            return false;
        }
        // In the field, Escape runs m_end whether or not a search is on. Returning true consumes
        // the key, so the field does not handle it as well.
        if (watched == m_field) {
            m_field->clear();
            m_field->clearFocus();
            m_end();
            return true;
        }
        // With no search on, Escape falls through to the list's own handling.
        if (watched == m_results && m_searching()) {
            m_field->clear();
            m_end();
            return true;
        }
        return false;
    }

private:
    QPointer<QLineEdit> m_field;
    QPointer<QAbstractItemView> m_results;
    std::function<bool()> m_searching;
    std::function<void()> m_end;
};

}  // namespace

void enableClearButtonWithFirstText(QLineEdit& field) {
    if (!field.text().isEmpty()) {
        field.setClearButtonEnabled(true);
        return;
    }
    // The lambda needs the handle of its own connection, which exists only once connect() has
    // returned, so both share it on the heap.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&field, &QLineEdit::textChanged, &field,
                                   [&field, connection](const QString& text) {
                                       if (text.isEmpty()) {
                                           return;
                                       }
                                       QObject::disconnect(*connection);
                                       field.setClearButtonEnabled(true);
                                   });
}

void endSearchWithEscape(QLineEdit& field, QAbstractItemView& results,
                         std::function<bool()> searching, std::function<void()> end) {
    new SearchEscape(field, results, std::move(searching), std::move(end));  // the field's
}

}  // namespace ui::kit
