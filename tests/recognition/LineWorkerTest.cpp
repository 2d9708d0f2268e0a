// The line worker, run as the app runs it, on requests it must refuse.
#include "platform/recognition/RecognitionFolders.h"
#include "support/LineFixtures.h"

#include <QProcess>

#include <array>

#include <gtest/gtest.h>

namespace {

// The worker refuses a detect request it can't take whole, before allocating for it: it exits, and
// the app's reader starts it again later.
TEST(LineWorker, RefusesAPictureOfABadSize) {
    SKIP_WITHOUT_DETECTOR();
    SKIP_WITHOUT_READER();
    const std::vector<std::pair<const char*, std::array<quint32, 2>>> sizes{
        {"huge", {1u << 20, 1u << 20}}, {"empty", {0, 64}}, {"off the stride", {100, 64}}};
    for (const auto& [name, size] : sizes) {
        QProcess worker;
        worker.start(platform::nodeProgram(), {platform::lineReaderScript(), platform::recognitionModelsFolder()});
        ASSERT_TRUE(worker.waitForReadyRead(30000)) << name;
        ASSERT_TRUE(worker.readLine().contains("\"ready\":true")) << name;
        QByteArray request("LVD3");
        for (quint32 value : {7u, size[0], size[1]})
            for (int i = 0; i < 4; ++i) request.append(char((value >> (8 * i)) & 0xff));
        worker.write(request);
        ASSERT_TRUE(worker.waitForFinished(30000)) << name << ": still waiting for pixels";
        EXPECT_EQ(worker.exitCode(), 3) << name;
        EXPECT_TRUE(worker.readAllStandardOutput().isEmpty()) << name;
    }
}

}  // namespace
