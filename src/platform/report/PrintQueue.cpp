#include "platform/report/PrintQueue.h"

#include "platform/report/ReportError.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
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
    // The printer's own attributes: the destination list leaves out the administrator's words.
    void* (*ippNewRequest)(int) = nullptr;
    void* (*ippAddString)(void*, int, int, const char*, const char*, const char*) = nullptr;
    void* (*doRequest)(void*, void*, const char*) = nullptr;
    void* (*ippFindAttribute)(void*, const char*, int) = nullptr;
    const char* (*ippGetString)(void*, int, const char**) = nullptr;
    void (*ippDelete)(void*) = nullptr;
    int (*printFile)(const char*, const char*, const char*, int, CupsOption*) = nullptr;
    const char* (*lastErrorString)() = nullptr;
    bool usable() const { return getDests && getDest && getOption && freeDests; }
    bool asksAttributes() const {
        return ippNewRequest && ippAddString && doRequest && ippFindAttribute && ippGetString && ippDelete;
    }

    static const Cups& library() {
        static const Cups c = [] {
            Cups l;
            void* h = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
            if (!h) return l;
            l.getDests = reinterpret_cast<decltype(l.getDests)>(::dlsym(h, "cupsGetDests"));
            l.getDest = reinterpret_cast<decltype(l.getDest)>(::dlsym(h, "cupsGetDest"));
            l.getOption = reinterpret_cast<decltype(l.getOption)>(::dlsym(h, "cupsGetOption"));
            l.freeDests = reinterpret_cast<decltype(l.freeDests)>(::dlsym(h, "cupsFreeDests"));
            l.ippNewRequest = reinterpret_cast<decltype(l.ippNewRequest)>(::dlsym(h, "ippNewRequest"));
            l.ippAddString = reinterpret_cast<decltype(l.ippAddString)>(::dlsym(h, "ippAddString"));
            l.doRequest = reinterpret_cast<decltype(l.doRequest)>(::dlsym(h, "cupsDoRequest"));
            l.ippFindAttribute = reinterpret_cast<decltype(l.ippFindAttribute)>(::dlsym(h, "ippFindAttribute"));
            l.ippGetString = reinterpret_cast<decltype(l.ippGetString)>(::dlsym(h, "ippGetString"));
            l.ippDelete = reinterpret_cast<decltype(l.ippDelete)>(::dlsym(h, "ippDelete"));
            l.printFile = reinterpret_cast<decltype(l.printFile)>(::dlsym(h, "cupsPrintFile"));
            l.lastErrorString = reinterpret_cast<decltype(l.lastErrorString)>(::dlsym(h, "cupsLastErrorString"));
            return l;
        }();
        return c;
    }
};

// The printer's state message (what cupsreject -r or cupsdisable -r said), asked of the
// printer's own address; empty when the print system gives none.
QString stateMessage(const Cups& cups, const QByteArray& uri) {
    constexpr int kGetPrinterAttributes = 0x000B, kTagOperation = 0x01, kTagUri = 0x45, kTagZero = 0x00;
    if (!cups.asksAttributes() || uri.isEmpty()) return {};
    void* request = cups.ippNewRequest(kGetPrinterAttributes);
    if (!request) return {};
    cups.ippAddString(request, kTagOperation, kTagUri, "printer-uri", nullptr, uri.constData());
    void* response = cups.doRequest(nullptr, request, "/");  // takes the request
    if (!response) return {};
    QString text;
    if (void* a = cups.ippFindAttribute(response, "printer-state-message", kTagZero))
        if (const char* v = cups.ippGetString(a, 0, nullptr)) text = QString::fromUtf8(v).trimmed();
    cups.ippDelete(response);
    return text;
}

QueueState askCups(const QString& printerName) {
    QueueState state;
    const Cups& cups = Cups::library();
    if (!cups.usable() || printerName.isEmpty()) return state;
    CupsDest* dests = nullptr;
    const int n = cups.getDests(&dests);
    // "queue/instance" names an instance of a queue, with options of its own.
    const QByteArray name = printerName.section(u'/', 0, 0).toLocal8Bit();
    const QByteArray instance = printerName.section(u'/', 1).toLocal8Bit();
    if (CupsDest* d = cups.getDest(name.constData(), instance.isEmpty() ? nullptr : instance.constData(), n, dests)) {
        const auto option = [&](const char* key) {
            const char* v = cups.getOption(key, d->numOptions, d->options);
            return v ? QString::fromUtf8(v) : QString();
        };
        state.accepting = option("printer-is-accepting-jobs").compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
        state.stopped = option("printer-state") == QLatin1String("5");
        state.reason = stateMessageText(option("printer-state-message"));
        if (state.reason.isEmpty() && (!state.accepting || state.stopped))
            state.reason = stateMessageText(stateMessage(cups, option("printer-uri-supported").toUtf8()));
        if (state.reason.isEmpty()) state.reason = stateReasonsText(option("printer-state-reasons"));
    } else {
        state.known = false;
    }
    cups.freeDests(n, dests);
    return state;
}

}  // namespace

QString stateMessageText(const QString& message) {
    // What the print system itself writes when a queue is stopped or set to refuse jobs without
    // the administrator's words; the administrator's own words are shown as written.
    static const std::pair<const char*, const char*> words[] = {
        {"Paused", "一時停止"},
        {"Rejecting Jobs", "受付停止"},
        {"Not accepting jobs", "受付停止"},
    };
    const QString m = message.trimmed();
    for (const auto& [own, word] : words)
        if (m.compare(QLatin1String(own), Qt::CaseInsensitive) == 0 || m.compare(QLatin1String(own) + u'.', Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(word);
    return m;
}

QString stateReasonsText(const QString& keywords) {
    // The print system's reasons in the clerk's words; "paused" and "none" add nothing to the
    // state the message names, and a reason without words here is shown as the system gives it.
    static const std::pair<const char*, const char*> words[] = {
        {"media-empty", "用紙切れ"},          {"media-needed", "用紙切れ"},
        {"media-jam", "紙詰まり"},            {"toner-empty", "トナー切れ"},
        {"toner-low", "トナー残量わずか"},    {"marker-supply-empty", "インク切れ"},
        {"marker-supply-low", "インク残量わずか"}, {"door-open", "カバーが開いています"},
        {"cover-open", "カバーが開いています"}, {"offline", "オフライン"},
        {"shutdown", "停止処理中"},           {"connecting-to-device", "プリンタに接続中"},
        {"other", "その他の理由"},
    };
    QStringList told;
    for (QString k : keywords.split(u',', Qt::SkipEmptyParts)) {
        k = k.trimmed();
        for (const char* suffix : {"-error", "-warning", "-report"})
            if (k.endsWith(QLatin1String(suffix))) k.chop(int(qstrlen(suffix)));
        if (k.isEmpty() || k == QLatin1String("none") || k == QLatin1String("paused")) continue;
        QString text = k;
        for (const auto& [key, word] : words)
            if (k == QLatin1String(key)) text = QString::fromUtf8(word);
        if (!told.contains(text)) told << text;
    }
    return told.join(u'、');
}

namespace {

std::function<QueueState(const QString&)>& source() {
    static std::function<QueueState(const QString&)> s;
    return s;
}

}  // namespace

QueueState queueState(const QString& printerName) { return source() ? source()(printerName) : askCups(printerName); }

void setQueueStateSource(std::function<QueueState(const QString&)> s) { source() = std::move(s); }

void checkQueueTakesJobs(const QString& printerName) {
    const QueueState q = queueState(printerName);
    if (!q.known)
        throw ReportError(ErrOutput, QStringLiteral("プリンタ「%1」が見つかりません。何も印刷していません。\r\n"
                                                    "プリンタが削除されたか、印刷システムにつながりません。ほかのプリンタを選んでください。")
                                         .arg(printerName));
    if (q.accepting) return;
    throw ReportError(ErrOutput, QStringLiteral("プリンタ「%1」は印刷を受け付けていません%2。何も印刷していません。\r\n"
                                                "プリンタの管理者に受付を再開してもらうか、ほかのプリンタを選んでください。")
                                     .arg(printerName, q.reason.isEmpty() ? QString() : QStringLiteral("（%1）").arg(q.reason)));
}

int sendJob(const QString& printerName, const QString& file, const QString& jobName, const JobOptions& options) {
    const Cups& cups = Cups::library();
    const auto refused = [&](const QString& why) {
        return ReportError(ErrOutput, QStringLiteral("プリンタ「%1」に印刷を送れませんでした（%2）。何も印刷されていません。")
                                          .arg(printerName, why));
    };
    if (!cups.printFile) throw refused(QStringLiteral("印刷システムがありません"));
    QList<CupsOption> opts;
    for (const auto& [name, value] : options)
        opts.append(CupsOption{const_cast<char*>(name.constData()), const_cast<char*>(value.constData())});
    // A queue of an instance ("queue/instance") takes its jobs under the queue's own name.
    const QByteArray queue = printerName.section(u'/', 0, 0).toLocal8Bit();
    const int job = cups.printFile(queue.constData(), QFile::encodeName(file).constData(), jobName.toUtf8().constData(),
                                   int(opts.size()), opts.isEmpty() ? nullptr : opts.data());
    if (job > 0) return job;
    const char* why = cups.lastErrorString ? cups.lastErrorString() : nullptr;
    throw refused(why && *why ? QString::fromUtf8(why) : QStringLiteral("理由は告げられていません"));
}

QString stoppedPrinterQuestion(const QString& printerName, const QueueState& state) {
    return QStringLiteral("プリンタ「%1」は停止しています%2。\r\n"
                          "このまま送ると、プリンタが再開されるまで印刷されません。送りますか？")
        .arg(printerName, state.reason.isEmpty() ? QString() : QStringLiteral("（%1）").arg(state.reason));
}

}  // namespace report
