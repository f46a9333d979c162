#pragma once
// A fresh database in a temporary folder for each test.
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Runs stmt and expects a JetError with the number.
#define EXPECT_JET_ERROR(stmt, num)                                                                   \
    do {                                                                                              \
        try {                                                                                         \
            stmt;                                                                                     \
            ADD_FAILURE() << "no error, expected " << (num);                                          \
        } catch (const jet::JetError& e_) {                                                           \
            EXPECT_EQ(e_.number(), (num)) << e_.text().toStdString();                                 \
        }                                                                                             \
    } while (0)

class DaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = jet::Database::create(path("test.mdb"));
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    void run(std::initializer_list<const char*> statements) {
        for (const char* s : statements) db.execute(QString::fromUtf8(s));
    }
    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
    jet::Database db;
};
