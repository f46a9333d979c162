#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel w(QStringLiteral("ハルモ を起動しました。"));
    w.resize(400, 120);
    w.show();
    return app.exec();
}
