#include "AccentLending.h"
#include "HanForms.h"
#include "ScreenLanguageVote.h"


#include <algorithm>
#include <map>
#include <tuple>

namespace platform::ScreenLanguageVote {
namespace {
// Lines whose script is read first by every family, to tell the screen's script and language.
constexpr std::size_t kSampleLines = 4;
// When the neural reader kept lines holding this share of the screen's letters, the screen is in
// their script and the other lines are taken to be too (accents it has no classes for).
constexpr double kSettledShare = 0.6;
// A character's width in line heights, about, in the scripts the neural reader can leave unread.
constexpr double kCharacterAspect = 0.6;
// A settled line tells the screen's language when it holds this many letters and digits.
constexpr int kMinLanguageLetters = 8;
// The list's first language is the screen's without a comparison when its dictionary knows this
// share of the letters the neural reader read, out of at least this many.
constexpr double kFirstLanguageShare = 0.75;
constexpr int kMinSpelledLetters = 40;
// A language without accents takes the share only where the neural reader saw at most this share of
// accented letters ("café"; it reads some accents of other languages).
constexpr double kPlainAccents = 0.01;
// Another language of the family replaces the list's first when its dictionary spells this many
// times its letters, and this many letters more ...
constexpr double kOtherLanguageRatio = 1.25;
constexpr int kOtherLanguageLetters = 5;
// ... or when its dictionary knows accented words of this many letters and at least as many letters
// in all.
constexpr int kMinAccentedLetters = 3;
// The neural reader's words tell the Latin languages worth asking when this many are common words of
// one; others stay candidates with this share of the best one's count.
constexpr int kMinCommonWords = 3;
constexpr double kCandidateShare = 0.5;
// ... and they tell a Latin screen, with no family vote, when this many are common words of one
// language and they are this share of the screen's words.
constexpr int kLatinScreenWords = 5;
constexpr double kLatinScreenShare = 0.15;
// The words leave no doubt of a language with this many of its common words, this many times any
// other language's.
constexpr int kUnmistakableWords = 12;
constexpr int kUnmistakableRatio = 3;
// A neural reading with this many Latin letters and no Chinese character is no Hangul line.
constexpr int kNoHangulLetters = 4;
// A line this many line heights wide holds several letters of any script.
constexpr double kWideForLetters = 3;
// The wide pending lines read as no letter at all that make a screen likely Korean: this share of
// them, and this many.
constexpr double kLikelyHangulShare = 2.0 / 3;
constexpr int kLikelyHangulLines = 3;
// Lines of Chinese characters that make a screen likely Japanese: this many, and this share of them,
// leave room for kana the neural reader skipped. Likely Traditional Chinese: this share of them show
// traditional forms, and at most this share leave room for kana (Japanese writes many traditional
// forms too).
constexpr int kLikelyKanaLines = 2;
constexpr double kLikelyJapaneseShare = 0.2;
constexpr double kLikelyTraditionalShare = 0.5;
constexpr double kLikelyKanaShare = 0.1;
// Lines read with a Latin "i" inside a word that make a Cyrillic screen likely Ukrainian.
constexpr int kLikelyUkrainianLines = 2;
// Lines showing a Cyrillic or Greek letter that make a screen likely Cyrillic.
constexpr int kLikelyCyrillicLines = 2;
// Kana tell a Japanese screen when this many are read in words this sure (0..100): the Japanese model
// reads a stroke or two of a Chinese character as a kana now and then, never surely.
constexpr int kKanaShown = 2;
constexpr double kSureKana = 70;

bool keptAsPlainLatin(const LineJob& job) {
    return job.settled && job.neural && Scripts::scriptOf(job.neural->text) == Script::PlainLatin;
}

bool isAlphabetModel(const QString& model) { return RecognitionModels::isAlphabet(RecognitionModels::of(model).family); }

// The models of `heads` the line's script lets read it.
QStringList allowed(const LineJob& job, const QStringList& heads) {
    QStringList models;
    for (const QString& m : heads)
        if (scriptAllows(job, m)) models.append(m);
    return models;
}

// The line's vote: the surest reading, except between alphabets, where each model reads the other's
// letters as confident nonsense and the reading that spells more in words of its dictionary wins.
QString lineVote(const LineJob& job, const QStringList& allHeads) {
    const QStringList heads = allowed(job, allHeads);
    QString best = surestReading(job, heads).first;
    if (best.isEmpty() || !isAlphabetModel(best)) return best;
    int most = job.known(best);
    for (const QString& m : heads)
        if (isAlphabetModel(m) && job.known(m) > most) {
            most = job.known(m);
            best = m;
        }
    return best;
}
}  // namespace

std::pair<QString, double> surestReading(const LineJob& job, const QStringList& among) {
    QString best;
    double score = -1;
    for (const QString& m : among) {
        const RecognizedLine& reading = job.reading(m);
        if (reading.words.empty()) continue;
        if (const double c = reading.weightedConfidence(); c > score) {
            score = c;
            best = m;
        }
    }
    return {best, score};
}

std::vector<std::size_t> sampleLines(const std::vector<LineJob>& jobs, const std::vector<std::size_t>& pending) {
    std::vector<std::size_t> sample = pending;
    std::stable_sort(sample.begin(), sample.end(), [&](std::size_t a, std::size_t b) {
        return jobs[a].area.width() * jobs[b].area.height() > jobs[b].area.width() * jobs[a].area.height();
    });
    if (sample.size() > kSampleLines) sample.resize(kSampleLines);
    return sample;
}

bool isLatinScreen(const std::vector<LineJob>& jobs, const QStringList& models) {
    // Characters of lines kept as plain Latin (an icon read as an ideograph weighs its one
    // character), against all the neural reader read. A line it read little or nothing of (Hangul,
    // which it has no classes for) weighs the characters its width holds.
    double settled = 0, all = 0;
    for (const LineJob& job : jobs) {
        if (!job.neural) continue;
        const double held = job.area.width() / (kCharacterAspect * std::max(1, job.area.height()));
        const double n = std::max(double(job.neural->text.size()), held);
        all += n;
        if (keptAsPlainLatin(job)) settled += n;
    }
    return all > 0 && settled >= kSettledShare * all &&
           !RecognitionModels::plainLetterModels(models).isEmpty();
}

bool scriptAllows(const LineJob& job, const QString& model) {
    return !job.showsIdeographs() || RecognitionModels::of(model).ideographic;
}

bool mayHold(const LineJob& job, const QString& model, bool ideographScreen) {
    const bool heavy = RecognitionModels::reads(model, Script::Han);
    return scriptAllows(job, model) &&
           (!job.neural || !heavy || job.showsIdeographs() || (ideographScreen && job.readsSparsely()));
}

bool isIdeographScreen(const std::vector<LineJob>& jobs) {
    return std::count_if(jobs.begin(), jobs.end(), [](const LineJob& j) { return j.showsIdeographs(); }) >= 2;
}

bool latinWordsRuleOutHangul(const LineJob& job) {
    if (!job.neural || Scripts::cjkCharacters(job.neural->text) > 0) return false;
    int latin = 0;
    for (char32_t c : job.neural->text.toUcs4())
        if (QChar::isLetter(c) && Scripts::isLatin(Scripts::scriptOf(c))) ++latin;
    return latin >= kNoHangulLetters;
}

bool noLettersRuleOutAlphabets(const LineJob& job) {
    return job.neural && job.area.width() >= kWideForLetters * job.area.height() && Scripts::letters(job.neural->text) == 0;
}

namespace {
QString likelyHangul(const std::vector<LineJob>& jobs, const std::vector<std::size_t>& pending, const QStringList& heads) {
    const QStringList hangul = RecognitionModels::modelsForScript(Script::Hangul, heads);
    if (hangul.isEmpty()) return {};
    int wide = 0, blank = 0;
    for (std::size_t i : pending) {
        const LineJob& job = jobs[i];
        if (!job.neural || job.area.width() < kWideForLetters * job.area.height()) continue;
        ++wide;
        if (Scripts::letters(job.neural->text) == 0) ++blank;
    }
    return blank >= kLikelyHangulLines && blank >= kLikelyHangulShare * wide ? hangul.front() : QString();
}

bool showsTraditionalForm(const QString& text) {
    for (char32_t c : text.toUcs4())
        if (Scripts::isHan(c) && HanForms::simplifiedOf(c) != c) return true;
    return false;
}

QString headOf(ModelFamily family, const QStringList& heads) {
    for (const QString& m : heads)
        if (RecognitionModels::of(m).family == family) return m;
    return {};
}

// Japanese where many lines of Chinese characters leave room for the kana the reader skipped;
// Traditional Chinese where most show traditional forms and next to none leave room.
QString likelyHan(const std::vector<LineJob>& jobs, const QStringList& heads) {
    int lines = 0, sparse = 0, traditional = 0;
    for (const LineJob& job : jobs) {
        if (!job.showsIdeographs()) continue;
        ++lines;
        sparse += job.readsSparsely() ? 1 : 0;
        traditional += showsTraditionalForm(job.neural->text) ? 1 : 0;
    }
    if (lines == 0) return {};
    if (sparse >= kLikelyKanaLines && sparse >= kLikelyJapaneseShare * lines) return headOf(ModelFamily::Japanese, heads);
    if (traditional >= kLikelyTraditionalShare * lines && sparse <= kLikelyKanaShare * lines)
        return headOf(ModelFamily::ChineseTraditional, heads);
    return {};
}

bool showsCyrillicLetters(const LineJob& job) {
    if (!job.neural) return false;
    for (char32_t c : job.neural->text.toUcs4())
        if (Scripts::isCyrillic(c) || QChar::script(c) == QChar::Script_Greek) return true;
    return false;
}

// Cyrillic where several lines show one of the few Cyrillic and Greek letters the neural reader has
// classes for among the Latin look-alikes it reads the rest as.
QString likelyCyrillic(const std::vector<LineJob>& jobs, const std::vector<std::size_t>& pending, const QStringList& heads) {
    const auto lines = std::count_if(pending.begin(), pending.end(), [&](std::size_t i) { return showsCyrillicLetters(jobs[i]); });
    return lines >= kLikelyCyrillicLines ? headOf(ModelFamily::Cyrillic, heads) : QString();
}
}  // namespace

bool cyrillicLettersRuleOutThai(const LineJob& job) { return showsCyrillicLetters(job); }

QStringList voteHeads(const QStringList& heads, const QString& likely) {
    if (likely.isEmpty() || RecognitionModels::of(likely).script != Script::Cyrillic) return heads;
    QStringList asked;
    for (const QString& m : heads)
        if (RecognitionModels::of(m).script != Script::Thai) asked.append(m);
    return asked;
}

QString likelyMember(const std::vector<LineJob>& jobs, const std::vector<std::size_t>& pending, const QStringList& members) {
    if (members.isEmpty()) return {};
    const QString ukrainian = RecognitionModels::forCode(QStringLiteral("uk-UA")).value_or(QString());
    if (ukrainian.isEmpty() || !members.contains(ukrainian) || RecognitionModels::of(members.front()).family != ModelFamily::Cyrillic)
        return members.front();
    int lines = 0;
    for (std::size_t i : pending) {
        if (!jobs[i].neural) continue;
        const QString& text = jobs[i].neural->text;
        for (qsizetype k = 1; k + 1 < text.size(); ++k)
            if (text[k] == QLatin1Char('i') && text[k - 1].isLetter() && text[k + 1].isLetter()) {
                ++lines;
                break;
            }
    }
    return lines >= kLikelyUkrainianLines ? ukrainian : members.front();
}

QString likelyLanguage(const std::vector<LineJob>& jobs, const std::vector<std::size_t>& pending, const QStringList& heads,
                       const QStringList& models) {
    const QString head = likelyHead(jobs, pending, heads);
    return head.isEmpty() ? head : likelyMember(jobs, pending, RecognitionModels::familyMembers(RecognitionModels::of(head).family, models));
}

QString likelyHead(const std::vector<LineJob>& jobs, const std::vector<std::size_t>& pending, const QStringList& heads) {
    if (QString hangul = likelyHangul(jobs, pending, heads); !hangul.isEmpty()) return hangul;
    if (QString han = likelyHan(jobs, heads); !han.isEmpty()) return han;
    return likelyCyrillic(jobs, pending, heads);
}

bool showsKana(const std::vector<LineJob>& jobs, const std::vector<std::size_t>& sample, const QStringList& heads) {
    int kana = 0;
    for (const QString& m : heads) {
        if (!RecognitionModels::reads(m, Script::Kana)) continue;
        for (std::size_t i : sample) {
            // Hangul the Japanese model reads as kana too; the Korean model reads it more surely.
            if (surestReading(jobs[i], heads).first != m) continue;
            for (const RecognizedWord& w : jobs[i].reading(m).words)
                if (w.confidence >= kSureKana)
                    for (char32_t c : w.text.toUcs4()) kana += Scripts::isKana(c) ? 1 : 0;
        }
    }
    return kana >= kKanaShown;
}

ModelFamily familyVote(const std::vector<LineJob>& jobs, const std::vector<std::size_t>& sample,
                       const QStringList& heads) {
    // Kana are the Japanese model's alone.
    if (showsKana(jobs, sample, heads))
        return RecognitionModels::of(RecognitionModels::modelsForScript(Script::Kana, heads).front()).family;
    std::map<ModelFamily, double> votes;
    for (std::size_t i : sample)
        if (const QString best = lineVote(jobs[i], heads); !best.isEmpty())
            votes[RecognitionModels::of(best).family] += double(jobs[i].reading(best).alphanumerics());
    ModelFamily family = RecognitionModels::of(heads.front()).family;
    double most = -1;
    for (const QString& head : heads)
        if (const ModelFamily f = RecognitionModels::of(head).family; votes[f] > most) {
            most = votes[f];
            family = f;
        }
    return family;
}

std::vector<std::size_t> languageLines(const std::vector<LineJob>& jobs, const std::vector<std::size_t>& sample,
                                       ModelFamily family, const QStringList& heads, bool latinScreen) {
    std::vector<std::size_t> won;
    for (std::size_t i : sample)
        if (latinScreen || RecognitionModels::of(surestReading(jobs[i], allowed(jobs[i], heads)).first).family == family)
            won.push_back(i);
    if (!RecognitionModels::profile(family).plainLetters || won.size() >= kSampleLines) return won;
    std::vector<std::size_t> plain;
    for (std::size_t i = 0; i < jobs.size(); ++i)
        if (keptAsPlainLatin(jobs[i]) && jobs[i].line.alphanumerics() >= kMinLanguageLetters) plain.push_back(i);
    std::stable_sort(plain.begin(), plain.end(), [&](std::size_t a, std::size_t b) {
        return jobs[a].line.alphanumerics() > jobs[b].line.alphanumerics();
    });
    for (std::size_t i : plain) {
        if (won.size() >= kSampleLines) break;
        won.push_back(i);
    }
    return won;
}

QStringList latinWords(const std::vector<LineJob>& jobs) {
    QStringList words;
    for (const LineJob& job : jobs)
        if (job.neural && Scripts::isLatin(Scripts::scriptOf(job.neural->text)))
            words += job.neural->text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words;
}

namespace {
// The words of two letters or more, nothing else in them, in plain letters case folded.
QStringList plainWords(const QStringList& words) {
    QStringList plain;
    for (const QString& word : words) {
        const QString letters = AccentLending::baseLetters(Scripts::lettersAndDigitsOf(word));
        if (letters.size() >= 2 && Scripts::letters(letters) == letters.size()) plain.append(letters);
    }
    return plain;
}
}  // namespace

std::vector<int> commonWordCounts(const QStringList& words, const QStringList& members) {
    std::vector<int> counts(std::size_t(members.size()), 0);
    for (const QString& plain : plainWords(words))
        for (qsizetype k = 0; k < members.size(); ++k)
            if (RecognitionModels::commonWords(members[k]).contains(plain)) ++counts[std::size_t(k)];
    return counts;
}

bool wordsTellLatin(const QStringList& words, const QStringList& members) {
    const std::vector<int> counts = commonWordCounts(words, members);
    const int best = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    return best >= kLatinScreenWords && best >= kLatinScreenShare * double(plainWords(words).size());
}

QStringList latinCandidates(const QStringList& words, const QStringList& members) {
    const std::vector<int> counts = commonWordCounts(words, members);
    const int best = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    if (best < kMinCommonWords) return members;
    QStringList candidates;
    for (qsizetype k = 0; k < members.size(); ++k)
        if (k == 0 || counts[std::size_t(k)] >= kCandidateShare * best) candidates.append(members[k]);
    return candidates;
}

QString likeliestLatin(const QStringList& words, const QStringList& members) {
    const std::vector<int> counts = commonWordCounts(words, members);
    const auto best = std::max_element(counts.begin(), counts.end());
    return best == counts.end() || *best < kMinCommonWords ? QString() : members[best - counts.begin()];
}

QString unmistakableLatin(const QStringList& words, const QStringList& members) {
    const std::vector<int> counts = commonWordCounts(words, members);
    const auto best = std::max_element(counts.begin(), counts.end());
    if (best == counts.end() || *best < kUnmistakableWords) return QString();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it != best && *it * kUnmistakableRatio > *best) return QString();
    return members[best - counts.begin()];
}

bool firstSpellsScreen(const SpelledLetters& spelled, const QStringList& words, const QString& first) {
    // Accents the neural reader saw mark another language, whatever the share (Vietnamese syllables
    // read plain are words of many lists).
    int accented = 0;
    if (!RecognitionModels::of(first).accents)
        for (const QString& w : words)
            for (QChar c : w) accented += c.isLetter() && c.unicode() > 0x7f ? 1 : 0;
    return spelled.letters >= kMinSpelledLetters && spelled.known >= kFirstLanguageShare * spelled.letters &&
           accented <= kPlainAccents * spelled.letters;
}

QString languageVote(const std::vector<LineJob>& jobs, const std::vector<std::size_t>& lines,
                     const QStringList& members) {
    // Each model reads its own letters confidently ("Júrgen" by the Spanish one), but only the right
    // one spells the screen's words. Dictionaries share many words, and a few lines of English spell
    // about as well in Italian, so the first needs a clear defeat.
    struct Score {
        int known = 0, accented = 0;
        double sureness = 0;
    };
    std::vector<Score> scores;
    for (const QString& m : members) {
        Score score;
        for (std::size_t i : lines) {
            score.known += jobs[i].known(m);
            score.accented += jobs[i].accented(m);
            score.sureness += jobs[i].reading(m).weightedConfidence() * jobs[i].reading(m).alphanumerics();
        }
        scores.push_back(score);
    }
    if (scores.size() < 2) return members.value(0);
    auto bestBy = [&](auto key) {
        std::size_t best = 1;
        for (std::size_t k = 2; k < scores.size(); ++k)
            if (key(scores[k]) > key(scores[best])) best = k;
        return best;
    };
    const std::size_t most = bestBy([](const Score& s) { return std::make_tuple(s.known, s.sureness); });
    const std::size_t accents =
        bestBy([](const Score& s) { return std::make_tuple(s.accented, s.known, s.sureness); });
    if (scores[most].known >= kOtherLanguageRatio * scores[0].known &&
        scores[most].known >= scores[0].known + kOtherLanguageLetters)
        return members[qsizetype(most)];
    if (scores[accents].accented >= kMinAccentedLetters && scores[accents].known >= scores[0].known)
        return members[qsizetype(accents)];
    return members.front();
}

}  // namespace platform::ScreenLanguageVote
