// The model table's part that the editor sees: which model reads each of its language codes, and
// which installed models read text; and what a model writes, read from its file. No models needed
// but for the last test.
#include "platform/recognition/RecognitionFolders.h"
#include "platform/recognition/ModelAlphabet.h"
#include "recognition/RecognitionModels.h"
#include "platform/recognition/TwoStageTextRecognizer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <map>

#include <gtest/gtest.h>

namespace {

TEST(RecognitionModels, EveryCodeMapsToItsModel) {
    const std::pair<const char*, const char*> table[] = {
        {"en-US", "eng"},     {"fr-FR", "fra"},     {"it-IT", "ita"},      {"de-DE", "deu"},
        {"es-ES", "spa"},     {"pt-BR", "por"},     {"zh-Hans", "chi_sim"}, {"zh-Hant", "chi_tra"},
        {"yue-Hans", "chi_sim"}, {"yue-Hant", "chi_tra"}, {"ko-KR", "kor"}, {"ja-JP", "jpn"},
        {"ru-RU", "rus"},     {"uk-UA", "ukr"},     {"th-TH", "tha"},      {"vi-VT", "vie"},
    };
    for (const auto& [code, model] : table)
        EXPECT_EQ(platform::RecognitionModels::forCode(code).value_or("?"), model) << code;
}

TEST(RecognitionModels, UnknownOrMisspelledCodesHaveNoModel) {
    for (const char* code : {"vi-VN", "en", "EN-US", "", "zh-hans", "../eng"})
        EXPECT_FALSE(platform::RecognitionModels::forCode(code).has_value()) << code;
}

TEST(RecognitionModels, ListKeepsPriorityOrderAndDropsDuplicatesAndUnknowns) {
    const QStringList models = platform::RecognitionModels::forCodes(
        {"zh-Hant", "en-US", "yue-Hant", "xx-XX", "yue-Hans", "zh-Hans", "en-US", "vi-VT"});
    EXPECT_EQ(models, (QStringList{"chi_tra", "eng", "chi_sim", "vie"}));
}

// A screen's language tag names its model by language and script, whatever its region.
TEST(RecognitionModels, LanguageTagsFindTheModelOfTheirLanguageAndScript) {
    const std::pair<const char*, const char*> table[] = {
        {"zh-CN", "chi_sim"}, {"zh-TW", "chi_tra"}, {"zh-HK", "chi_tra"}, {"zh-Hans", "chi_sim"},
        {"vi-VN", "vie"},     {"en-GB", "eng"},     {"en", "eng"},        {"pt-PT", "por"},
        {"ja-JP", "jpn"},     {"ko-KR", "kor"},     {"uk-UA", "ukr"},     {"th-TH", "tha"},
    };
    for (const auto& [tag, model] : table)
        EXPECT_EQ(platform::RecognitionModels::forLanguageTag(tag).value_or("?"), model) << tag;
    for (const char* tag : {"xx-XX", "", "nl-NL", "sr-Latn"})
        EXPECT_FALSE(platform::RecognitionModels::forLanguageTag(tag).has_value()) << tag;
}

// The orientation model installed beside the languages reads no text: the recogniser doesn't list it.
TEST(RecognitionModels, TheOrientationModelIsNoInstalledLanguage) {
    EXPECT_FALSE(platform::RecognitionModels::readsText("osd"));
    EXPECT_TRUE(platform::RecognitionModels::readsText("eng"));
    EXPECT_TRUE(platform::RecognitionModels::readsText("script/Latin")) << "a model outside the table still reads";
    const QByteArray saved = qgetenv("TESSDATA_PREFIX");
    const bool wasSet = qEnvironmentVariableIsSet("TESSDATA_PREFIX");
    QTemporaryDir root;
    qputenv("TESSDATA_PREFIX", root.path().toUtf8());
    for (const char* name : {"eng.traineddata", "osd.traineddata", "kor.traineddata"}) {
        QFile file(root.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    platform::TwoStageTextRecognizer recognizer(1);
    EXPECT_EQ(recognizer.installedModels(), (QStringList{"eng", "kor"}));
    if (wasSet) qputenv("TESSDATA_PREFIX", saved);
    else qunsetenv("TESSDATA_PREFIX");
}

// Each family's first model starts on a worker of its own, so the family vote's engines start side by
// side; the list's other models follow in order.
TEST(RecognitionModels, FamilyHeadsHaveWorkersOfTheirOwn) {
    const QStringList models{"eng", "fra", "ita", "deu", "spa", "por", "chi_sim", "chi_tra",
                             "kor", "jpn", "rus", "ukr", "tha", "vie"};
    const std::vector<std::pair<const char*, int>> homes{
        {"eng", 0}, {"chi_sim", 1}, {"chi_tra", 2}, {"kor", 3}, {"jpn", 4}, {"rus", 5}, {"tha", 0},
        {"fra", 1}, {"ita", 2}, {"deu", 3}, {"spa", 4}, {"por", 5}, {"ukr", 0}, {"vie", 1}};
    for (const auto& [model, home] : homes)
        EXPECT_EQ(platform::RecognitionModels::homeWorker(QString::fromLatin1(model), models, 6), home) << model;
    EXPECT_EQ(platform::RecognitionModels::homeWorker("jpn", {"jpn"}, 6), 0);
    EXPECT_EQ(platform::RecognitionModels::homeWorker("kor", {"eng", "fra", "kor"}, 2), 1) << "heads first";
    EXPECT_EQ(platform::RecognitionModels::homeWorker("osd", models, 6), 0) << "not in the list";
}

// ---- what a model writes, from its file ----

// A model file of 24 parts: `parts` at their offsets, the rest absent.
QByteArray modelFile(const std::map<int, QByteArray>& parts, qint32 count = 24) {
    QByteArray head(4 + 8 * 24, '\0');
    qToLittleEndian<qint32>(count, head.data());
    QByteArray body;
    for (int k = 0; k < 24; ++k) {
        const auto it = parts.find(k);
        const qint64 offset = it == parts.end() ? -1 : head.size() + body.size();
        qToLittleEndian<qint64>(offset, head.data() + 4 + 8 * k);
        if (it != parts.end()) body += it->second;
    }
    return head + body;
}

platform::ModelAlphabet alphabetOf(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return platform::ModelAlphabet::read(buffer);
}

// The network's character set is part 21: a count, then a character per line; the characters of
// other parts, and entries of more than one character, are not its letters.
TEST(ModelAlphabet, ReadsTheNetworksCharacterSetFromTheModelFile) {
    const QByteArray characters = QStringLiteral("5\nNULL 0 Common 0\n着 1 0,255 Han 2\nA 5 0,255 Latin 3\nfi 1 Latin 4\nの 1 Hiragana 5\n").toUtf8();
    const QByteArray other = QStringLiteral("2\nNULL 0\n东 1\n").toUtf8();
    const auto alphabet = alphabetOf(modelFile({{1, other}, {21, characters}, {22, QByteArray("recoder")}}));
    for (const char32_t c : {U'着', U'A', U'の'}) EXPECT_TRUE(alphabet.writes(c)) << uint(c);
    for (const char32_t c : {U'东', U'f', U'N', U'r'}) EXPECT_FALSE(alphabet.writes(c)) << uint(c);

    // The last part runs to the file's end.
    EXPECT_TRUE(alphabetOf(modelFile({{21, characters}})).writes(U'着'));
}

TEST(ModelAlphabet, AnythingButAModelFileWritesNothing) {
    const QByteArray characters = QStringLiteral("2\nNULL 0\n着 1\n").toUtf8();
    QByteArray beyond = modelFile({{21, characters}});
    qToLittleEndian<qint64>(qint64(1) << 40, beyond.data() + 4 + 8 * 21);
    const std::pair<const char*, QByteArray> cases[] = {
        {"no character set", modelFile({{1, characters}})},
        {"another count of parts", modelFile({{21, characters}}, 23)},
        {"cut short", modelFile({{21, characters}}).left(50)},
        {"a part beyond the file", beyond},
        {"empty", QByteArray()},
        {"a picture", QByteArray("\x89PNG\r\n\x1a\n", 8).repeated(40)},
    };
    for (const auto& [name, bytes] : cases) EXPECT_TRUE(alphabetOf(bytes).empty()) << name;
}

// The installed Japanese model writes the Japanese forms and not the Chinese ones.
TEST(ModelAlphabet, TheJapaneseModelWritesJapaneseForms) {
    if (!platform::installedRecognitionModels().contains(QStringLiteral("jpn")))
        GTEST_SKIP() << "the Japanese model is not installed (scripts/install-deps installs it)";
    const auto japanese = platform::ModelAlphabet::of(QStringLiteral("jpn"));
    for (const char32_t c : {U'着', U'東', U'歩', U'録', U'か', U'ア'}) EXPECT_TRUE(japanese->writes(c)) << uint(c);
    for (const char32_t c : {U'东', U'步', U'錄', U'读'}) EXPECT_FALSE(japanese->writes(c)) << uint(c);
    EXPECT_EQ(platform::ModelAlphabet::of(QStringLiteral("jpn")), japanese) << "read once";
    EXPECT_TRUE(platform::ModelAlphabet::of(QStringLiteral("no-such-model"))->empty());
}

}  // namespace
