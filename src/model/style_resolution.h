#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace model {

// The style catalogue: family ("Jazz") to its style names in listed order.
using StyleCatalogue = QMap<QString, QStringList>;

// The style a song plays with, as "Family-Name": a stored choice naming a catalogue
// style wins; then the song's style text as an exact catalogue name; then the
// catalogue style sharing the most words with it (first best in catalogue order);
// else "Jazz-Medium Swing".
QString resolveStyle(const std::optional<QString>& stored, const QString& songStyle,
                     const StyleCatalogue& catalogue);

// The catalogue style a song's style text names: the text as an exact catalogue
// name, else the style sharing the most words with it; none when no word matches.
std::optional<QString> styleForSongStyle(const QString& songStyle, const StyleCatalogue& catalogue);

// The style whose words best match a style text, or empty when no word matches.
QString styleByWords(const QString& songStyle, const StyleCatalogue& catalogue);

}  // namespace model
