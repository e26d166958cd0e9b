#pragma once

#include <QString>

namespace model {

// Where the parser shows its errors: the generator's error alert in the application,
// a recorder in tests, standard error in the command line. Receives localisation keys.
class ErrorSink {
public:
    virtual ~ErrorSink() = default;
    virtual void displayErrorMessage(const QString& key) = 0;
};

}  // namespace model
