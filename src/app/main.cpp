#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvi Pro"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zorvi Pro"));
    auto* label = new QLabel(QStringLiteral("Loading library\u2026"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1024, 768);
    window.show();
    return QApplication::exec();
}
