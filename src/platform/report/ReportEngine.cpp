// The report run: records read and selected, sorted and grouped, bands laid out page by page.
#include "platform/report/ReportEngine.h"

#include "platform/report/Format.h"
#include "platform/report/PageDesigner.h"
#include "platform/report/Selection.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <vector>

namespace report {

namespace {

// The column of a field by its name in any case, found without building a key text at each
// look-up: a page's formulas look their fields up thousands of times.
struct FoldedKeyHash {
    size_t operator()(const FieldKey& k) const {
        size_t h = 0;
        for (QChar c : k.table) h = h * 31 + c.toCaseFolded().unicode();
        h = h * 31 + '.';
        for (QChar c : k.field) h = h * 31 + c.toCaseFolded().unicode();
        return h;
    }
};
using FieldIndex = std::unordered_map<FieldKey, int, FoldedKeyHash>;

const QString kReading = QStringLiteral("レポートのデータを読んでいます");
const QString kLayingOut = QStringLiteral("レポートを作成しています");

bool isNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

int typeRank(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QString: return 2;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return 3;
    case QMetaType::Bool: return 4;
    default: return 1;
    }
}

// Order of sort and group keys: Null first, then by value (text ignoring case).
int orderCompare(const QVariant& a, const QVariant& b) {
    const bool na = isNullValue(a), nb = isNullValue(b);
    if (na || nb) return int(nb) - int(na);
    const int ra = typeRank(a), rb = typeRank(b);
    if (ra != rb) return ra - rb;
    switch (ra) {
    case 2: return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    case 3: {
        const QDateTime x = a.typeId() == QMetaType::QDate ? QDateTime(a.toDate(), QTime(0, 0)) : a.toDateTime();
        const QDateTime y = b.typeId() == QMetaType::QDate ? QDateTime(b.toDate(), QTime(0, 0)) : b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 4: return int(a.toBool()) - int(b.toBool());
    default: {
        if (isDecimal(a) && isDecimal(b)) {
            const qint64 x = decimalOf(a).raw, y = decimalOf(b).raw;
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = realOf(a), y = realOf(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    }
}

// The rows a run keeps, packed: each value a tag and its bytes, whole numbers as variable-length
// integers, texts as the number of the text in the run's list of distinct texts. A ledger of
// a hundred thousand rows of two hundred fields, most of them empty or small and its names
// repeated month after month, takes a few hundred bytes a row instead of thirty-two a field.
// The numbers of currency and whole-number columns are kept as the exact decimals they are.
// Rows stay where they were put (in blocks that never move); sorting orders their places.
class RowStore {
public:
    size_t size() const { return places_.size(); }
    bool empty() const { return places_.empty(); }

    // exact[i]: column i is a currency or whole-number column.
    void add(const QVariantList& row, const std::vector<bool>& exact) {
        scratch_.clear();
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (size_t(i) < exact.size() && exact[size_t(i)]) putExact(row[i]);
            else put(row[i]);
        }
        if (blocks_.empty() || used_ + scratch_.size() > blockSize_) {
            blockSize_ = std::max(kBlock, scratch_.size());
            blocks_.push_back(std::make_unique<char[]>(blockSize_));
            used_ = 0;
        }
        std::memcpy(blocks_.back().get() + used_, scratch_.data(), scratch_.size());
        places_.push_back(Place{blocks_.back().get() + used_, quint32(row.size())});
        used_ += scratch_.size();
    }

    // Row r into *out, as it was added.
    void read(size_t r, QVariantList* out) const {
        const Place& p = places_[r];
        out->resize(p.count);
        const char* at = p.bytes;
        for (quint32 i = 0; i < p.count; ++i) (*out)[i] = take(at);
    }

    // The rows in the order of `order` (the row that goes first is order[0], ...).
    void reorder(const std::vector<size_t>& order) {
        std::vector<Place> sorted;
        sorted.reserve(order.size());
        for (size_t r : order) sorted.push_back(places_[r]);
        places_ = std::move(sorted);
    }

private:
    enum Tag : char { Null, Whole, Real, Text, False, True, Other, ExactWhole, ExactRaw };
    static constexpr size_t kBlock = 1 << 20;
    struct Place {
        const char* bytes;
        quint32 count;
    };

    void putNumber(quint64 n) {
        do {
            char b = char(n & 0x7f);
            n >>= 7;
            if (n) b |= char(0x80);
            scratch_.push_back(b);
        } while (n);
    }
    static quint64 takeNumber(const char*& at) {
        quint64 n = 0;
        for (int shift = 0;; shift += 7) {
            const auto b = quint8(*at++);
            n |= quint64(b & 0x7f) << shift;
            if (!(b & 0x80)) return n;
        }
    }

    void putZigzag(Tag tag, qint64 w) {
        scratch_.push_back(tag);
        putNumber((quint64(w) << 1) ^ quint64(w >> 63));
    }
    static qint64 takeZigzag(const char*& at) {
        const quint64 z = takeNumber(at);
        return qint64(z >> 1) ^ -qint64(z & 1);
    }

    // A number of an exact column: whole yen as they are, a fraction as its ten-thousandths.
    void putExact(const QVariant& v) {
        constexpr qint64 kWholeLimit = 900000000000000;  // whole yen whose ten-thousandths fit
        std::optional<Decimal> d;
        if (isDecimal(v)) {
            d = decimalOf(v);
        } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
            const qint64 w = v.toLongLong();
            if (w > -kWholeLimit && w < kWholeLimit) return putZigzag(ExactWhole, w);
        } else if (v.typeId() == QMetaType::Double) {
            const double x = v.toDouble();
            if (x == std::trunc(x) && std::fabs(x) < double(kWholeLimit) && !(x == 0 && std::signbit(x)))
                return putZigzag(ExactWhole, qint64(x));
            d = decimalOfReal(x);
        }
        if (!d) return put(v);
        if (d->raw % Decimal::kScale == 0) return putZigzag(ExactWhole, d->raw / Decimal::kScale);
        putZigzag(ExactRaw, d->raw);
    }

    void put(const QVariant& v) {
        if (!v.isValid() || v.isNull()) {
            scratch_.push_back(Null);
            return;
        }
        switch (v.typeId()) {
        case QMetaType::Double: {
            const double d = v.toDouble();
            // Whole amounts and counts as integers; -0, fractions and the very large as they are.
            if (d == std::trunc(d) && std::fabs(d) < 9.0e15 && !(d == 0 && std::signbit(d))) {
                putZigzag(Whole, qint64(d));
            } else {
                scratch_.push_back(Real);
                const char* b = reinterpret_cast<const char*>(&d);
                scratch_.insert(scratch_.end(), b, b + sizeof d);
            }
            return;
        }
        case QMetaType::QString: {
            const QString t = v.toString();
            auto it = textIds_.constFind(t);
            if (it == textIds_.constEnd()) {
                it = textIds_.insert(t, quint32(texts_.size()));
                texts_.push_back(t);
            }
            scratch_.push_back(Text);
            putNumber(*it);
            return;
        }
        case QMetaType::Bool: scratch_.push_back(v.toBool() ? True : False); return;
        default:
            scratch_.push_back(Other);
            putNumber(others_.size());
            others_.push_back(v);
            return;
        }
    }

    QVariant take(const char*& at) const {
        switch (Tag(*at++)) {
        case Null: return {};
        case Whole: return double(takeZigzag(at));
        case ExactWhole: return decimalValue(takeZigzag(at) * Decimal::kScale);
        case ExactRaw: return decimalValue(takeZigzag(at));
        case Real: {
            double d;
            std::memcpy(&d, at, sizeof d);
            at += sizeof d;
            return d;
        }
        case Text: return texts_[size_t(takeNumber(at))];
        case False: return false;
        case True: return true;
        case Other: return others_[size_t(takeNumber(at))];
        }
        return {};
    }

    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t blockSize_ = kBlock, used_ = 0;
    std::vector<Place> places_;
    std::vector<char> scratch_;
    std::vector<QString> texts_;
    QHash<QString, quint32> textIds_;
    std::vector<QVariant> others_;
};

enum class BandKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

// The running totals of one summed value over the sorted rows. prefix[r] = total of rows
// 0 .. r-1: exact while every value summed is a decimal (and the total fits), otherwise as reals.
// The summaries of the same value (a department's and the report's total of one column) share
// them: each value is summed once.
struct Totals {
    bool exact = true;
    std::vector<qint64> exactPrefix;
    std::vector<double> prefix;

    void add(size_t r, const QVariant& v) {
        if (exact) {
            if (isDecimal(v) && !__builtin_add_overflow(exactPrefix[r], decimalOf(v).raw, &exactPrefix[r + 1])) return;
            // From here on reals: what is summed so far, then the rest.
            prefix.resize(exactPrefix.size());
            for (size_t i = 0; i <= r; ++i) prefix[i] = realOf(Decimal{exactPrefix[i]});
            exactPrefix = {};
            exact = false;
        }
        prefix[r + 1] = prefix[r] + realOf(v);
    }
    // The total of rows from .. to-1.
    QVariant total(size_t from, size_t to) const {
        if (exact) return decimalValue(exactPrefix[to] - exactPrefix[from]);
        return prefix[to] - prefix[from];
    }
};

struct Summary {
    const ItemDef* item = nullptr;
    enum class Scope { Report, Group, Page } scope = Scope::Report;
    int level = 0;
    size_t totals = 0;  // the run's totals of its value
    qint64 exactPageTotal = 0;
    double pageTotal = 0;

    void addRowToPage(const Totals& t, size_t row) {
        if (t.exact) exactPageTotal += t.exactPrefix[row + 1] - t.exactPrefix[row];
        else pageTotal += t.prefix[row + 1] - t.prefix[row];
    }
    QVariant pageValue(const Totals& t) const { return t.exact ? decimalValue(exactPageTotal) : QVariant(pageTotal); }
    void startPage() {
        exactPageTotal = 0;
        pageTotal = 0;
    }
};

// A page-total summary, filled in when its page is finished.
struct Deferred {
    int item;  // on the page
    const ItemDef* def;
};

// One band placed for one row, in the order the run places them.
struct Step {
    const BandDef* band;
    int row;
    bool detail;
};

// A run keeps its sorted rows, their groups and totals, the bands it places and where each page
// begins: enough to lay out any page again, and no page.
class Run : public FormulaContext, public PageSource {
public:
    Run(const ReportDefinition& def, const RunOptions& opt) : def_(def), opt_(opt) {}

    // Reads, sorts and totals the rows, then lays out every page once to find where each begins
    // (and every failure of its formulas), keeping none.
    // The progress counts the employees of the whole (told apart by the 職員ID of the main table,
    // where the report reads it) as they are read and then laid out, otherwise the pages.
    void execute(DataProvider& data, pelkan::Progress* progress) {
        prepareFormulas();
        readRows(data, progress);
        sortRows();
        prepareGroups();
        prepareSummaries();
        planSteps();
        paginate(progress);
    }

    int pageCount() const override { return totalPages_; }

    Page layOut(int index) override {
        const size_t k = size_t(index);
        const size_t from = pageStarts_[k], to = k + 1 < pageStarts_.size() ? pageStarts_[k + 1] : steps_.size();
        pageNumber_ = index + 1;
        const int n = int(rows_.size());
        beginPage(index == 0 ? (n > 0 ? 0 : -1) : steps_[from].row, index == 0);
        for (size_t i = from; i < to; ++i) place(steps_[i], index > 0 && i == from);
        finishPage();
        setRow(-1);
        Page out = std::move(*page_);
        page_.reset();
        return out;
    }

    // ---- FormulaContext
    // Before the formulas are bound (the selection's fixed parts): by name.
    QVariant fieldValue(const FieldKey& key, bool raw) override {
        const auto it = fieldIndex_.find(key);
        if (it == fieldIndex_.end()) return {};
        return fieldAt(it->second, raw);
    }

    QVariant fieldAt(int column, bool raw) override {
        if (!current_) return {};
        const QVariant& v = (*current_)[column];
        if (raw || !isNullValue(v)) return v;
        return emptyValues_[size_t(column)];
    }

    QVariant namedFormula(const QString& name) override {
        const int i = namedIndex_.value(name.toLower(), -1);
        if (i < 0) throw ReportError(ErrFormula, QStringLiteral("式 {@%1} がありません").arg(name));
        return namedFormulaAt(i);
    }

    // Each named formula evaluated once for the band being placed; one that reads no record and
    // no page value, once for the run.
    QVariant namedFormulaAt(int index) override {
        Named& f = named_[size_t(index)];
        if (f.held && (f.fixed || (f.serial == rowSerial_ && f.page == pageNumber_))) return f.value;
        if (f.evaluating)
            throw ReportError(ErrFormula, QStringLiteral("式 {@%1} が自分自身を参照しています").arg(f.formula.name()));
        f.evaluating = true;
        QVariant v;
        try {
            v = f.formula.evaluate(*this);
        } catch (...) {
            f.evaluating = false;
            throw;
        }
        f.evaluating = false;
        f.value = v;
        f.serial = rowSerial_;
        f.page = pageNumber_;
        f.held = true;
        return v;
    }

    QVariant special(Special which) override {
        switch (which) {
        case Special::PageNumber: return double(pageNumber_);
        case Special::TotalPageCount: return double(totalPages_);
        case Special::PrintDate: return opt_.printTime.date();
        case Special::PrintTime: return opt_.printTime;
        }
        return {};
    }

private:
    // ---- formulas
    void prepareFormulas() {
        const auto define = [&](const QString& name, const QString& text) {
            Formula f = Formula::parse(text, name);
            const QString key = name.toLower();
            const auto at = namedIndex_.constFind(key);
            if (at != namedIndex_.constEnd()) {
                named_[size_t(*at)].formula = std::move(f);
                return;
            }
            namedIndex_.insert(key, int(named_.size()));
            named_.emplace_back();
            named_.back().formula = std::move(f);
        };
        for (const auto& [name, text] : def_.formulas) define(name, text);
        for (const auto& [name, text] : opt_.formulas) define(name, text);
        const QString selText = !opt_.selection.trimmed().isEmpty() ? opt_.selection : def_.selection;
        if (!selText.trimmed().isEmpty()) selection_ = Formula::parse(selText, QStringLiteral("レコード選択式"));

        for (const Formula* f : allFormulas()) {
            for (const QString& n : f->formulaNames())
                if (!namedIndex_.contains(n.toLower()))
                    throw ReportError(ErrFormula, QStringLiteral("式「%1」が参照する {@%2} はこのレポートにありません")
                                                      .arg(f->name(), n));
            for (const FieldKey& k : f->fields())
                if (!fields_.contains(k)) fields_ << k;
        }
        // Named formulas that show the page count, directly or through another formula.
        bool grew = true;
        while (grew) {
            grew = false;
            for (Named& f : named_) {
                if (f.pageCount) continue;
                bool uses = f.formula.uses(Special::TotalPageCount);
                for (const QString& n : f.formula.formulaNames()) uses = uses || named_[size_t(namedIndex_.value(n.toLower()))].pageCount;
                if (uses) {
                    f.pageCount = true;
                    grew = true;
                }
            }
        }
        for (Named& f : named_) {
            QSet<QString> seen;
            f.fixed = readsNoRecord(f.formula.name(), seen);
        }
    }

    // Every formula of the run: the named ones, the selection, the sort, the items and the groups.
    QList<Formula*> allFormulas() {
        QList<Formula*> all;
        for (Named& f : named_) all << &f.formula;
        if (!selection_.isEmpty()) all << &selection_;
        for (SortDef& s : def_.sort) all << &s.by;
        forEachBand([&](BandDef& b, BandKind, int) {
            for (ItemDef& it : b.items)
                if (!it.value.isEmpty()) all << &it.value;
        });
        for (GroupDef& g : def_.groups) all << &g.by;
        return all;
    }

    // Each formula bound to the columns of the rows read and to the named formulas' numbers.
    void bindFormulas() {
        const auto column = [this](const FieldKey& k) {
            const auto it = fieldIndex_.find(k);
            return it == fieldIndex_.end() ? -1 : it->second;
        };
        const auto formula = [this](const QString& name) { return namedIndex_.value(name.toLower(), -1); };
        for (Formula* f : allFormulas()) *f = f->bound(column, formula);
        for (const Column& c : std::as_const(columns_)) {
            switch (c.kind) {
            case ValueKind::Number: emptyValues_.push_back(c.exact ? decimalValue(0) : QVariant(0.0)); break;
            case ValueKind::Text: emptyValues_.push_back(QString()); break;
            case ValueKind::Boolean: emptyValues_.push_back(false); break;
            default: emptyValues_.push_back(QVariant()); break;
            }
        }
    }

    bool usesPageCount(const Formula& f) const {
        if (f.uses(Special::TotalPageCount)) return true;
        for (const QString& n : f.formulaNames())
            if (named_[size_t(namedIndex_.value(n.toLower()))].pageCount) return true;
        return false;
    }

    template <typename Fn>
    void forEachBand(Fn fn) {
        fn(def_.reportHeader, BandKind::ReportHeader, -1);
        fn(def_.pageHeader, BandKind::PageHeader, -1);
        for (int g = 0; g < def_.groups.size(); ++g) fn(def_.groups[g].header, BandKind::GroupHeader, g);
        fn(def_.detail, BandKind::Detail, -1);
        for (int g = 0; g < def_.groups.size(); ++g) fn(def_.groups[g].footer, BandKind::GroupFooter, g);
        fn(def_.pageFooter, BandKind::PageFooter, -1);
        fn(def_.reportFooter, BandKind::ReportFooter, -1);
    }

    // ---- records
    void setRow(int r) {
        if (r >= 0 && size_t(r) < rows_.size()) {
            if (r != unpacked_) {
                rows_.read(size_t(r), &row_);
                unpacked_ = r;
            }
            current_ = &row_;
        } else {
            current_ = nullptr;
        }
        ++rowSerial_;
    }

    // Whether a named formula reads no record and no page value, directly or through another.
    bool readsNoRecord(const QString& name, QSet<QString>& seen) const {
        const QString key = name.toLower();
        const int i = namedIndex_.value(key, -1);
        if (i < 0 || seen.contains(key)) return false;
        seen.insert(key);
        const Formula& f = named_[size_t(i)].formula;
        if (!f.fields().isEmpty()) return false;
        for (Special s : {Special::PageNumber, Special::TotalPageCount, Special::PrintDate, Special::PrintTime})
            if (f.uses(s)) return false;
        for (const QString& n : f.formulaNames())
            if (!readsNoRecord(n, seen)) return false;
        return true;
    }

    // What the record selection says of single fields, for the provider to read only those rows.
    QList<FieldCondition> selectionConditions() {
        if (selection_.isEmpty()) return {};
        const auto fixed = [this](const QString& name) {
            QSet<QString> seen;
            return readsNoRecord(name, seen);
        };
        setRow(-1);
        QList<FieldCondition> where = impliedConditions(selection_, *this, fixed);
        setRow(-1);
        return where;
    }

    void readRows(DataProvider& data, pelkan::Progress* progress) {
        auto* selective = dynamic_cast<SelectiveProvider*>(&data);
        std::unique_ptr<RowSource> src = selective
                                             ? selective->openWhere(def_.data, fields_, opt_.dataFiles, selectionConditions())
                                             : data.open(def_.data, fields_, opt_.dataFiles);
        columns_ = src->columns();
        exactColumns_.assign(size_t(columns_.size()), false);
        for (qsizetype i = 0; i < columns_.size(); ++i) exactColumns_[size_t(i)] = columns_[i].exact;
        for (const FieldKey& k : fields_) {
            const QString full = k.table + QLatin1Char('.') + k.field;
            int found = -1;
            for (int i = 0; i < columns_.size() && found < 0; ++i)
                if (columns_[i].name.compare(full, Qt::CaseInsensitive) == 0) found = i;
            for (int i = 0; i < columns_.size() && found < 0; ++i)
                if (columns_[i].name.compare(k.field, Qt::CaseInsensitive) == 0) found = i;
            if (found < 0)
                throw ReportError(ErrDataSource, QStringLiteral("レポートファイル「%1」の項目 %2 がデータにありません")
                                                     .arg(def_.fileName, k.text()));
            fieldIndex_.insert_or_assign(k, found);
            if (!def_.data.tables.isEmpty() && k.field.compare(QStringLiteral("職員ID"), Qt::CaseInsensitive) == 0 &&
                k.table.compare(def_.data.tables.first().name, Qt::CaseInsensitive) == 0)
                countColumn_ = found;
        }
        bindFormulas();
        if (progress) progress->setStage(kReading, 0);
        QVariantList row;
        QHash<QString, quint32> employeeOf;
        while (src->fetch(&row)) {
            bool keep = true;
            if (!selection_.isEmpty()) {
                current_ = &row;
                ++rowSerial_;
                keep = selection_.isTrue(*this);
                current_ = nullptr;
            }
            if (keep) {
                rows_.add(row, exactColumns_);
                if (countColumn_ >= 0) {
                    const auto it = employeeOf.constFind(row[countColumn_].toString());
                    rowEmployee_.push_back(it != employeeOf.constEnd() ? *it
                                                                       : *employeeOf.insert(row[countColumn_].toString(), employees_++));
                }
            }
            // Told of every row read, so that the window stays alive while a selection drops many.
            if (!pelkan::stepOn(progress, countColumn_ >= 0 ? qint64(employees_) : qint64(rows_.size()), 0)) throw RunStopped();
        }
    }

    void sortRows() {
        const int groups = int(def_.groups.size());
        const int keys = groups + int(def_.sort.size());
        if (keys == 0) return;
        const size_t n = rows_.size(), w = size_t(keys);
        std::vector<QVariant> k(n * w);
        for (size_t r = 0; r < n; ++r) {
            setRow(int(r));
            size_t i = r * w;
            for (const GroupDef& g : def_.groups) k[i++] = g.by.evaluate(*this);
            for (const SortDef& s : def_.sort) k[i++] = s.by.evaluate(*this);
        }
        std::vector<size_t> order(n);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            for (size_t i = 0; i < w; ++i) {
                int c = orderCompare(k[a * w + i], k[b * w + i]);
                const bool desc = int(i) < groups ? def_.groups[i].descending : def_.sort[i - groups].descending;
                if (desc) c = -c;
                if (c != 0) return c < 0;
            }
            return false;
        });
        groupKeys_.assign(n * size_t(groups), QVariant());
        for (size_t r = 0; r < n; ++r)
            for (int g = 0; g < groups; ++g) groupKeys_[r * size_t(groups) + size_t(g)] = std::move(k[order[r] * w + size_t(g)]);
        rows_.reorder(order);
        if (!rowEmployee_.empty()) {
            std::vector<quint32> sorted(n);
            for (size_t r = 0; r < n; ++r) sorted[r] = rowEmployee_[order[r]];
            rowEmployee_ = std::move(sorted);
        }
        unpacked_ = -1;
        setRow(-1);
    }

    // ---- groups: where each group instance starts and ends
    void prepareGroups() {
        const int groups = int(def_.groups.size());
        const size_t n = rows_.size();
        firstChange_.assign(n, 0);
        const auto key = [&](size_t r, int g) -> const QVariant& { return groupKeys_[r * size_t(groups) + size_t(g)]; };
        for (size_t r = 1; r < n; ++r) {
            int level = groups;
            for (int g = 0; g < groups; ++g)
                if (orderCompare(key(r, g), key(r - 1, g)) != 0) {
                    level = g;
                    break;
                }
            firstChange_[r] = level;
        }
        groupStart_.assign(size_t(groups), std::vector<int>(n));
        groupEnd_.assign(size_t(groups), std::vector<int>(n));
        for (int g = 0; g < groups; ++g) {
            auto& start = groupStart_[size_t(g)];
            auto& end = groupEnd_[size_t(g)];
            for (size_t r = 0; r < n; ++r) start[r] = (r == 0 || firstChange_[r] <= g) ? int(r) : start[r - 1];
            for (size_t r = n; r-- > 0;) end[r] = (r + 1 == n || firstChange_[r + 1] <= g) ? int(r) + 1 : end[r + 1];
        }
        groupKeys_ = {};  // the changes found, the keys are needed no more
    }

    // ---- summaries: every value summed once, totals as prefix sums
    void prepareSummaries() {
        const int groups = int(def_.groups.size());
        QHash<QString, size_t> totalsOf;
        forEachBand([&](const BandDef& b, BandKind kind, int level) {
            for (const ItemDef& it : b.items) {
                if (it.kind != ItemDef::Kind::Summary) continue;
                Summary s;
                s.item = &it;
                ItemDef::Scope scope = it.scope;
                if (scope == ItemDef::Scope::Auto) {
                    switch (kind) {
                    case BandKind::GroupHeader:
                    case BandKind::GroupFooter: scope = ItemDef::Scope::Group; break;
                    case BandKind::PageHeader:
                    case BandKind::PageFooter: scope = ItemDef::Scope::Page; break;
                    case BandKind::Detail: scope = groups > 0 ? ItemDef::Scope::Group : ItemDef::Scope::Report; break;
                    default: scope = ItemDef::Scope::Report; break;
                    }
                }
                s.scope = scope == ItemDef::Scope::Group  ? Summary::Scope::Group
                          : scope == ItemDef::Scope::Page ? Summary::Scope::Page
                                                          : Summary::Scope::Report;
                s.level = it.group >= 0 ? it.group : (level >= 0 ? level : groups - 1);
                if (s.scope == Summary::Scope::Group && (s.level < 0 || s.level >= groups))
                    throw ReportError(ErrReportFileInvalid,
                                      QStringLiteral("レポートファイル「%1」: 集計「%2」の group %3 がありません")
                                          .arg(def_.fileName, it.value.name()).arg(s.level));
                // A count and a sum of the same value differ; two sums of it do not.
                const QString value = (it.function == ItemDef::Function::Count ? u'c' : u's') + it.value.text();
                const auto shared = totalsOf.constFind(value);
                if (shared != totalsOf.constEnd()) {
                    s.totals = *shared;
                } else {
                    s.totals = totals_.size();
                    totalsOf.insert(value, s.totals);
                    totals_.emplace_back();
                    totals_.back().exactPrefix.assign(rows_.size() + 1, 0);
                    summed_.push_back(&it);
                }
                summaryIndex_.insert(&it, int(summaries_.size()));
                summaries_.push_back(std::move(s));
            }
        });
        forEachBand([&](const BandDef& b, BandKind, int) {
            BandPlan& plan = plans_[&b];
            for (const ItemDef& it : b.items) {
                const bool field = it.kind == ItemDef::Kind::Field, pageCount = field && usesPageCount(it.value);
                plan.items.push_back({pageCount, field && !pageCount && !it.value.isPlainValue(), summaryIndex_.value(&it, -1)});
            }
        });
        // One pass over the rows, each unpacked once for all the totals.
        for (size_t r = 0; r < rows_.size(); ++r) {
            setRow(int(r));
            for (size_t t = 0; t < totals_.size(); ++t) totals_[t].add(r, summand(*summed_[t]));
        }
        setRow(-1);
    }

    // A count of records is a real, as the page numbers are; an amount as it is.
    QVariant summand(const ItemDef& it) {
        if (it.value.isEmpty()) return 1.0;
        const QVariant v = it.value.evaluate(*this);
        if (it.function == ItemDef::Function::Count) return isNullValue(v) ? 0.0 : 1.0;
        if (isNullValue(v)) return decimalValue(0);
        if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::Bool || v.typeId() == QMetaType::QDate ||
            v.typeId() == QMetaType::QDateTime)
            throw ReportError(ErrFormula, QStringLiteral("式「%1」は数値ではないので合計できません").arg(it.value.name()));
        return isDecimal(v) ? v : QVariant(v.toDouble());
    }

    QVariant summaryValue(const Summary& s, int row) const {
        const Totals& t = totals_[s.totals];
        if (s.scope == Summary::Scope::Page) return s.pageValue(t);
        if (rows_.empty() || row < 0) return t.exact ? decimalValue(0) : QVariant(0.0);
        int from = 0, to = int(rows_.size());
        if (s.scope == Summary::Scope::Group) {
            from = groupStart_[size_t(s.level)][size_t(row)];
            to = groupEnd_[size_t(s.level)][size_t(row)];
        }
        if (s.item->running) to = row + 1;
        return t.total(size_t(from), size_t(to));
    }

    // ---- layout
    void beginPage(int row, bool first) {
        page_.emplace();
        page_->paper = def_.paper;
        page_->orientation = def_.orientation;
        page_->size = def_.pageSize;
        page_->items.reserve(itemsPerPage_);  // pages of a report are much alike
        for (Summary& s : summaries_) s.startPage();
        y_ = def_.margins.top();
        bodyBottom_ = def_.pageSize.height() - def_.margins.bottom() - def_.pageFooter.height;
        bodyPlaced_ = false;
        breakPending_ = false;
        reportHeaderHere_ = first && def_.reportHeader.height > 0;
        lastRowOnPage_ = row;
        if (first) render(def_.reportHeader, row);
        render(def_.pageHeader, row);
    }

    void finishPage() {
        const double keep = y_;
        y_ = bodyBottom_;
        render(def_.pageFooter, lastRowOnPage_);
        y_ = keep;
        for (const Deferred& d : pageDeferred_) {
            const Summary& s = summaries_[size_t(summaryIndex_.value(d.def))];
            setText(page_->items[d.item], *d.def, display(*d.def, s.pageValue(totals_[s.totals])));
        }
        pageDeferred_.clear();
        itemsPerPage_ = std::max(itemsPerPage_, page_->items.size());
    }

    // Whether the step begins a new page: an asked-for break never leaves a page with nothing but
    // its headers; a band too tall for a fresh page is placed there all the same.
    bool breaksBefore(const BandDef& band) const {
        const bool asked = (breakPending_ || band.newPageBefore) && bodyPlaced_;
        const bool full = y_ + band.height > bodyBottom_ + 0.001 && (bodyPlaced_ || reportHeaderHere_);
        return asked || full;
    }

    // Places a step on the page begun; `begun` when the page was begun for this very step.
    void place(const Step& step, bool begun) {
        const BandDef& band = *step.band;
        const int row = step.row;
        if (!begun) breakPending_ = false;
        if (step.detail)
            for (Summary& s : summaries_) {
                if (s.scope == Summary::Scope::Page) s.addRowToPage(totals_[s.totals], size_t(row));
            }
        render(band, row);
        if (band.height > 0) bodyPlaced_ = true;
        if (row >= 0) lastRowOnPage_ = row;
        breakPending_ = band.newPageAfter;
    }

    void render(const BandDef& band, int row) {
        if (band.items.isEmpty()) {
            y_ += band.height;
            return;
        }
        setRow(row);
        const BandPlan& plan = plans_.at(&band);
        if (totalPages_ == 0) {
            // The first pass only finds where the pages begin: it evaluates the fields, for their
            // failures, and places nothing. The page count is known once the pages are found.
            for (qsizetype i = 0; i < band.items.size(); ++i)
                if (plan.items[size_t(i)].mayFail) band.items[i].value.evaluate(*this);
            y_ += band.height;
            return;
        }
        const QPointF origin(def_.margins.left(), y_);
        for (qsizetype i = 0; i < band.items.size(); ++i) {
            const ItemDef& it = band.items[i];
            PageItem& p = page_->items.emplaceBack();
            p.name = it.name;
            p.rect = it.rect.translated(origin);
            p.font = it.font;
            p.align = it.align;
            p.valign = it.valign;
            p.vertical = it.vertical;
            p.wrap = it.wrap;
            p.lineWidth = it.lineWidth;
            p.lineStyle = it.lineStyle;
            switch (it.kind) {
            case ItemDef::Kind::Text: setText(p, it, it.text); break;
            case ItemDef::Kind::Field: setText(p, it, display(it, it.value.evaluate(*this))); break;
            case ItemDef::Kind::Summary: {
                const Summary& s = summaries_[size_t(plan.items[size_t(i)].summary)];
                if (s.scope == Summary::Scope::Page && !it.running)
                    pageDeferred_.push_back({int(page_->items.size()) - 1, &it});
                else
                    setText(p, it, display(it, summaryValue(s, row)));
                break;
            }
            case ItemDef::Kind::Line:
                p.kind = PageItem::Kind::Line;
                p.line = it.line.translated(origin);
                break;
            case ItemDef::Kind::Box: p.kind = PageItem::Kind::Box; break;
            case ItemDef::Kind::Ellipse: p.kind = PageItem::Kind::Ellipse; break;
            }
        }
        y_ += band.height;
    }

    // A value too wide for a box that asks to fit prints smaller.
    static void setText(PageItem& p, const ItemDef& it, QString text) {
        p.text = std::move(text);
        if (it.fit) shrinkToFit(p);
    }

    static QString display(const ItemDef& it, const QVariant& v) {
        if (it.blankWhenZero && ((v.typeId() == QMetaType::Double && v.toDouble() == 0) || (isDecimal(v) && decimalOf(v).raw == 0)))
            return QString();
        return formatValue(v, it.format);
    }

    // The bands in the order they are placed: per row the footers of the groups it ends, the
    // headers of those it begins and its detail; then the last footers and the report footer.
    void planSteps() {
        const int groups = int(def_.groups.size());
        const int n = int(rows_.size());
        const auto add = [&](const BandDef& band, int row, bool detail) {
            if (!band.absent()) steps_.push_back({&band, row, detail});
        };
        for (int r = 0; r < n; ++r) {
            const int level = firstChange_[size_t(r)];
            if (r > 0)
                for (int g = groups - 1; g >= level; --g) add(def_.groups[g].footer, r - 1, false);
            for (int g = level; g < groups; ++g) add(def_.groups[g].header, r, false);
            add(def_.detail, r, true);
        }
        if (n > 0)
            for (int g = groups - 1; g >= 0; --g) add(def_.groups[g].footer, n - 1, false);
        add(def_.reportFooter, n - 1, false);
    }

    // Lays out every page once, dropping each, to learn where the pages begin.
    void paginate(pelkan::Progress* progress) {
        const int n = int(rows_.size());
        const bool byEmployee = countColumn_ >= 0;
        if (progress) progress->setStage(kLayingOut, byEmployee ? employees_ : 0);
        std::vector<bool> laidOut(byEmployee ? employees_ : 0);
        qint64 employeesDone = 0;
        pageNumber_ = 1;
        pageStarts_ = {0};
        beginPage(n > 0 ? 0 : -1, true);
        for (size_t i = 0; i < steps_.size(); ++i) {
            const Step& step = steps_[i];
            const bool breaks = breaksBefore(*step.band);
            if (breaks) {
                finishPage();
                pageStarts_.push_back(i);
                pageNumber_ = int(pageStarts_.size());
                beginPage(step.row, false);
            }
            place(step, breaks);
            if (!step.detail) continue;
            if (byEmployee) {
                const quint32 e = rowEmployee_[size_t(step.row)];
                if (!laidOut[e]) {
                    laidOut[e] = true;
                    ++employeesDone;
                }
            }
            if (!pelkan::stepOn(progress, byEmployee ? employeesDone : qint64(pageStarts_.size()), byEmployee ? employees_ : 0))
                throw RunStopped();
        }
        finishPage();
        page_.reset();
        setRow(-1);
        for (Named& f : named_) f.held = false;
        totalPages_ = int(pageStarts_.size());
    }

    ReportDefinition def_;  // its formulas bound for the run
    const RunOptions opt_;
    std::optional<Page> page_;  // the page being laid out

    struct Named {
        Formula formula;
        bool pageCount = false;  // shows the page count, directly or through another
        bool fixed = false;      // reads no record and no page value, directly or through another
        bool evaluating = false;
        bool held = false;       // value holds its value for the row serial and page below
        quint64 serial = 0;
        int page = 0;
        QVariant value;
    };
    std::vector<Named> named_;
    QHash<QString, int> namedIndex_;  // by lower-case name
    Formula selection_;
    QList<FieldKey> fields_;
    FieldIndex fieldIndex_;
    QList<Column> columns_;
    std::vector<QVariant> emptyValues_;  // per column, what its Null reads as
    std::vector<bool> exactColumns_;

    RowStore rows_;
    int countColumn_ = -1;               // the main table's 職員ID, where the report reads it
    std::vector<quint32> rowEmployee_;   // per row, the number of its employee
    quint32 employees_ = 0;
    QVariantList row_;  // the row set, unpacked
    int unpacked_ = -1;
    std::vector<QVariant> groupKeys_;  // per row, its group keys, until the groups are found
    std::vector<int> firstChange_;
    std::vector<std::vector<int>> groupStart_, groupEnd_;
    std::vector<Summary> summaries_;
    std::vector<Totals> totals_;
    std::vector<const ItemDef*> summed_;  // per totals, the first summary of its value
    QHash<const ItemDef*, int> summaryIndex_;
    // What a band's items need at each placing, found once: by item, whether the field shows
    // the page count, and the number of its summary.
    struct ItemPlan {
        bool pageCount;
        bool mayFail;  // a field the first pass evaluates for its failures: one that computes
        int summary;
    };
    struct BandPlan {
        std::vector<ItemPlan> items;
    };
    std::unordered_map<const BandDef*, BandPlan> plans_;

    const QVariantList* current_ = nullptr;
    quint64 rowSerial_ = 0;

    int pageNumber_ = 0, totalPages_ = 0;
    double y_ = 0, bodyBottom_ = 0;
    bool bodyPlaced_ = false, reportHeaderHere_ = false, breakPending_ = false;
    int lastRowOnPage_ = -1;
    std::vector<Deferred> pageDeferred_;
    qsizetype itemsPerPage_ = 0;  // the most a page has held
    std::vector<Step> steps_;
    std::vector<size_t> pageStarts_;  // the first step of each page
};

}  // namespace

ReportDocument runReport(const ReportDefinition& def, const RunOptions& options, DataProvider& data,
                         pelkan::Progress* progress) {
    auto run = std::make_shared<Run>(def, options);
    run->execute(data, progress);
    ReportDocument doc;
    doc.title = def.title;
    doc.pages = PageList(std::move(run));
    return doc;
}

}  // namespace report
