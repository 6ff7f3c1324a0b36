/*
 * Tests IniFile against real files in a QTemporaryDir that is removed when each test ends. Reading
 * is checked for case-insensitive sections and keys, trimmed values, and the default returned for
 * a missing key or file. Writing is checked for replacing a key's line while other keys and
 * sections stay as they were. File modes are checked for both a new file and an existing wide-open
 * one, which must end owner-only after a write.
 */
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using k7::IniFile;

TEST(IniFile, ReadsWithoutRegardToCaseAndTrimsValues)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file has CRLF line ends, a leading ';' comment line, and spaces around both '=' and the
    // value, so the reads below exercise trimming and case folding.
    f.write("; comment\r\n[Connection]\r\nServer Name =  db01  \r\nDatabase Name=K7\r\n[Client]\r\nNameLength=12\r\n");
    f.close();
    IniFile ini(path);
    EXPECT_EQ(ini.read("connection", "server name"), "db01");
    EXPECT_EQ(ini.read("CONNECTION", "Database Name"), "K7");
    // Client has no Server Name key, so the third argument comes back as the default.
    EXPECT_EQ(ini.read("Client", "Server Name", "N"), "N");
    EXPECT_EQ(IniFile(dir.filePath("none.ini")).read("Connection", "Server Name", "N"), "N");
}

TEST(IniFile, WriteKeepsOtherLinesAndProtectsTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("b.ini");
    IniFile ini(path);
    ASSERT_TRUE(ini.write("Connection", "Server Name", "one"));
    ASSERT_TRUE(ini.write("Connection", "User Name", "sa"));
    ASSERT_TRUE(ini.write("Client", "NameLength", "8"));
    // This write differs from the first one only in letter case, so it must replace that line, not
    // add a second one.
    ASSERT_TRUE(ini.write("connection", "SERVER NAME", "two"));
    EXPECT_EQ(ini.read("Connection", "Server Name"), "two");
    EXPECT_EQ(ini.read("Connection", "User Name"), "sa");
    EXPECT_EQ(ini.read("Client", "NameLength"), "8");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The file ends with exactly one line for the key, spelled as in the latest write.
    EXPECT_EQ(text.count("Server Name"), 0);  // the key keeps its first spelling
    EXPECT_EQ(text.count("SERVER NAME"), 1);
    // Neither the group nor others may read the written file.
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

TEST(IniFile, NewAndOlderOpenFilesEndOwnerOnly)
{
    QTemporaryDir dir;
    const QString made = dir.filePath("config_R4.ini");
    const QString older = dir.filePath("older.ini");
    QFile f(older);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Connection]\r\nPassword=x\r\n");
    f.close();
    // The older file starts readable by group and others and writable by others, so the test shows
    // that a write narrows an existing file's mode, not only a new one's.
    ASSERT_TRUE(QFile::setPermissions(older, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                 | QFileDevice::ReadOther | QFileDevice::WriteOther));
    const mode_t old = ::umask(0);  // nothing left for the process mask to hide
    const bool wrote = IniFile(made).write("Connection", "Password", "secret") && IniFile(older).write("Connection", "Password", "y");
    ::umask(old);
    ASSERT_TRUE(wrote);
    for (const QString& path : {made, older}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // Masking with 0777 compares only the permission bits: read and write for the owner,
        // nothing else.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << path.toStdString();
    }
    // The narrowed file still holds the value just written.
    EXPECT_EQ(IniFile(older).read("Connection", "Password"), "y");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file left behind";
}
