#pragma once
// The file a floor's QPdfWriter writes into. A writer given a path keeps its file's failures to
// itself: a full disk left a PDF short of its last pages and the floor none the wiser. Here every
// write goes through the floor's own file, the first that fails is kept, and finish() throws
// naming it, so that the side says why it has no document.
#include <QFile>
#include <QIODevice>
#include <stdexcept>
#include <string>

namespace bench_pdf {

class PdfFile : public QIODevice {
public:
    explicit PdfFile(const QString& path) : file_(path) {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot open " + path.toStdString() + " to write: " + file_.errorString().toStdString());
        // The writer's bytes go straight to the file, which keeps its own buffer.
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    // Once the painter has ended: the last bytes flushed and the file closed, or the failed
    // write named.
    void finish() {
        if (failure_.empty() && !file_.flush()) failure_ = "the flush of its last bytes failed (" + reason() + ")";
        file_.close();
        if (failure_.empty() && file_.error() != QFileDevice::NoError) failure_ = "its close failed (" + reason() + ")";
        close();
        if (!failure_.empty()) throw std::runtime_error("cannot write " + file_.fileName().toStdString() + ": " + failure_);
    }

protected:
    qint64 writeData(const char* data, qint64 len) override {
        if (!failure_.empty()) return -1;
        const qint64 at = written_;
        const qint64 n = file_.write(data, len);
        if (n != len) {
            failure_ = "a write of " + std::to_string(len) + " bytes after the first " + std::to_string(at) + " failed (" + reason() + ")";
            return -1;
        }
        written_ += n;
        return n;
    }
    qint64 readData(char*, qint64) override { return -1; }

private:
    std::string reason() const { return file_.errorString().toStdString(); }

    QFile file_;
    qint64 written_ = 0;
    std::string failure_;
};

}  // namespace bench_pdf
