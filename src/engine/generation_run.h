#pragma once

#include "engine/performance.h"
#include "engine/zorvi_pro_style.h"
#include "foundation/result.h"
#include "model/beats_table.h"
#include "model/measure.h"
#include "model/song.h"

#include <QList>
#include <QRandomGenerator>
#include <QString>

#include <functional>

namespace engine {

// What the harmony remembers from one generation to the next on the same generator:
// the last chord it wrote and the identity of that chord's bar. The identities handed
// to bar copies keep counting across generations, so a new copy never shares the
// identity of the remembered bar.
struct HarmonyMemory {
    QString previousChord;
    int previousMeasure = -2;
    int nextIdentity = 1000000;
};

// Where the chart's sections end, as bar numbers of the unfolded chart; 0: none.
struct SectionBars {
    int introEnd = 0;  // 999: the chart asks for no intro
    int outroStart = 0;
    int coda = 0;
    int stop = 0;
};

// One generation as its passes share it: what it plays (the request, the style and its
// form, the unfolded chart) and where the writing is. The pipeline makes one for each
// generation and hands it to every pass; nothing in it outlives the generation but
// what `memory` keeps.
struct GenerationRun {
    using Report = std::function<void(const foundation::Error& error, bool chordFont)>;

    GenerationRun(GenerationRequest request, QRandomGenerator& random, HarmonyMemory& memory,
                  Report report, bool numberNotation)
        : request(std::move(request)),
          random(random),
          memory(memory),
          report(std::move(report)),
          tempo(this->request.tempo < 40 ? 100 : this->request.tempo),
          startingBar(this->request.startingBar),
          numberNotation(numberNotation),
          choruses(this->request.choruses) {}
    // `song` and `style` refer into the run's own request.
    GenerationRun(const GenerationRun&) = delete;
    GenerationRun& operator=(const GenerationRun&) = delete;

    const GenerationRequest request;  // the seed is not read: the caller seeds `random`
    const model::Song& song = request.song;
    const QString& style = request.style;  // display name, for messages
    QRandomGenerator& random;              // the pattern and voicing choices
    HarmonyMemory& memory;
    // Tells a refusal (the error sink, unless it is a chord-diagram run).
    Report report;

    int tempo;                  // bpm as played: below 40, 100
    int startingBar;            // from 1; moved when it lies in the outro
    const bool numberNotation;  // bars are transposed as numbers, not note names

    QList<model::Measure> songMeasures;  // one chorus of the unfolded chart
    SectionBars sections;
    model::BeatsTable beats;
    bool loopCut = false;  // the chart was cut to a loop's bars

    int choruses;  // as played: a loop's count while looping
    PreStyleSections preStyleSections = PreStyleSections::HeadChoruses;
    bool drawsBassLines = false;
    bool layered = false;     // a layered style plays the drum channel
    int bassLowerLimit = 28;  // the lowest note a bass line may reach
    QString click1, click2;   // the count-in and click drummers' notes, as hex

    // The marks as they are written; `marked` once the count-in began them.
    QList<MeasureMark> barMarks;
    QStringList countInMarks;
    bool marked = false;

    int chorusCounter = 0;           // choruses begun so far
    bool currentBarIsFirst = false;  // the bar being written opens a two-bar groove

    quint32 draw() { return random.generate(); }
    int newIdentity() { return memory.nextIdentity++; }
    // The first and the last chorus play the head.
    bool headChorus() const { return chorusCounter < 2 || chorusCounter == choruses; }
};

}  // namespace engine
