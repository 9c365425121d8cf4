#include <gtest/gtest.h>

#include <string>

#include "CDaoDatabase.h"

namespace {

// Every way libpq accepts a password in a connection, each giving "geheim".
const char* const kWithPassword[] = {
    "postgresql://ich:geheim@server:5433/team?sslmode=require",
    "postgresql://ich@server:5433/team?sslmode=require&password=geheim",
    "postgresql://ich@server:5433/team?sslmode=require&%70assword=geheim",
    "postgresql://ich@server:5433/team?sslmode=require&passw%6Frd=geheim",
    "postgres://ich@server:5433/team?sslmode=require&password=geheim",
    "host=server port=5433 dbname=team user=ich sslmode=require password=geheim",
};

TEST(ServerTarget, APasswordIsFoundAndLeftOutHoweverItIsSpelt) {
    for (const char* target : kWithPassword) {
        const std::string without = CDaoDatabase::WithoutPassword(target);
        EXPECT_TRUE(CDaoDatabase::HoldsPassword(target)) << target;
        EXPECT_EQ(without, "postgresql://ich@server:5433/team?sslmode=require") << target;
        EXPECT_FALSE(CDaoDatabase::HoldsPassword(without)) << target;
        std::string user;
        EXPECT_EQ(CDaoDatabase::ServerName(target, &user), "server:5433/team") << target;
        EXPECT_EQ(user, "ich") << target;
    }
}

// What libpq reads in a target without a password comes back whole, in a form it reads the
// same way: socket folders, lists of hosts and odd characters included.
TEST(ServerTarget, EverythingButThePasswordSurvives) {
    const struct {
        const char* target;
        const char* expected;
    } cases[] = {
        {"host=/run/postgresql dbname=team password=x",
         "postgresql:///team?host=%2Frun%2Fpostgresql"},
        {"postgresql://a,b:5433/team?password=x", "postgresql:///team?host=a%2Cb&port=%2C5433"},
        {"postgresql://%C3%BCser:x@server/t%C3%A4m%20a",
         "postgresql://%C3%BCser@server/t%C3%A4m%20a"},
        {"service=team password=x", "postgresql:///?service=team"},
        {"postgresql://server/team?options=-csearch_path%3Dx",
         "postgresql://server/team?options=-csearch_path%3Dx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CDaoDatabase::WithoutPassword(c.target), c.expected) << c.target;
    }
    // A URI that libpq cannot read keeps neither its user-info part nor its query.
    EXPECT_EQ(
        CDaoDatabase::WithoutPassword("postgresql://ich:geheim@server/team?unbekannt=1&password=x"),
        "postgresql://server/team");
    EXPECT_EQ(CDaoDatabase::ServerName("postgresql://ich:geheim@server/team?unbekannt=1"),
              "postgresql://server/team");
}

}  // namespace
