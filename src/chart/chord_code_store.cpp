/*
 * Keeps the codes of one chart key at a time, shared between the readers and the background task
 * that makes them. request or generateNow runs the generator, publish swaps the finished list in
 * under the mutex, and codesFor hands it out to a caller whose key matches.
 */
#include "chart/chord_code_store.h"

#include "foundation/dispatch.h"

#include <QMutexLocker>

namespace chart {
namespace {

const std::shared_ptr<const QStringList>& emptyCodes() {
    static const auto empty = std::make_shared<const QStringList>();
    return empty;
}

}  // namespace

ChordCodeStore::ChordCodeStore(ChordCodeGenerator generator) : m_state(std::make_shared<State>()) {
    m_state->generator = std::move(generator);
    m_state->codes = emptyCodes();
}

// The pointer is never null, and a list handed out stays whole after a later publish, which
// replaces the pointer and not the list.
std::shared_ptr<const QStringList> ChordCodeStore::codesFor(const ChordCodeKey& key) const {
    const QMutexLocker lock(&m_state->mutex);
    if (m_state->published && m_state->key == key) {
        return m_state->codes;
    }
    return emptyCodes();
}

void ChordCodeStore::publish(State& state, const ChordCodeKey& key, QStringList codes) {
    auto list = std::make_shared<const QStringList>(std::move(codes));
    const QMutexLocker lock(&state.mutex);
    state.key = key;
    state.codes = std::move(list);
    state.published = true;
}

bool ChordCodeStore::request(const ChordCodeKey& key, std::function<void()> ready) {
    {
        const QMutexLocker lock(&m_state->mutex);
        if (m_state->inFlight || !m_state->generator ||
            (m_state->published && m_state->key == key)) {
            return false;
        }
        m_state->inFlight = true;
    }
    // The task holds the state, not the store, so a store destroyed meanwhile is safe.
    foundation::runInBackground([state = m_state, key, ready = std::move(ready)]() mutable {
        // Publishing comes before inFlight is cleared: the other way round, a request for the same
        // key could slip in between and generate it again. The generator runs without the mutex,
        // so readers need not wait for it.
        publish(*state, key, state->generator(key));
        {
            const QMutexLocker lock(&state->mutex);
            state->inFlight = false;
        }
        if (ready) {
            foundation::runOnMainThread(std::move(ready));
        }
    });
    return true;
}

void ChordCodeStore::generateNow(const ChordCodeKey& key) {
    if (m_state->generator) {
        publish(*m_state, key, m_state->generator(key));
    }
}

void ChordCodeStore::reset() {
    const QMutexLocker lock(&m_state->mutex);
    m_state->published = false;
    m_state->key = {};
    m_state->codes = emptyCodes();
}

bool ChordCodeStore::isGenerating() const {
    const QMutexLocker lock(&m_state->mutex);
    return m_state->inFlight;
}

}  // namespace chart
