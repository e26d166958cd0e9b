#include "ui/forums/external_links.h"

#include <QDesktopServices>

namespace ui::forums {
namespace {

class DesktopLinks final : public ExternalLinks {
public:
    bool open(const QUrl& url) override {
        const QString scheme = url.scheme().toLower();
        // Only web pages leave the program this way: no file or other scheme that a
        // page's text could name.
        if (!url.isValid() ||
            (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
            return false;
        }
        return QDesktopServices::openUrl(url);
    }
};

}  // namespace

std::unique_ptr<ExternalLinks> makeDesktopLinks() {
    return std::make_unique<DesktopLinks>();
}

}  // namespace ui::forums
