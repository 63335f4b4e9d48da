#include <QApplication>
#include <QLabel>
#include <QMainWindow>

// The main window is still a frame: the lists, the log pane and the commands come next.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setObjectName(QStringLiteral("TFrmMain"));
    window.setWindowTitle(QStringLiteral("Kasaneru Lite"));
    auto* label = new QLabel(QStringLiteral("Kasaneru Lite"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(700, 567);
    window.show();
    return QApplication::exec();
}
