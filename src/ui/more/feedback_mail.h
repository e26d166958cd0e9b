#pragma once

#include <QString>
#include <QUrl>

namespace ui::more {

// The support address of the feedback mail (a setting of ours).
QString supportAddress();

// The "mailto:" address of the feedback mail: to the support address, the subject
// "Zorvi Pro Linux Feedback" and a body that ends with the technical information (the
// program's version, the machine and the system). Every part is percent-encoded, so no
// value can add recipients or headers.
QUrl feedbackMail(const QString& address, const QString& version, const QString& machine,
                  const QString& system);

}  // namespace ui::more
