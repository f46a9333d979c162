// Text files read by statements (IN '<folder>' 'Text;HDR=YES'): columns by name, encodings,
// values that do not fit their column.
#include "dao_fixture.h"

#include <QStringEncoder>

using namespace jet;

class ImportTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        ASSERT_TRUE(QDir(dir.path()).mkpath(".tempZei"));
        run({"CREATE TABLE [税率表] (ID LONG, [課税所得金額] LONG, [税率] DOUBLE, [計算式] TEXT)"});
    }
    void writeTable(const QString& text, const QByteArray& prefix = {}, bool sjis = false) {
        QByteArray bytes = sjis ? QByteArray(QStringEncoder("windows-31j").encode(text)) : text.toUtf8();
        writeFile(QStringLiteral(".tempZei/税率表.txt"), prefix + bytes);
    }
    void import() {
        QString folder = dir.filePath(".tempZei");
        folder.replace(u'\'', QStringLiteral("''"));
        db.execute(QStringLiteral("INSERT INTO [税率表] SELECT ID, [課税所得金額], [税率], [計算式] "
                                  "FROM [税率表#txt] IN '%1' 'Text;HDR=YES'").arg(folder));
    }
    QString rows() {
        QStringList out;
        Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM [税率表]"), RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1|%2|%3|%4").arg(rs[0].toString(), rs[1].toString(), rs[2].toString(), rs[3].toString());
        return out.join(u';');
    }
};

TEST_F(ImportTest, ColumnsByNameInAnyEncoding) {
    const QString text = QStringLiteral(
        "備考,税率,ID,課税所得金額,計算式\r\n"
        "x,0.05,1,\"1,000\",\"K*0.05\"\r\n"
        "y,0.1,2,2000,\"K * 0.1 - \"\"調整\"\"\"\r\n");
    const QString expected = QStringLiteral("1|1000|0.05|K*0.05;2|2000|0.1|K * 0.1 - \"調整\"");
    struct Case {
        const char* name;
        QByteArray prefix;
        bool sjis;
    };
    for (const Case& c : {Case{"utf8", {}, false}, Case{"utf8 bom", "\xEF\xBB\xBF", false}, Case{"sjis", {}, true}}) {
        db.execute(QStringLiteral("DELETE FROM [税率表]"));
        writeTable(text, c.prefix, c.sjis);
        import();
        EXPECT_EQ(db.recordsAffected(), 2) << c.name;
        EXPECT_EQ(rows(), expected) << c.name;
    }
    // The temporary table of the file is gone again.
    EXPECT_EQ(db.tableNames(), QStringList{QStringLiteral("税率表")});
}

TEST_F(ImportTest, HeaderOnlyGivesNoRows) {
    writeTable(QStringLiteral("ID,課税所得金額,税率,計算式\r\n"));
    import();
    EXPECT_EQ(db.recordsAffected(), 0);
    EXPECT_EQ(rows(), QString());
}

TEST_F(ImportTest, ValueThatDoesNotFitNamesFileAndLine) {
    writeTable(QStringLiteral("ID,課税所得金額,税率,計算式\n1,100,0.1,K\n\n3,abc,0.1,K\n"));
    try {
        import();
        FAIL() << "imported a bad value";
    } catch (const JetError& e) {
        EXPECT_EQ(e.number(), ErrTextFileConversion);
        EXPECT_TRUE(e.text().contains(QStringLiteral("税率表.txt"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("4 行目"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("課税所得金額"))) << e.text().toStdString();
    }
    EXPECT_EQ(rows(), QString());  // all or nothing
}

TEST_F(ImportTest, MissingColumnOrFile) {
    writeTable(QStringLiteral("税率,課税所得金額,計算式\n0.1,100,K\n"));
    EXPECT_JET_ERROR(import(), ErrTooFewParameters);
    QFile::remove(dir.filePath(QStringLiteral(".tempZei/税率表.txt")));
    EXPECT_JET_ERROR(import(), ErrObjectNotFound);
}
