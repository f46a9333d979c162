#include "platform/report/PrintQueue.h"

#include "platform/report/ReportError.h"

#include <QByteArray>
#include <dlfcn.h>

namespace report {

namespace {

// The print system's client library, opened when first asked: the program runs without it, and
// builds without its headers. Its destinations and options are plain C structures.
struct CupsOption {
    char* name;
    char* value;
};
struct CupsDest {
    char* name;
    char* instance;
    int isDefault;
    int numOptions;
    CupsOption* options;
};

struct Cups {
    int (*getDests)(CupsDest**) = nullptr;
    CupsDest* (*getDest)(const char*, const char*, int, CupsDest*) = nullptr;
    const char* (*getOption)(const char*, int, CupsOption*) = nullptr;
    void (*freeDests)(int, CupsDest*) = nullptr;
    bool usable() const { return getDests && getDest && getOption && freeDests; }

    static const Cups& library() {
        static const Cups c = [] {
            Cups l;
            void* h = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
            if (!h) return l;
            l.getDests = reinterpret_cast<decltype(l.getDests)>(::dlsym(h, "cupsGetDests"));
            l.getDest = reinterpret_cast<decltype(l.getDest)>(::dlsym(h, "cupsGetDest"));
            l.getOption = reinterpret_cast<decltype(l.getOption)>(::dlsym(h, "cupsGetOption"));
            l.freeDests = reinterpret_cast<decltype(l.freeDests)>(::dlsym(h, "cupsFreeDests"));
            return l;
        }();
        return c;
    }
};

QueueState askCups(const QString& printerName) {
    QueueState state;
    const Cups& cups = Cups::library();
    if (!cups.usable() || printerName.isEmpty()) return state;
    CupsDest* dests = nullptr;
    const int n = cups.getDests(&dests);
    const QByteArray name = printerName.toLocal8Bit();
    if (CupsDest* d = cups.getDest(name.constData(), nullptr, n, dests)) {
        const auto option = [&](const char* key) {
            const char* v = cups.getOption(key, d->numOptions, d->options);
            return v ? QString::fromUtf8(v) : QString();
        };
        state.accepting = option("printer-is-accepting-jobs").compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
        state.stopped = option("printer-state") == QLatin1String("5");
        state.reason = option("printer-state-message");
        if (state.reason.isEmpty()) {
            const QString reasons = option("printer-state-reasons");
            if (reasons != QLatin1String("none")) state.reason = reasons;
        }
    }
    cups.freeDests(n, dests);
    return state;
}

std::function<QueueState(const QString&)>& source() {
    static std::function<QueueState(const QString&)> s;
    return s;
}

}  // namespace

QueueState queueState(const QString& printerName) { return source() ? source()(printerName) : askCups(printerName); }

void setQueueStateSource(std::function<QueueState(const QString&)> s) { source() = std::move(s); }

void checkQueueTakesJobs(const QString& printerName) {
    const QueueState q = queueState(printerName);
    if (q.accepting) return;
    throw ReportError(ErrOutput, QStringLiteral("プリンタ「%1」は印刷を受け付けていません%2。何も印刷していません。\r\n"
                                                "プリンタの管理者に受付を再開してもらうか、ほかのプリンタを選んでください。")
                                     .arg(printerName, q.reason.isEmpty() ? QString() : QStringLiteral("（%1）").arg(q.reason)));
}

QString stoppedPrinterQuestion(const QString& printerName, const QueueState& state) {
    return QStringLiteral("プリンタ「%1」は停止しています%2。\r\n"
                          "このまま送ると、プリンタが再開されるまで印刷されません。送りますか？")
        .arg(printerName, state.reason.isEmpty() ? QString() : QStringLiteral("（%1）").arg(state.reason));
}

}  // namespace report
