#pragma once

#include <QUrl>

#include <memory>

namespace ui::forums {

// Opens an address outside the program (the default web browser, or the application
// that serves its scheme); tests give their own.
class ExternalLinks {
public:
    virtual ~ExternalLinks() = default;
    // False when the desktop could not open it.
    virtual bool open(const QUrl& url) = 0;
};

std::unique_ptr<ExternalLinks> makeDesktopLinks();

}  // namespace ui::forums
