/*
 * Checks that RegularFile opens and reads only regular files, following symlinks to them. The
 * fixture builds a plain file, a FIFO and a symlink to each in a temporary folder. A parameter
 * table then runs both readAll and openForReading on every kind of path, and two fixture tests
 * cover the size cap and ordinary reads.
 */
#include "platform/RegularFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using platform::RegularFile;

class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile file(dir.filePath("plain.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Exactly 12 bytes, which the cap test relies on.
        file.write("twelve bytes");
        file.close();
        // The FIFO has no writer, so a blocking open on it would hang the test if it were not
        // refused.
        ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);
        ASSERT_TRUE(QFile::link(dir.filePath("plain.txt"), dir.filePath("link.txt")));
        // A symlink to the FIFO checks that the type test looks at the target and not at the link.
        ASSERT_TRUE(QFile::link(dir.filePath("fifo"), dir.filePath("link-to-fifo")));
    }

    QTemporaryDir dir;
};

struct OpenCase {
    const char* name;
    const char* path;  // in the test folder unless absolute
    bool opens;
};

class RegularFileOpen : public RegularFileTest, public ::testing::WithParamInterface<OpenCase> {};

// A FIFO with no writer would block a plain open for good; here it is refused at once.
TEST_P(RegularFileOpen, OpensOnlyRegularFiles) {
    const OpenCase c = GetParam();
    // Absolute paths such as /dev/zero are used as they stand.
    const QString path = c.path[0] == '/' ? QString::fromUtf8(c.path) : dir.filePath(QString::fromUtf8(c.path));
    QString error;
    // The 1024-byte cap is far above the 12-byte content, so only the file type decides each case.
    const std::optional<QByteArray> bytes = RegularFile::readAll(path, 1024, &error);
    EXPECT_EQ(bytes.has_value(), c.opens) << error.toStdString();
    if (c.opens) EXPECT_EQ(*bytes, "twelve bytes");
    else EXPECT_FALSE(error.isEmpty());
    // Both entry points must agree case by case: a null pointer means refused.
    EXPECT_EQ(RegularFile::openForReading(path) != nullptr, c.opens);
}

// The last argument names each instance after its case, so a failure reads as e.g.
// "Table/RegularFileOpen.fifo".
INSTANTIATE_TEST_SUITE_P(Table, RegularFileOpen,
                         ::testing::Values(OpenCase{"regular", "plain.txt", true},
                                           OpenCase{"linkToRegular", "link.txt", true},
                                           OpenCase{"fifo", "fifo", false},
                                           OpenCase{"linkToFifo", "link-to-fifo", false},
                                           OpenCase{"folder", ".", false},
                                           OpenCase{"characterDevice", "/dev/zero", false},
                                           OpenCase{"missing", "missing", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegularFileTest, AFileOverTheCapIsRefused) {
    QString error;
    // A cap of 11 is one byte short of the 12-byte file, so the read is refused with that exact
    // message.
    EXPECT_FALSE(RegularFile::readAll(dir.filePath("plain.txt"), 11, &error));
    EXPECT_EQ(error, "file is too large");
    // A cap equal to the size is allowed, so the cap bounds the size inclusively.
    EXPECT_TRUE(RegularFile::readAll(dir.filePath("plain.txt"), 12));
}

TEST_F(RegularFileTest, OpenedFileReadsInOrdinaryBlockingMode) {
    const auto file = RegularFile::openForReading(dir.filePath("plain.txt"));
    ASSERT_TRUE(file);
    // A partial read followed by readAll shows the file keeps its position and returns data
    // without short, non-blocking reads.
    EXPECT_EQ(file->read(6), "twelve");
    EXPECT_EQ(file->readAll(), " bytes");
}

}  // namespace
