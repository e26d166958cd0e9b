#pragma once

#include <QString>

// The notifications the player posts and the ones it listens for, with their user-info
// keys: the playback display's (bar, chorus, count-in and position, posted as the sound
// plays) and the transport's. Posters and observers use these names; nobody spells them
// again.
namespace player {

// The bar about to sound, posted a little ahead of it; no user info: playback stopped
// and the diagrams clear. A bar held on the chart while nothing plays is posted under
// the same name with kPlayerIsNotActiveKey.
inline const QString kNewMeasureForChordNotification =
    QStringLiteral("NEW_MEASURE_NOTIFICATION_FOR_CHORD");
inline const QString kBarNumberKey = QStringLiteral("ZVB_BAR_NUMBER");  // int, 0-based
inline const QString kPlayerIsNotActiveKey = QStringLiteral("ZVB_PLAYER_IS_NOT_ACTIVE");

// The chart with the playing bar marked; a leading "-" means nothing plays.
inline const QString kNewMeasureNotification = QStringLiteral("NEW_MEASURE_NOTIFICATION");
inline const QString kMarkedChordProgressionKey = QStringLiteral("ZVB_MARKED_CHORD_PROGRESSION");

// A chorus starts (for the live diagrams, ahead of its first bar).
inline const QString kChorusMarkForChordNotification =
    QStringLiteral("CHORUS_MARK_NOTIFICATION_FOR_CHORD");

// The chorus counter's text ("2/3", "Final", a practice key or tempo before it).
inline const QString kChorusMarkNotification = QStringLiteral("CHORUS_MARK_NOTIFICATION");
inline const QString kChorusTextKey = QStringLiteral("CHORUS_TEXT");
inline const QString kPracticeKeyDifferenceKey = QStringLiteral("PRACTICE_KEYDIFF");

// A count-in beat's label ("*": the count-in is over).
inline const QString kCountInMarkNotification = QStringLiteral("COUNT_IN_MARK_NOTIFICATION");
inline const QString kCountInStringKey = QStringLiteral("COUNT_IN_STRING");
inline const QString kCountInMarksArrayKey = QStringLiteral("COUNT_IN_MARKS_ARRAY");

// Where playback is, in milliseconds (qulonglong values).
inline const QString kMidiPlayerNotification = QStringLiteral("MIDI_PLAYER_NOTIFICATION");
inline const QString kElapsedKey = QStringLiteral("ELAPSED");
inline const QString kTotalKey = QStringLiteral("TOTAL");

inline const QString kHidePlayerNotification = QStringLiteral("HIDE_PLAYER_NOTIFICATION");

inline const QString kAudioDidStartNotification = QStringLiteral("AUDIO_DID_START_NOTIFICATION");

// Listened for: a link or file is about to be imported (the player hides and stops).
inline const QString kWillImportUrlNotification = QStringLiteral("WILL_IMPORT_URL_NOTIFICATION");

}  // namespace player
