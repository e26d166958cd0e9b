#pragma once

#include "model/chord_code_key.h"

#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace chart {

// Codes are kept per chart and diagram mode (the key lives with the song model, so the
// generator's code pass can take it too).
using ChordCodeKey = model::ChordCodeKey;

// Builds the codes of a chart in chart order (one entry per drawn chord). Runs on a
// background thread; it must not touch the caller's objects.
using ChordCodeGenerator = std::function<QStringList(const ChordCodeKey& key)>;

// The chart's chord-diagram codes. A generation runs in the background and publishes
// its whole list at once, so a pass on the main thread sees either the old list or the
// new one, never one being written. At most one generation is in flight, and a chart,
// mode and song that gave no codes is not generated again.
class ChordCodeStore {
public:
    explicit ChordCodeStore(ChordCodeGenerator generator);

    // The published codes when they were made for `key`, else an empty list.
    std::shared_ptr<const QStringList> codesFor(const ChordCodeKey& key) const;

    // Starts a background generation for `key` unless its codes are published, one is
    // in flight, or `key` was the last one generated. `ready` runs on the main thread
    // once the codes are published. Answers whether a generation started.
    bool request(const ChordCodeKey& key, std::function<void()> ready);

    // Generates on the calling thread and publishes (exports, the command line).
    void generateNow(const ChordCodeKey& key);

    // Drops the published codes (a new song or a changed generator setting).
    void reset();

    bool isGenerating() const;

private:
    struct State {
        mutable QMutex mutex;
        ChordCodeGenerator generator;
        bool published = false;
        ChordCodeKey key;
        std::shared_ptr<const QStringList> codes;
        bool inFlight = false;
    };
    static void publish(State& state, const ChordCodeKey& key, QStringList codes);

    std::shared_ptr<State> m_state;
};

}  // namespace chart
