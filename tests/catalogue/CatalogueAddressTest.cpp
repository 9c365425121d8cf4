#include <QDir>
#include <QFile>

#include "catalogue/CatalogueAddress.h"
#include "catalogue/CatalogueLink.h"
#include "support/ProgramTest.h"

namespace {

class CatalogueAddressTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(Start());  // the program's texts
    }
    QString FileWith(const QString& name, const QByteArray& text) const {
        const QString path = TempPath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
};

// What each kind of argument resolves to: the record store is handed a file's path or a
// server's connection, whichever way the user named it.
TEST_F(CatalogueAddressTest, FilesLinksAndServersResolveToWhatTheRecordStoreOpens) {
    const QString example = CopyOfExample();
    const QString missing = TempPath(QStringLiteral("neu.plx"));
    // A file whose name libpq could read as settings is still the file the user means.
    FileWith(QStringLiteral("dbname=x.plx"), "");
    const QString odd = QStringLiteral("dbname=x.plx");
    const QString before = QDir::currentPath();
    QDir::setCurrent(TempPath({}));
    const QString uri = QStringLiteral("postgresql://server/team");
    const struct {
        QString argument;
        bool server;
        std::string connection;
    } cases[] = {
        {example, false, example.toStdString()},
        {missing, false, missing.toStdString()},
        {odd, false, odd.toStdString()},
        {uri, true, uri.toStdString()},
        {QStringLiteral("host=/tmp dbname=team"), true, "host=/tmp dbname=team"},
        {QStringLiteral("service=team"), true, "service=team"},
        {FileWith(QStringLiteral("Team.plx"), CatalogueLink::Text(uri).toUtf8()), true,
         uri.toStdString()},
        {FileWith(QStringLiteral("Dienst.plx"), "[Periolex-Serverkatalog]\nservice=team\n"), true,
         "postgresql:///?service=team"},
    };
    for (const auto& c : cases) {
        const CatalogueAddress address = CatalogueAddress::Resolve(c.argument);
        EXPECT_TRUE(address.GetError().isEmpty()) << c.argument.toStdString();
        EXPECT_EQ(address.IsServer(), c.server) << c.argument.toStdString();
        EXPECT_EQ(address.GetConnection(), c.connection) << c.argument.toStdString();
    }
    QDir::setCurrent(before);
}

TEST_F(CatalogueAddressTest, ALinkThatNamesNoServerOrAPasswordIsRefusedWithTheReason) {
    const CatalogueAddress empty = CatalogueAddress::Resolve(
        FileWith(QStringLiteral("leer.plx"), "[Periolex-Serverkatalog]\n"));
    EXPECT_TRUE(empty.GetError().contains(QStringLiteral("keine Serververbindung")))
        << empty.GetError().toStdString();
    // However libpq would find the password in it.
    for (const char* connection : {
             "postgresql://ich:geheim@server/team",
             "postgresql://server/team?password=geheim",
             "postgresql://server/team?%70assword=geheim",
             "postgresql://server/team?passw%6Frd=geheim",
             "postgresql://server/team?sslmode=disable&%70%61%73%73%77%6F%72%64=geheim",
             "service=team password=geheim",
         }) {
        const CatalogueAddress secret = CatalogueAddress::Resolve(FileWith(
            QStringLiteral("geheim.plx"), QByteArray("[Periolex-Serverkatalog]\n") + connection));
        EXPECT_TRUE(secret.GetError().contains(QStringLiteral("Kennwort")))
            << connection << ": " << secret.GetError().toStdString();
    }
}

// A link is written from what libpq reads in the connection, so no spelling of a password
// reaches the file, and the link opens again.
TEST_F(CatalogueAddressTest, ALinkIsWrittenWithoutThePassword) {
    for (const char* connection : {
             "postgresql://ich:geheim@server/team",
             "postgresql://ich@server/team?password=geheim",
             "postgresql://ich@server/team?%70assword=geheim",
             "postgresql://ich@server/team?passw%6Frd=geheim",
         }) {
        const QString text = CatalogueLink::Text(QString::fromLatin1(connection));
        EXPECT_FALSE(text.contains(QStringLiteral("geheim"))) << text.toStdString();
        const CatalogueAddress address =
            CatalogueAddress::Resolve(FileWith(QStringLiteral("Team.plx"), text.toUtf8()));
        EXPECT_TRUE(address.GetError().isEmpty()) << address.GetError().toStdString();
        EXPECT_EQ(address.GetConnection(), "postgresql://ich@server/team");
    }
}

}  // namespace
